import QtQuick
import QtTest
import Tunevale.Import
import Tunevale.Ui

// The OneDrive folder screen of a signed-in account against the fake Graph: the listing with its
// child counts, a download's progress in its row, a failed listing with Retry, and a refused
// download.
Item {
    id: root
    width: 390
    height: 700

    readonly property string rootChildren: "/v1.0/me/drive/root/children"

    function listing() {
        const file = (id, name, mimeType) => ({
            id: id, name: name, file: { mimeType: mimeType },
            "@microsoft.graph.downloadUrl": cloud.microsoftBase + "/dl/" + id
        })
        return JSON.stringify({ value: [
            { id: "f1", name: "Live", folder: { childCount: 2 } },
            file("s1", "Song.mp3", "audio/mpeg"),
            file("n1", "notes.txt", "text/plain"),
        ] })
    }

    Component {
        id: stackComponent
        NavigationStack {
            anchors.fill: parent
            OneDriveFolderView {
                itemId: "root"
                title: "OneDrive"
            }
        }
    }

    TestCase {
        name: "OneDriveFolderView"
        when: windowShown

        function init() {
            cloud.reset()
            library.reset()
            cloud.setOneDriveSignedIn(true)
        }

        function cleanup() {
            cloud.reset()
        }

        function listedScreen() {
            const stack = createTemporaryObject(stackComponent, root)
            const screen = stack.rootPage
            tryCompare(screen, "shown", true)
            compare(findChild(screen, "loadingOverlay").text, "Loading files...")
            // The listing starts a moment after the screen appears.
            tryVerify(() => screen.viewModel.isLoading || screen.viewModel.entries.length > 0
                      || screen.viewModel.errorMessage !== null, 5000)
            tryCompare(screen.viewModel, "isLoading", false, 5000)
            compare(findChild(screen, "loadingOverlay").visible, false)
            return screen
        }

        function row(screen, name) {
            const found = findChild(screen, "row:" + name)
            verify(found !== null, name)
            return found
        }

        function subtitle(screen, name) {
            return findChild(row(screen, name), "subtitle")
        }

        function downloadButton(screen, name) {
            return findChild(row(screen, name), "downloadButton")
        }

        function test_listsTheFolderAndShowsADownloadsProgressInItsRow() {
            cloud.serveMicrosoft(root.rootChildren, 200, root.listing())
            cloud.serveMicrosoftFile("/dl/s1", 200, 4, true)
            const screen = listedScreen()
            compare(screen.viewModel.entries.map(e => e.name), ["Live", "Song.mp3"])
            compare(subtitle(screen, "Live").text, "2 items")
            compare(downloadButton(screen, "Live").visible, false)
            compare(subtitle(screen, "Song.mp3").text, "")
            compare(downloadButton(screen, "Song.mp3").visible, true)

            mouseClick(downloadButton(screen, "Song.mp3"))
            compare(subtitle(screen, "Song.mp3").text, "0% Complete")
            // The server holds the answer after its first KiB of 4.
            tryCompare(subtitle(screen, "Song.mp3"), "text", "25% Complete", 5000)

            cloud.releaseDownloads()
            tryCompare(subtitle(screen, "Song.mp3"), "text", "", 5000)
            compare(downloadButton(screen, "Song.mp3").visible, false, "the song is in the Transfer folder")
            verify(screen.viewModel.isAlreadyDownloaded("Song.mp3"))
        }

        function test_aFailedListingShowsItsTextWithRetry() {
            cloud.serveMicrosoft(root.rootChildren, 403, "{}")
            const screen = listedScreen()
            compare(findChild(screen, "errorGroup").visible, true)
            compare(findChild(screen, "errorText").text, "OneDrive access was denied. Please log out and sign in again.")
            compare(findChild(screen, "errorButton").text, "Retry")
            compare(findChild(screen, "entryList").visible, false)

            cloud.serveMicrosoft(root.rootChildren, 200, root.listing())
            mouseClick(findChild(screen, "errorButton"))
            tryVerify(() => screen.viewModel.entries.length > 0, 5000)
            compare(screen.viewModel.entries.map(e => e.name), ["Live", "Song.mp3"])
            compare(screen.viewModel.isLoading, false)
            compare(findChild(screen, "errorGroup").visible, false)
            compare(findChild(screen, "entryList").visible, true)
        }

        function test_aRefusedDownloadSaysSoAndKeepsItsButton() {
            cloud.serveMicrosoft(root.rootChildren, 200, root.listing())
            cloud.serveMicrosoftFile("/dl/s1", 404, 0, false)
            const screen = listedScreen()
            mouseClick(downloadButton(screen, "Song.mp3"))
            compare(subtitle(screen, "Song.mp3").text, "0% Complete")
            tryCompare(subtitle(screen, "Song.mp3"), "text", "Download failed. Please try again later.", 5000)
            compare(downloadButton(screen, "Song.mp3").visible, true)
            compare(findChild(screen, "errorGroup").visible, false)
            verify(!screen.viewModel.isAlreadyDownloaded("Song.mp3"))
        }
    }
}
