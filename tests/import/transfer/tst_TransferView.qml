import QtQuick
import QtTest
import Tunevale.Import
import Tunevale.Platform.Ui
import Tunevale.Playback
import Tunevale.Ui
import "../../library"

// The Wi-Fi transfer screen as a user reaches and drives it: the Import tab's card pushes it,
// its switch runs a real server (on loopback here), and its rows play, favour and delete songs of
// the store.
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
        name: "TransferView"
        root: root
        tabComponent: tabComponent

        function init() {
            library.reset()
            transfer.releasePort()
            transfer.setWiFiAddress("192.168.1.24")
        }

        // The hub, then the transfer screen through its card.
        function open() {
            show()
            mouseClick(item("wifiTransferCard"))
            tryVerify(() => tab.currentPage.objectName === "TransferView" && tab.currentPage.shown)
            return tab.currentPage
        }

        function openListing(songs, folders) {
            const transferScreen = open()
            tryCompare(transferScreen.viewModel.shownSongs, "count", songs)
            tryVerify(() => transferScreen.viewModel.folders.length === folders)
            waitForFrame(tab)
            return transferScreen
        }

        function switchOn(transferScreen) {
            mouseClick(item("serverSwitch"))
            tryVerify(() => transferScreen.viewModel.isServerRunning)
            return Number(transferScreen.viewModel.serverLink.split(":").pop())
        }

        function row(name) {
            return tryFind("songRow_" + name, tab)
        }

        // Reveals a row's trailing actions, once it has settled, and taps one.
        function revealAndRun(row, action) {
            tryCompare(row, "offset", 0)
            mouseDrag(row, row.width - 30, row.height / 2, -150, 0)
            tryCompare(row, "offset", -row.revealWidth)
            mouseClick(item("swipeAction_" + action, row))
        }

        function test_aFirstVisitToAnEmptyStoreShowsTheTwoLineText() {
            const transferScreen = open()
            compare(transferScreen.title, "Transfer")
            compare(item("largeTitle").text, "Transfer")
            verify(!item("serverSwitch").checked)
            verify(!item("serverLink").visible)
            verify(!item("serverHint").visible)
            verify(!item("folderBar").visible)
            compare(item("emptyText").text, "No songs transferred yet.\nStart the server and open the link in a browser.")
            verify(item("emptyText").visible)
            verify(!item("transferList").visible)
        }

        function test_theSwitchShowsTheServerOfTheModel_data() {
            return [
                { tag: "with a Wi-Fi address", address: "192.168.1.24", link: /^http:\/\/192\.168\.1\.24:\d+$/, tint: "accent" },
                { tag: "without one", address: "", link: /^Connect this device to WiFi to see the address\.$/, tint: "orange" },
            ]
        }

        function test_theSwitchShowsTheServerOfTheModel(data) {
            transfer.setWiFiAddress(data.address)
            const transferScreen = open()
            const port = switchOn(transferScreen)
            verify(item("serverSwitch").checked)
            verify(transfer.answers(port))
            const link = item("serverLink")
            verify(link.visible)
            verify(data.link.test(link.text), link.text)
            compare(String(link.color), String(data.tint === "accent" ? Theme.accent : SystemColors.orange))
            compare(item("serverHint").text, "Open the link in a browser on the same network")
            verify(item("serverHint").visible)

            mouseClick(item("serverSwitch"))
            tryVerify(() => !transferScreen.viewModel.isServerRunning)
            verify(!item("serverSwitch").checked)
            verify(!link.visible)
            verify(!item("serverHint").visible)
            verify(!transfer.answers(port))
        }

        SignalSpy {
            id: alertOpenings
            signalName: "opened"
        }

        function test_aStartThatFailsLeavesTheSwitchOffAndAlertsOncePerFailure() {
            transfer.occupyPort()
            const transferScreen = open()
            const alert = item("serverErrorAlert", transferScreen)
            alertOpenings.target = alert
            alertOpenings.clear()
            mouseClick(item("serverSwitch"))
            tryCompare(alert, "opened", true)
            compare(alert.title, "WiFi Transfer")
            compare(alert.message, "Could not start server on port 8080. Another app may be using the port.")
            verify(!item("serverSwitch").checked)

            mouseClick(alertButton("serverErrorAlert", "OK", transferScreen))
            tryCompare(alert, "visible", false)
            compare(transferScreen.viewModel.serverStartError, null)
            compare(alertOpenings.count, 1, "no alert returns until the next failure")

            mouseClick(item("serverSwitch"))
            tryCompare(alert, "opened", true)
            compare(alertOpenings.count, 2)
            verify(!item("serverSwitch").checked)
            mouseClick(alertButton("serverErrorAlert", "OK", transferScreen))
            tryCompare(alert, "visible", false)
        }

        function test_aTapOnTheThirdSongStopsTheServerAndPlaysTheListFromIt() {
            library.touch("a.mp3")
            library.touch("b.mp3")
            library.touch("c.mp3")
            library.touch("Rock/x.mp3")
            const transferScreen = openListing(3, 1)
            const port = switchOn(transferScreen)
            mouseClick(row("c.mp3"))
            verify(!transferScreen.viewModel.isServerRunning)
            verify(!transfer.answers(port))
            compare(PlayerEnvironment.playlistTitle, "Transfer")
            compare(PlayerEnvironment.queue.map(s => s.songTitle), ["a.mp3", "b.mp3", "c.mp3"])
            compare(PlayerEnvironment.currentSong.songTitle, "c.mp3")
        }

        function test_leavingTheScreenStopsTheServerWhatCoversItDoesNot_data() {
            return [
                { tag: "popped", leave: () => mouseClick(item("backButton")), running: false },
                { tag: "another tab chosen", leave: () => { tab.visible = false }, running: false },
                { tag: "help sheet over it", leave: () => { mouseClick(item("infoButton")); tryFind("infoCard") }, running: true },
                { tag: "playlist sheet over it", leave: () => { revealAndRun(row("a.mp3"), "Playlist"); tryFind("AddToPlaylistSheet") }, running: true },
                { tag: "alert over it", leave: () => { revealAndRun(row("a.mp3"), "Favorite"); tryCompare(item("infoAlert"), "opened", true) }, running: true },
            ]
        }

        function test_leavingTheScreenStopsTheServerWhatCoversItDoesNot(data) {
            library.touch("a.mp3")
            const transferScreen = openListing(1, 0)
            const port = switchOn(transferScreen)
            data.leave()
            // The screen stops the server as it disappears, at once.
            compare(transfer.answers(port), data.running)
        }

        function test_theScreenKeepsItsModelOnTheStackAndAFreshPushMakesANewOne() {
            const transferScreen = open()
            const model = transferScreen.viewModel
            const ads = transferScreen.ads
            switchOn(transferScreen)
            tab.visible = false
            tryVerify(() => !model.isServerRunning)
            tab.visible = true
            tryVerify(() => transferScreen.shown)
            verify(transferScreen.viewModel === model && transferScreen.ads === ads)
            verify(!item("serverSwitch").checked, "coming back shows the server off")

            mouseClick(item("backButton"))
            tryVerify(() => screen.shown)
            mouseClick(item("wifiTransferCard"))
            tryVerify(() => tab.currentPage.objectName === "TransferView" && tab.currentPage.shown)
            verify(tab.currentPage.viewModel !== model)
        }

        function test_favouriteTwiceAddsThenSaysItIsThere() {
            library.touch("a.mp3")
            const transferScreen = openListing(1, 0)
            const expected = [["Added", "a.mp3 added to Favorites."], ["Alert!", "a.mp3 is already in Favorites."]]
            for (const [title, message] of expected) {
                revealAndRun(row("a.mp3"), "Favorite")
                const alert = item("infoAlert", transferScreen)
                tryCompare(alert, "opened", true)
                compare(alert.title, title)
                compare(alert.message, message)
                mouseClick(alertButton("infoAlert", "OK", transferScreen))
                tryCompare(alert, "visible", false)
            }
            compare(library.query("SELECT name AS value FROM Favorite"), ["a.mp3"])
        }

        function test_deleteGoesThroughTheConfirmation_data() {
            return [
                { tag: "No keeps the song", answer: "No", kept: true },
                { tag: "Yes removes its file and rows", answer: "Yes", kept: false },
            ]
        }

        function test_deleteGoesThroughTheConfirmation(data) {
            library.touch("a.mp3")
            library.touch("b.mp3")
            library.exec("INSERT INTO Favorite (name) VALUES (?)", ["a.mp3"])
            library.exec("INSERT INTO Playlists (name) VALUES (?)", ["Mix"])
            library.exec("INSERT INTO Songs (name, playlistsId) SELECT ?, id FROM Playlists WHERE name = 'Mix'", ["a.mp3"])
            const transferScreen = openListing(2, 0)
            fullSwipe(row("a.mp3"))
            const alert = item("deleteAlert", transferScreen)
            tryCompare(alert, "opened", true)
            compare(alert.title, "Delete!")
            compare(alert.message, "Do you want to delete a.mp3?")
            mouseClick(alertButton("deleteAlert", data.answer, transferScreen))
            tryCompare(alert, "visible", false)
            // The delete runs off the main thread; the list shows its end.
            tryCompare(transferScreen.viewModel.shownSongs, "count", data.kept ? 2 : 1)
            compare(library.exists("a.mp3"), data.kept)
            compare(library.query("SELECT name AS value FROM Favorite").length, data.kept ? 1 : 0)
            compare(library.query("SELECT name AS value FROM Songs").length, data.kept ? 1 : 0)
        }

        function test_aFolderOpensWithItsBarAndBackReturns() {
            library.touch("Rock/x.mp3")
            library.touch("Rock/y.mp3")
            library.touch("Empty/notes.txt")
            library.touch("top.mp3")
            const transferScreen = openListing(1, 2)
            const port = switchOn(transferScreen)
            tryFind("folderRow_Empty", tab)
            mouseClick(tryFind("folderRow_Rock", tab))
            compare(transferScreen.title, "Rock")
            tryCompare(transferScreen.viewModel.shownSongs, "count", 2)
            tryVerify(() => transferScreen.viewModel.folders.length === 0)
            verify(item("folderBar").visible)
            compare(item("folderPath").text, "/  Rock")
            compare(transferScreen.viewModel.songsHeader, "Songs in Rock")
            verify(!findChild(tab, "folderRow_Empty"), "no folder rows inside a folder")

            mouseClick(tryFind("playFolderButton", tab))
            compare(PlayerEnvironment.playlistTitle, "Rock")
            compare(PlayerEnvironment.queue.map(s => s.songTitle), ["x.mp3", "y.mp3"])
            compare(PlayerEnvironment.currentSong.songTitle, "x.mp3")
            verify(transfer.answers(port), "the folder's play button leaves the server running")

            mouseClick(tryFind("folderPlaylistButton", tab))
            const sheet = tryFind("AddToPlaylistSheet")
            mouseClick(item("sheetCancel", sheet))
            tryVerify(() => !sheet.visible)

            mouseClick(tryFind("folderBackButton", tab))
            compare(transferScreen.title, "Transfer")
            tryVerify(() => transferScreen.viewModel.folders.length === 2)
            verify(!item("folderBar").visible)

            mouseClick(tryFind("folderRow_Empty", tab))
            tryCompare(transferScreen.viewModel.shownSongs, "count", 0)
            tryCompare(item("emptyText"), "text", "This folder is empty.")
            verify(!item("playFolderButton").visible)
            verify(!item("folderPlaylistButton").visible)
            verify(transfer.answers(port))
        }

        // Folders without songs: the view model's tests.
        function test_folderSwipesActOnTheFolderScannedAfresh_data() {
            return [
                { tag: "Play", swipe: "leading" },
                { tag: "Playlist", swipe: "trailing" },
            ]
        }

        function test_folderSwipesActOnTheFolderScannedAfresh(data) {
            library.touch("Rock/x.mp3")
            library.touch("top.mp3")
            const transferScreen = openListing(1, 1)
            mouseClick(row("top.mp3"))
            switchOn(transferScreen)
            // Written after the listing: the swipe finds it only by scanning again.
            library.touch("Rock/z.mp3")
            const folderRow = tryFind("folderRow_Rock", tab)
            if (data.swipe === "leading") {
                mouseDrag(folderRow, 30, folderRow.height / 2, folderRow.width - 50, 0)
                tryCompare(PlayerEnvironment, "playlistTitle", "Rock")
                compare(PlayerEnvironment.queue.map(s => s.songTitle), ["x.mp3", "z.mp3"])
                compare(PlayerEnvironment.currentSong.songTitle, "x.mp3")
                verify(!transferScreen.viewModel.actions.hasPlaylistTarget)
            } else {
                fullSwipe(folderRow)
                const sheet = tryFind("AddToPlaylistSheet")
                compare(PlayerEnvironment.playlistTitle, "Transfer")
                mouseClick(item("sheetCancel", sheet))
                tryVerify(() => !transferScreen.viewModel.actions.hasPlaylistTarget)
            }
            verify(transferScreen.viewModel.isServerRunning, "folder swipes leave the server running")
        }
    }
}
