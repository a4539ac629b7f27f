import QtQuick
import QtTest
import Tunevale.Import

// The rows of a cloud folder screen, set up as the Dropbox and OneDrive screens use them and as the
// Google Drive screen does, over a model of the test's own.
Item {
    id: root
    width: 390
    height: 700

    // Dropbox and OneDrive: entries keyed by name, failures in an error group.
    Component {
        id: namedContent

        CloudFolderContent {
            anchors.fill: parent
            errorButtonTitle: "Retry"
            viewModel: QtObject {
                property var entries: [
                    { name: "Live", isFolder: true, subtitle: "3 items" },
                    { name: "Demo", isFolder: true },
                    { name: "a.mp3", isFolder: false, subtitle: "" },
                    { name: "b.mp3", isFolder: false },
                ]
                property bool isLoading: false
                property var errorMessage: null
                property var downloadProgressText: ({ "b.mp3": "40% Complete" })
                property var downloadFailureText: ({})
                function isAlreadyDownloaded(name) { return name === "a.mp3" }
            }
        }
    }

    // Google Drive: files keyed by id, saved under a file name of their own.
    Component {
        id: driveContent

        CloudFolderContent {
            anchors.fill: parent
            entries: viewModel.files
            rowNameRole: "id"
            downloadNameRole: "destinationName"
            viewModel: QtObject {
                property var files: [
                    { id: "1", name: "Live", isFolder: true, destinationName: "Live" },
                    { id: "2", name: null, isFolder: false, subtitle: "10 KB", destinationName: "" },
                    { id: "3", name: "a/b.mp3", isFolder: false, subtitle: "4 bytes", destinationName: "b.mp3" },
                    { id: "4", name: "c.mp3", isFolder: false, subtitle: "2 KB", destinationName: "c.mp3" },
                ]
                property bool isLoading: true
                property var errorMessage: null
                property var downloadProgressText: ({ "c.mp3": "0% Complete" })
                property var downloadFailureText: ({})
                function isAlreadyDownloaded(name) { return name === "b.mp3" }
            }
        }
    }

    TestCase {
        name: "CloudFolderContent"
        when: windowShown

        function row(content, name) {
            const found = findChild(content, "row:" + name)
            verify(found !== null, name)
            return found
        }

        function subtitle(content, name) {
            return findChild(row(content, name), "entryMusicRow").subtitle
        }

        function downloadShown(content, name) {
            return findChild(row(content, name), "downloadButton").visible
        }

        function test_namedEntries() {
            const content = createTemporaryObject(namedContent, root)
            waitForRendering(content)
            compare(findChild(content, "errorGroup").visible, false)
            compare(findChild(content, "entryList").visible, true)
            compare(subtitle(content, "Live"), "3 items")
            compare(subtitle(content, "Demo"), "Folder")
            compare(subtitle(content, "a.mp3"), "")
            compare(subtitle(content, "b.mp3"), "40% Complete")
            compare(downloadShown(content, "Live"), false)
            compare(downloadShown(content, "a.mp3"), false)
            compare(downloadShown(content, "b.mp3"), true)

            content.viewModel.errorMessage = "OneDrive is not reachable."
            compare(findChild(content, "errorGroup").visible, true)
            compare(findChild(content, "errorText").text, "OneDrive is not reachable.")
            compare(findChild(content, "errorButton").text, "Retry")
            compare(findChild(content, "entryList").visible, false)
            compare(findChild(content, "emptyText").visible, false)
        }

        function test_driveFiles() {
            const content = createTemporaryObject(driveContent, root)
            waitForRendering(content)
            compare(findChild(content, "errorGroup").visible, false)
            // The old list stays while a reload runs.
            compare(findChild(content, "entryList").visible, true)
            compare(subtitle(content, "1"), "Folder")
            compare(row(content, "2").visible, false)
            compare(row(content, "2").height, 0)
            compare(subtitle(content, "3"), "4 bytes")
            compare(subtitle(content, "4"), "0% Complete")
            compare(downloadShown(content, "3"), false)
            compare(downloadShown(content, "4"), true)

            content.viewModel.isLoading = false
            content.viewModel.files = []
            compare(findChild(content, "entryList").visible, false)
            compare(findChild(content, "emptyText").visible, true)
            compare(findChild(content, "errorGroup").visible, false)
        }
    }
}
