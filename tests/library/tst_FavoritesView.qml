import QtQuick
import QtTest
import Tunevale.Library
import Tunevale.Playback
import Tunevale.Ui

// The Favorite tab as a user drives it.
Item {
    id: root
    width: 390
    height: 844

    Component {
        id: tabComponent

        NavigationStack {
            anchors.fill: parent

            FavoritesView {}
        }
    }

    ScreenTestCase {
        name: "FavoritesView"
        root: root
        tabComponent: tabComponent

        function init() {
            library.reset()
            PlayerEnvironment.isPlayerPresented = false
            // A row that goes, as a removed favourite's does, takes its actions without a script error.
            failOnWarning(/SwipeActionsRow\.qml.*TypeError/)
        }

        function favorite(name) {
            library.exec("insert into Favorite (name) values (?)", [name])
        }

        function test_reloadsWhenThePlayerScreenIsDismissedAfterAFavouriteWasMarkedThere() {
            library.touch("a.mp3")
            show()
            tryCompare(item("emptyText"), "text", "No favorite songs yet.")
            PlayerEnvironment.isPlayerPresented = true
            favorite("a.mp3")
            PlayerEnvironment.isPlayerPresented = false
            tryFind("songRow_a.mp3")
        }

        function test_aTapPlaysTheFavouritesAndRemoveTakesASongOutAtOnce() {
            library.touch("a.mp3")
            library.touch("Deep/c.mp3")
            for (const name of ["a.mp3", "gone.mp3", "c.mp3"])
                favorite(name)
            show()
            mouseClick(tryFind("songRow_c.mp3"))
            compare(PlayerEnvironment.playlistTitle, "Favorite")
            compare(PlayerEnvironment.queue.map(s => s.songTitle), ["a.mp3", "c.mp3"])
            compare(PlayerEnvironment.currentSong.songTitle, "c.mp3")

            fullSwipe(tryFind("songRow_a.mp3"))
            tryCompare(screen.viewModel.shownSongs, "count", 1)
            compare(library.query("SELECT name AS value FROM Favorite"), ["gone.mp3", "c.mp3"])
        }
    }
}
