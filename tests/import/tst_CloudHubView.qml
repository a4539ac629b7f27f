import QtQuick
import QtQuick.Dialogs
import QtTest
import Tunevale.Import
import Tunevale.Platform.Audio
import Tunevale.Platform.Ui
import Tunevale.Ui
import "../library"

// The Import tab as a user meets it: six cards in order, the sign-in capsules titled by the
// sign-ins, every route landing on the tab's one stack, the hub refreshed whenever it comes back
// into view, and the overlay that covers the hub while an import runs.
Item {
    id: root
    width: 390
    height: 844

    Component {
        id: tabComponent

        CloudHubView {
            anchors.fill: parent
        }
    }

    ScreenTestCase {
        id: test
        name: "CloudHubView"
        root: root
        tabComponent: tabComponent

        function init() {
            cloud.reset()
            library.reset()
            MediaLibraryAuthorization.status = 3
        }

        function cleanup() {
            cloud.reset()
        }

        function showTop(objectName) {
            tryVerify(() => tab.currentPage.objectName === objectName && tab.currentPage.shown, 3000, objectName)
            return tab.currentPage
        }

        function back() {
            mouseClick(item("backButton"))
            tryVerify(() => tab.currentPage.shown)
        }

        function test_sixCardsInOrderWithTheirSymbolsAndTexts() {
            show()
            compare(item("largeTitle").text, "Import")
            const cards = [
                ["wifiTransferCard", "wifi", "WiFi Transfer"],
                ["filesCard", "folder", "Import from Files"],
                ["musicLibraryCard", "music.note.list", "Import from Music Library"],
                ["dropbox", "", "Dropbox"],
                ["googleDrive", "", "Google Drive"],
                ["oneDrive", "", "OneDrive"],
            ]
            let above = -1
            for (const [name, symbol, text] of cards) {
                const card = item(name)
                verify(card.y > above, name + " comes after the card before it")
                above = card.y
                compare(symbol ? card.symbol : card.name, symbol || text)
                if (symbol)
                    compare(card.text, text)
            }
        }

        function test_eachCapsuleIsTitledByItsSignIn_data() {
            return [
                { tag: "all signed out", dropbox: false, drive: false, oneDrive: false },
                { tag: "all signed in", dropbox: true, drive: true, oneDrive: true },
                { tag: "only Dropbox", dropbox: true, drive: false, oneDrive: false },
                { tag: "only Google Drive", dropbox: false, drive: true, oneDrive: false },
                { tag: "only OneDrive", dropbox: false, drive: false, oneDrive: true },
            ]
        }

        function test_eachCapsuleIsTitledByItsSignIn(data) {
            cloud.setDropboxSignedIn(data.dropbox)
            cloud.setGoogleSignedIn(data.drive)
            cloud.setOneDriveSignedIn(data.oneDrive)
            show()
            for (const [name, signedIn] of [["dropbox", data.dropbox], ["googleDrive", data.drive], ["oneDrive", data.oneDrive]]) {
                const capsule = item(name + "SignIn")
                tryCompare(capsule, "text", signedIn ? "Logout" : "Login")
                compare(capsule.background.color, signedIn ? SystemColors.tertiarySystemFill : Theme.accent)
            }
        }

        function test_theRowsAndCapsulesOpenTheirWays() {
            cloud.presentFrom(root)
            show()
            mouseClick(item("dropboxRow"))
            let screen = showTop("DropboxFolderView")
            compare(screen.title, "Dropbox")
            compare(screen.path, "")
            compare(cloud.dropboxSignIns, 1)
            compare(item("loadingOverlay", screen).text, "Connecting to Dropbox...")
            back()
            mouseClick(item("dropboxSignIn"))
            showTop("DropboxFolderView")
            compare(cloud.dropboxSignIns, 2)
            back()

            mouseClick(item("oneDriveSignIn"))
            screen = showTop("OneDriveFolderView")
            compare(screen.title, "OneDrive")
            compare(screen.itemId, "root")
            tryCompare(cloud, "pagesOpened", 1, 3000, "the OneDrive sign-in page")
            compare(item("loadingOverlay", screen).visible, true)
            compare(item("errorGroup", screen).visible, false)
            back()

            // Offline, the Drive capsule still signs in; the row says what it needs and opens nothing.
            const pages = cloud.pagesOpened
            mouseClick(item("googleDriveSignIn"))
            tryCompare(cloud, "pagesOpened", pages + 1)
            compare(tab.depth, 1)
            verify(cloud.answerLastPage("error=access_denied"))
            tryCompare(item("googleSignInOverlay"), "visible", false)
            mouseClick(item("googleDriveRow"))
            const alert = item("hubAlert")
            tryCompare(alert, "opened", true)
            compare(alert.title, "Network error")
            compare(alert.message, "Please check network connection.")
            mouseClick(alertButton("hubAlert", "OK", tab))
            tryCompare(alert, "visible", false)
            verify(!tab.viewModel.hasAlert)
            compare(tab.depth, 1)

            mouseClick(item("filesCard"))
            const picker = item("audioFilePicker")
            tryCompare(picker, "visible", true)
            // The user's home, not the folder the app happened to be started from.
            compare(String(picker.currentFolder), String(tab.viewModel.fileImporterFolder))
            // Several songs at once, of the types the library lists and nothing else.
            compare(picker.fileMode, FileDialog.OpenFiles)
            compare(picker.nameFilters, tab.viewModel.fileImporterNameFilters)
            compare(picker.nameFilters.length, 1)
            verify(picker.nameFilters[0].startsWith("Audio files (*.aac *.AAC "), picker.nameFilters[0])
            // No desktop chooser answers here: Qt Quick's own dialog, in a window of its own, large
            // enough to read, which goes with the dialog.
            const pickerWindow = item("audioFilePickerWindow")
            verify(pickerWindow !== root.Window.window)
            compare(picker.parentWindow, pickerWindow)
            verify(pickerWindow.visible)
            verify(pickerWindow.width >= 520 && pickerWindow.height >= 400)
            picker.reject()
            verify(!tab.viewModel.showFileImporter)
            tryCompare(pickerWindow, "visible", false)

            mouseClick(item("musicLibraryCard"))
            tryFind("MusicLibraryPicker")
            mouseClick(tryFind("musicPickerCancel"))
            tryVerify(() => !tab.viewModel.musicLibrary.showMusicPicker)
            compare(tab.depth, 1)
        }

        function test_aCancelledDropboxSignInShowsWhateverTheOrder_data() {
            return [
                { tag: "before the screen appeared", beforeShown: true },
                { tag: "after the screen appeared", beforeShown: false },
            ]
        }

        function test_aCancelledDropboxSignInShowsWhateverTheOrder(data) {
            cloud.presentFrom(root)
            show()
            mouseClick(item("dropboxRow"))
            const pushed = tab.currentPage
            compare(pushed.objectName, "DropboxFolderView")
            compare(cloud.dropboxSignIns, 1)
            if (data.beforeShown) {
                verify(!pushed.shown, "still sliding in")
                cloud.cancelDropboxSignIn()
                // The outcome reaches the screen on the main queue, before it has appeared.
                tryVerify(() => pushed.viewModel.errorMessage !== null)
                verify(!pushed.shown, "the failure came first")
            }
            showTop("DropboxFolderView")
            if (!data.beforeShown) {
                compare(item("loadingOverlay", pushed).visible, true)
                cloud.cancelDropboxSignIn()
            }
            tryCompare(item("errorText", pushed), "text", "Dropbox login was not completed.")
            compare(item("errorButton", pushed).text, "Connect Dropbox")
            compare(item("loadingOverlay", pushed).visible, false)
        }

        function test_aGoogleSignInCoversTheHubUntilItEnds() {
            cloud.setOnline(true)
            cloud.presentFrom(root)
            show()
            const overlay = item("googleSignInOverlay")
            verify(!overlay.visible)
            mouseClick(item("googleDriveRow"))
            tryCompare(cloud, "pagesOpened", 1)
            compare(overlay.visible, true)
            compare(item("text", overlay).text, "Connecting to Google Drive...")

            // Cancelled in the browser: the hub as it was.
            verify(cloud.answerLastPage("error=access_denied"))
            tryCompare(overlay, "visible", false)
            compare(tab.depth, 1)
            compare(item("googleDriveSignIn").text, "Login")

            // A page left unanswered no longer covers the hub once the user comes back to it.
            mouseClick(item("googleDriveSignIn"))
            tryCompare(cloud, "pagesOpened", 2)
            compare(overlay.visible, true)
            tab.visible = false
            tab.visible = true
            tryVerify(() => screen.shown)
            compare(overlay.visible, false)
        }

        function test_sayingOnceThatSignInsLastUntilTheAppQuits() {
            show()
            mouseClick(item("oneDriveRow"))
            showTop("OneDriveFolderView")
            cloud.keepSignInsInMemory()
            const alert = item("hubAlert")
            tryCompare(alert, "opened", true)
            compare(alert.title, "Sign-in not saved")
            compare(alert.message, "No keyring is available, so you will need to sign in again after the app quits.")
            mouseClick(alertButton("hubAlert", "OK", tab))
            tryCompare(alert, "visible", false)
            verify(!tab.viewModel.hasAlert)
        }

        function test_everyRouteLandsOnTheOneStackAsItsScreen_data() {
            return [
                { tag: "Dropbox", open: "openDropboxFolder", screen: "DropboxFolderView", field: "path",
                  folder: "/live", title: "", shown: "Dropbox", sub: ["/live/2019", "2019"] },
                { tag: "Google Drive", open: "openDriveFolder", screen: "GoogleDriveFolderView", field: "folderId",
                  folder: "f1", title: "", shown: "", sub: ["f2", "Albums"] },
                { tag: "OneDrive", open: "openOneDriveFolder", screen: "OneDriveFolderView", field: "itemId",
                  folder: "A1", title: "", shown: "OneDrive", sub: ["A2", "Live"] },
            ]
        }

        function test_everyRouteLandsOnTheOneStackAsItsScreen(data) {
            show()
            tab.viewModel[data.open](data.folder, data.title)
            const first = showTop(data.screen)
            compare(first[data.field], data.folder)
            compare(first.title, data.shown)

            // A folder row of that screen pushes onto the same stack.
            first.openFolder(data.sub[0], data.sub[1])
            const second = showTop(data.screen)
            verify(second !== first)
            compare(second[data.field], data.sub[0])
            compare(second.title, data.sub[1])
            compare(tab.depth, 3)
        }

        function test_comingBackIntoViewRefreshesTheHubAndKeepsTheStack() {
            show()
            compare(item("dropboxSignIn").text, "Login")
            mouseClick(item("oneDriveRow"))
            showTop("OneDriveFolderView")

            // Signed in meanwhile, elsewhere: a switch of tabs and back keeps the pushed screen.
            cloud.setDropboxSignedIn(true)
            cloud.setOneDriveSignedIn(true)
            tab.visible = false
            tab.visible = true
            showTop("OneDriveFolderView")
            compare(tab.depth, 2)

            back()
            tryCompare(item("dropboxSignIn"), "text", "Logout")
            compare(item("oneDriveSignIn").text, "Logout")

            cloud.setDropboxSignedIn(false)
            tab.visible = false
            tab.visible = true
            tryCompare(item("dropboxSignIn"), "text", "Login")
        }

        function test_theOverlayCoversOnlyTheHubAndTakesItsTaps() {
            show()
            const overlay = item("importingOverlay")
            verify(!overlay.visible)
            // Where the card is drawn, found first: the import below may end at any event.
            const card = drawnCentre(item("wifiTransferCard"))
            tab.viewModel.importManager.importFiles(["file:///nonexistent-folder/Song.mp3"])
            verify(overlay.visible)
            compare(item("text", overlay).text, "Importing Songs...")
            mouseClick(root.Window.contentItem, card.x, card.y)
            compare(tab.depth, 1, "the card under the overlay takes no tap")
            const covered = overlay.mapToItem(tab, 0, 0)
            const hub = screen.mapToItem(tab, 0, 0)
            compare([covered.x, covered.y, overlay.width, overlay.height], [hub.x, hub.y, screen.width, screen.height])
            verify(hub.y >= item("navigationBar").height, "the bar above the hub stays uncovered")

            tryVerify(() => !overlay.visible)
            // The song that was not found is told, and the hub takes taps again once that is read.
            mouseClick(alertButton("hubAlert", "OK", tab))
            tryCompare(item("hubAlert"), "visible", false)
            clickDrawn(item("wifiTransferCard"))
            showTop("TransferView")
        }

        function test_anImportThatEndsWithFailuresSaysHowManyAndWhy() {
            show()
            library.touch("Taken.mp3")
            const picked = ["One.mp3", "Two.mp3", "Taken.mp3", "Three.mp3"].map(name => "file://" + library.touch("Picked/" + name))
            picked.splice(2, 0, "file://" + library.transfer + "/Picked/Missing.mp3")
            tab.viewModel.importManager.importFiles(picked)

            const alert = item("hubAlert")
            tryCompare(alert, "opened", true)
            compare(alert.title, "Import incomplete")
            compare(alert.message, "2 of 5 songs could not be imported: 1 already in your library, 1 not found.")
            verify(["One.mp3", "Two.mp3", "Three.mp3"].every(name => library.exists(name)))
            mouseClick(alertButton("hubAlert", "OK", tab))
            tryCompare(alert, "visible", false)
            verify(!tab.viewModel.hasAlert)

            tab.viewModel.importManager.importFiles(["file://" + library.touch("Picked/Four.mp3")])
            tryVerify(() => library.exists("Four.mp3"))
            tryCompare(item("importingOverlay"), "visible", false)
            verify(!tab.viewModel.hasAlert, "an import without failures says nothing")
        }
    }
}
