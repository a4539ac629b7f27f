import QtQuick
import QtTest
import Tunevale.Import
import Tunevale.Ui

// The Dropbox folder screen without a signed-in account: the wait, then a failed sign-in.
Item {
    id: root
    width: 390
    height: 700

    Component {
        id: stackComponent
        NavigationStack {
            anchors.fill: parent
            DropboxFolderView {
                path: ""
                title: "Dropbox"
            }
        }
    }

    TestCase {
        name: "DropboxFolderView"
        when: windowShown

        function test_waitsForTheSignInThenShowsItsFailure() {
            const stack = createTemporaryObject(stackComponent, root)
            const screen = stack.rootPage
            tryCompare(screen, "shown", true)
            compare(screen.viewModel.isWaitingForAuth, true)
            const overlay = findChild(screen, "loadingOverlay")
            compare(overlay.visible, true)
            compare(overlay.text, "Connecting to Dropbox...")
            compare(findChild(screen, "errorGroup").visible, false, "no error while waiting")

            screen.viewModel.loginFailed(null)
            compare(overlay.visible, false)
            compare(findChild(screen, "errorGroup").visible, true)
            compare(findChild(screen, "errorText").text, "Dropbox login was not completed.")
            compare(findChild(screen, "errorButton").text, "Connect Dropbox")
            compare(findChild(screen, "entryList").visible, false)
            compare(findChild(screen, "emptyText").visible, false)
        }
    }
}
