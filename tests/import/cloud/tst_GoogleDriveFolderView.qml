import QtQuick
import QtTest
import Tunevale.Import
import Tunevale.Ui

// The Google Drive folder screen before any Drive client is installed: nothing listed.
Item {
    id: root
    width: 390
    height: 700

    Component {
        id: stackComponent
        NavigationStack {
            anchors.fill: parent
            GoogleDriveFolderView {
                folderId: "root"
                title: "Google Drive"
            }
        }
    }

    TestCase {
        name: "GoogleDriveFolderView"
        when: windowShown

        function test_showsNoFileFoundWithoutAListing() {
            const stack = createTemporaryObject(stackComponent, root)
            const screen = stack.rootPage
            tryCompare(screen, "shown", true)
            compare(screen.viewModel.folderId, "root")
            compare(screen.viewModel.isLoading, false)
            compare(findChild(screen, "loadingOverlay").visible, false)
            compare(findChild(screen, "loadingOverlay").text, "Loading")
            compare(findChild(screen, "entryList").visible, false)
            compare(findChild(screen, "emptyText").visible, true)
        }
    }
}
