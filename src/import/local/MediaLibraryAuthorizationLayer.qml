import QtQuick
import Tunevale.Platform.Audio
import Tunevale.Ui

// The music-library permission: the prompt asked once while nobody has answered, and the app's
// own settings page where the answer can be changed later.
Item {
    id: layer

    // Set while the settings page is asked for; the page clears it when it closes.
    property bool settingsPresented

    // Asked on one launch at most: made when it asks.
    OnDemandLoader {
        needed: MediaLibraryAuthorization.promptVisible
        sourceComponent: AlertDialog {
            objectName: "mediaLibraryPrompt"
            isPresented: MediaLibraryAuthorization.promptVisible
            title: "“Tunevale” Would Like to Access Your Music Library"
            message: "Songs in your Music folder can then be imported into Tunevale."

            AlertAction {
                text: "Don’t Allow"
                role: "cancel"
                onTriggered: MediaLibraryAuthorization.answerPrompt(false)
            }
            AlertAction {
                text: "OK"
                onTriggered: MediaLibraryAuthorization.answerPrompt(true)
            }
        }
    }

    Connections {
        target: MediaLibraryAuthorization
        function onSettingsRequested() { layer.settingsPresented = true }
    }

    // Made when the page is first asked for.
    OnDemandLoader {
        id: settings
        needed: layer.settingsPresented
        Component.onCompleted: setSource("qrc:/qt/qml/Tunevale/Import/local/MediaLibrarySettingsSheet.qml", {
            isPresented: Qt.binding(() => layer.settingsPresented)
        })

        Connections {
            target: settings.item
            function onDismissed() { layer.settingsPresented = false }
        }
    }
}
