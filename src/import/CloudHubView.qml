import QtQuick
import Tunevale

// The Import tab: the import hub, the root of its own navigation stack under the title "Import".
// Its routes arrive with the import screens.
NavigationStack {
    id: hub
    objectName: "CloudHubView"

    NavigationPage {
        title: "Import"
    }
}
