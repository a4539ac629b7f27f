import QtQuick
import QtTest
import Tunevale.Library
import Tunevale.Playback
import Tunevale.Ui

// The add-to-playlist sheet in each of its uses, opened and closed where the user clicks.
Item {
    id: root
    width: 390
    height: 844

    Component {
        id: songsTab

        NavigationStack {
            anchors.fill: parent

            SongsView {}
        }
    }

    Component {
        id: playlistsTab

        NavigationStack {
            anchors.fill: parent

            PlaylistsView {}
        }
    }

    Component {
        id: playerComponent

        PlayerView {
            anchors.fill: parent
            addToPlaylistSheet: "qrc:/qt/qml/Tunevale/Library/AddToPlaylistSheet.qml"
        }
    }

    ScreenTestCase {
        name: "AddToPlaylistSheet"
        root: root

        function init() {
            library.reset()
            PlayerEnvironment.isPlayerPresented = false
        }

        function showSongs() {
            tabComponent = songsTab
            show()
            tryVerify(() => !screen.viewModel.isLoading)
        }

        function fromTheSelectionBar() {
            showSongs()
            clickDrawn(item("selectButton"))
            clickDrawn(item("songRow_a.mp3"))
            clickDrawn(item("barButton_Playlist"))
        }

        function fromThePlayer() {
            showSongs()
            clickDrawn(item("songRow_a.mp3"))
            const player = createTemporaryObject(playerComponent, root)
            clickDrawn(findChild(player, "addToPlaylistButton"))
        }

        function fromThePlaylistsPlus() {
            tabComponent = playlistsTab
            show()
            clickDrawn(item("createButton"))
        }

        function fromThePlaylistsEdit() {
            tabComponent = playlistsTab
            show()
            const list = item("playlistsList")
            tryCompare(list, "count", 1)
            mouseDrag(list.itemAtIndex(0), 380, 30, -100, 0)
            clickDrawn(tryFind("swipeAction_Edit"))
        }

        function test_cancelAtTheTopClosesTheSheetAndWritesNothing_data() {
            return [
                { tag: "selection bar", open: fromTheSelectionBar },
                { tag: "player", open: fromThePlayer },
                { tag: "Playlists plus", open: fromThePlaylistsPlus },
                { tag: "Playlists Edit", open: fromThePlaylistsEdit },
            ]
        }

        function test_cancelAtTheTopClosesTheSheetAndWritesNothing(data) {
            library.writeSong("a.mp3")
            library.exec("insert into Playlists (name) values (?)", ["Road"])
            data.open()
            const sheet = tryFind("AddToPlaylistSheet")
            clickDrawn(item("sheetCancel", sheet))
            tryVerify(() => findChild(root.Window.contentItem, "AddToPlaylistSheet") === null, 3000,
                "Cancel closes the sheet")
            compare(library.query("SELECT name AS value FROM Playlists"), ["Road"])
            compare(library.query("SELECT count(*) AS value FROM Songs"), ["0"])
        }

        // Beside the bar's buttons, the top of the sheet still drags it: a short way springs back,
        // far enough closes it.
        function test_draggingTheTopDownClosesTheSheet() {
            fromThePlaylistsPlus()
            const sheet = tryFind("AddToPlaylistSheet")
            const top = drawnCentre(item("sheetCancel", sheet))
            const window = root.Window.contentItem
            mouseDrag(window, window.width / 2, top.y, 0, 60)
            // A sheet that began to close would no longer count as opened.
            const container = findChild(window, "createSheet")
            verify(container.opened, "a short drag springs back")
            compare(container.dragOffset, 0)
            mouseDrag(window, window.width / 2, drawnCentre(item("sheetCancel", sheet)).y, 0, 400)
            tryVerify(() => findChild(window, "AddToPlaylistSheet") === null, 3000, "a long drag closes the sheet")
        }
    }
}
