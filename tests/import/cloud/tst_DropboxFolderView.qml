import QtQuick
import QtTest
import Tunevale.Import
import Tunevale.Ui

// The Dropbox folder screen without a signed-in account: the wait, then a failed sign-in, which
// stays on screen whether it came before or after the screen appeared, until "Connect Dropbox".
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

        function init() {
            cloud.reset()
        }

        function cleanup() {
            cloud.reset()
        }

        function showsTheFailure(screen) {
            compare(findChild(screen, "loadingOverlay").visible, false)
            compare(findChild(screen, "errorGroup").visible, true)
            compare(findChild(screen, "errorText").text, "Dropbox login was not completed.")
            compare(findChild(screen, "errorButton").text, "Connect Dropbox")
            compare(findChild(screen, "entryList").visible, false)
            compare(findChild(screen, "emptyText").visible, false)
        }

        function appearAgain(stack) {
            stack.visible = false
            stack.visible = true
            tryCompare(stack.rootPage, "shown", true)
        }

        function test_aFailedSignInShowsWhateverTheOrder_data() {
            return [
                { tag: "after the screen appeared", failFirst: false },
                { tag: "before the screen appeared", failFirst: true },
            ]
        }

        function test_aFailedSignInShowsWhateverTheOrder(data) {
            cloud.presentFrom(root)
            const stack = createTemporaryObject(stackComponent, root, { visible: !data.failFirst })
            const screen = stack.rootPage
            const overlay = findChild(screen, "loadingOverlay")
            if (data.failFirst) {
                verify(!screen.shown)
                screen.viewModel.loginFailed(null)
                stack.visible = true
            }
            tryCompare(screen, "shown", true)
            if (!data.failFirst) {
                compare(screen.viewModel.isWaitingForAuth, true)
                compare(overlay.visible, true)
                compare(overlay.text, "Connecting to Dropbox...")
                compare(findChild(screen, "errorGroup").visible, false, "no error while waiting")
                screen.viewModel.loginFailed(null)
            }
            showsTheFailure(screen)

            // Coming back to the screen lists again, and finds no sign-in to wait for.
            appearAgain(stack)
            showsTheFailure(screen)

            mouseClick(findChild(screen, "errorButton"))
            compare(cloud.dropboxSignIns, 1)
            compare(overlay.visible, true)
            compare(overlay.text, "Connecting to Dropbox...")
            compare(findChild(screen, "errorGroup").visible, false)
        }
    }
}
