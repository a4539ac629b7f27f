import QtQuick
import QtTest
import Tunevale.Library
import Tunevale.Playback
import Tunevale.Ui

// The Playlists tab and a playlist's songs as a user drives them.
Item {
    id: root
    width: 390
    height: 844

    Component {
        id: tabComponent

        NavigationStack {
            anchors.fill: parent

            PlaylistsView {}
        }
    }

    ScreenTestCase {
        name: "PlaylistsView"
        root: root
        tabComponent: tabComponent

        function init() {
            library.reset()
            PlayerEnvironment.isPlayerPresented = false
        }

        function playlist(name) {
            library.exec("insert into Playlists (name) values (?)", [name])
            return Number(library.query("SELECT max(id) AS value FROM Playlists")[0])
        }

        function addSong(playlistId, name) {
            library.exec("insert into Songs (name,playlistsId) values (?,?)", [name, playlistId])
        }

        // The row the list shows now, not one it is about to let go.
        function row(name) {
            const list = findChild(tab, "playlistsList")
            for (let i = 0; list && i < list.count; ++i) {
                const shown = list.itemAtIndex(i)
                if (shown && shown.name === name)
                    return shown
            }
            return null
        }

        function subtitle(name) {
            const shown = row(name)
            return shown ? shown.contentItem.subtitle : ""
        }

        function sheetClosed() {
            tryVerify(() => findChild(root.Window.contentItem, "AddToPlaylistSheet") === null)
        }

        function test_createThroughTheSheetAndRenameWithEdit() {
            show()
            compare(item("emptyText").text, "No playlists yet.\nTap + to create one.")
            mouseClick(item("createButton"))
            let sheet = tryFind("AddToPlaylistSheet")
            compare(sheet.title, "Add to Playlist")
            verify(item("playlistForm", sheet).visible, "creating opens on the form")
            mouseClick(item("playlistName", sheet))
            typeText("Road")
            mouseClick(item("formSave", sheet))
            sheetClosed()
            tryVerify(() => subtitle("Road") === "0 Songs")

            mouseDrag(row("Road"), 380, 30, -100, 0)
            mouseClick(tryFind("swipeAction_Edit"))
            sheet = tryFind("AddToPlaylistSheet")
            compare(sheet.title, "Update Playlist")
            const name = item("playlistName", sheet)
            compare(name.text, "Road")
            compare(item("formSave", sheet).text, "Update")
            mouseClick(name)
            name.selectAll()
            typeText("Trip")
            compare(name.text, "Trip")
            mouseClick(item("formSave", sheet))
            sheetClosed()
            tryVerify(() => row("Trip") !== null)
            compare(library.query("SELECT name AS value FROM Playlists"), ["Trip"])
        }

        function test_countsRefreshWhenComingBackFromAPlaylist() {
            const road = playlist("Road")
            library.touch("a.mp3")
            show()
            tryVerify(() => subtitle("Road") === "0 Songs")
            mouseClick(row("Road"))
            tryVerify(() => tab.currentPage.objectName === "PlaylistSongsView" && tab.currentPage.shown)
            compare(tab.currentPage.title, "Road")
            addSong(road, "a.mp3")
            mouseClick(item("backButton"))
            tryVerify(() => subtitle("Road") === "1 Songs")
        }

        function test_aPlaylistsSongsPlayUnderItsNameAndRemoveAsksFirst() {
            const road = playlist("Road")
            library.touch("a.mp3")
            library.touch("Deep/c.mp3")
            for (const name of ["a.mp3", "gone.mp3", "c.mp3"])
                addSong(road, name)
            show()
            mouseClick(row("Road"))
            tryVerify(() => tab.currentPage.objectName === "PlaylistSongsView" && tab.currentPage.shown)
            const songs = tab.currentPage
            tryCompare(songs.viewModel.shownSongs, "count", 2)

            mouseClick(tryFind("songRow_c.mp3"))
            compare(PlayerEnvironment.playlistTitle, "Road")
            compare(PlayerEnvironment.queue.map(s => s.songTitle), ["a.mp3", "c.mp3"])
            compare(PlayerEnvironment.currentSong.songTitle, "c.mp3")

            fullSwipe(tryFind("songRow_a.mp3"))
            const alert = item("removeAlert", songs)
            tryCompare(alert, "opened", true)
            compare(alert.title, "Remove")
            compare(alert.message, "Do you want to remove a.mp3 from Road?")
            mouseClick(alertButton("removeAlert", "Yes", songs))
            tryCompare(songs.viewModel.shownSongs, "count", 1)
            verify(library.exists("a.mp3"), "the file stays")
        }

        function test_deleteAsksFirstAndNoKeepsThePlaylist() {
            playlist("Road trip")
            show()
            fullSwipe(row("Road trip"))
            const alert = item("deleteAlert", screen)
            tryCompare(alert, "opened", true)
            compare(alert.title, "Delete")
            compare(alert.message, "Do you want to delete Road trip playlist.")
            mouseClick(alertButton("deleteAlert", "No"))
            tryCompare(alert, "visible", false)
            compare(library.query("SELECT name AS value FROM Playlists"), ["Road trip"])

            fullSwipe(row("Road trip"))
            tryCompare(alert, "opened", true)
            mouseClick(alertButton("deleteAlert", "Yes"))
            compare(library.query("SELECT name AS value FROM Playlists"), [])
            tryCompare(item("emptyText"), "visible", true)
        }
    }
}
