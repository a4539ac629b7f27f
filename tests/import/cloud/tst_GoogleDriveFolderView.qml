import QtQuick
import QtTest
import Tunevale.Import
import Tunevale.Ui

// The Google Drive folder screen against the fake Drive: its signed-out state before a Drive
// client is installed; then the listed types, a download's progress in its row, and failures
// shown with Retry.
Item {
    id: root
    width: 390
    height: 700

    readonly property var listing: ({
        files: [
            { id: "d1", name: "Live", mimeType: "application/vnd.google-apps.folder" },
            { id: "s1", name: "Song.mp3", mimeType: "audio/mpeg", size: "4096" },
            { id: "x1", name: "Notes", mimeType: "application/vnd.google-apps.document" },
        ]
    })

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

        function init() {
            cloud.reset()
            library.reset()
        }

        function cleanup() {
            cloud.reset()
        }

        function shownScreen() {
            const stack = createTemporaryObject(stackComponent, root)
            tryCompare(stack.rootPage, "shown", true)
            return stack.rootPage
        }

        function listed(screen) {
            tryCompare(screen.viewModel, "isLoading", false, 5000)
            return screen
        }

        function row(screen, id) {
            const found = findChild(screen, "row:" + id)
            verify(found !== null, id)
            return found
        }

        function subtitle(screen, id) {
            return findChild(row(screen, id), "subtitle").text
        }

        function downloadButton(screen, id) {
            return findChild(row(screen, id), "downloadButton")
        }

        function test_showsItsSignedOutStateWithoutADriveClient() {
            const screen = shownScreen()
            compare(screen.viewModel.folderId, "root")
            compare(screen.viewModel.isLoading, false)
            compare(findChild(screen, "loadingOverlay").visible, false)
            compare(findChild(screen, "loadingOverlay").text, "Loading")
            compare(findChild(screen, "entryList").visible, false)
            compare(findChild(screen, "emptyText").visible, false)
            compare(findChild(screen, "errorGroup").visible, true)
            compare(findChild(screen, "errorText").text, "Your Google Drive sign-in has ended. Sign in to see your files.")
            compare(findChild(screen, "errorButton").text, "Sign In")
            const asked = signalSpy.createObject(screen, { target: screen, signalName: "signInRequested" })
            mouseClick(findChild(screen, "errorButton"))
            compare(asked.count, 1)
        }

        function test_listsTheFolderAndShowsADownloadsProgressInItsRow() {
            cloud.signInToDrive()
            cloud.serveDriveListing(200, JSON.stringify(root.listing))
            cloud.serveDriveFile("s1", 200, 4, true)
            const screen = listed(shownScreen())
            compare(findChild(screen, "loadingOverlay").visible, false)
            compare(screen.viewModel.files.map(f => f.id), ["d1", "s1"])
            compare(subtitle(screen, "d1"), "Folder")
            compare(downloadButton(screen, "d1").visible, false)
            const size = subtitle(screen, "s1")
            verify(size.length > 0, "a file's size")
            compare(downloadButton(screen, "s1").visible, true)

            mouseClick(downloadButton(screen, "s1"))
            compare(subtitle(screen, "s1"), "0% Complete")
            // The server holds the answer after its first KiB of the listed 4096 bytes.
            tryCompare(findChild(row(screen, "s1"), "subtitle"), "text", "25% Complete", 5000)
            compare(downloadButton(screen, "s1").visible, true)

            cloud.releaseDownloads()
            tryCompare(findChild(row(screen, "s1"), "subtitle"), "text", size, 5000)
            compare(downloadButton(screen, "s1").visible, false, "the song is in the Transfer folder")
            verify(screen.viewModel.isAlreadyDownloaded("Song.mp3"))
        }

        function test_failuresShowWithRetry() {
            cloud.signInToDrive()
            cloud.serveDriveListing(500, "{}")
            let screen = listed(shownScreen())
            compare(findChild(screen, "emptyText").visible, false)
            compare(findChild(screen, "errorGroup").visible, true)
            compare(findChild(screen, "errorText").text, "Google Drive could not answer (error 500). Please try again later.")
            compare(findChild(screen, "errorButton").text, "Retry")

            // Retry lists again.
            cloud.serveDriveListing(200, JSON.stringify(root.listing))
            cloud.serveDriveFile("s1", 404, 0, false)
            mouseClick(findChild(screen, "errorButton"))
            listed(screen)
            compare(findChild(screen, "errorGroup").visible, false)
            compare(screen.viewModel.files.map(f => f.id), ["d1", "s1"])
            const size = subtitle(screen, "s1")

            // A refused download says so in its row and keeps its button.
            mouseClick(downloadButton(screen, "s1"))
            compare(subtitle(screen, "s1"), "0% Complete")
            tryCompare(findChild(row(screen, "s1"), "subtitle"), "text", "Download failed. Please try again later.", 5000)
            compare(downloadButton(screen, "s1").visible, true)
            verify(!screen.viewModel.isAlreadyDownloaded("Song.mp3"))
            verify(size.length > 0)
        }
    }

    Component {
        id: signalSpy

        SignalSpy {}
    }
}
