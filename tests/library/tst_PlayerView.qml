import QtQuick
import QtTest
import Tunevale.Library
import Tunevale.Playback
import Tunevale.Ui

// The player screen over songs of the library, played from the Songs screen and used where the
// user clicks.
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
        id: playerComponent

        PlayerView {
            anchors.fill: parent
            addToPlaylistSheet: "qrc:/qt/qml/Tunevale/Library/AddToPlaylistSheet.qml"
        }
    }

    ScreenTestCase {
        name: "PlayerView"
        root: root
        tabComponent: songsTab

        function init() {
            library.reset()
            PlayerEnvironment.isPlayerPresented = false
        }

        function playFromTheList(title) {
            show()
            tryVerify(() => !screen.viewModel.isLoading)
            clickDrawn(item("songRow_" + title))
            return createTemporaryObject(playerComponent, root)
        }

        function test_aLongTitleKeepsClearOfTheEdges() {
            const name = "A song whose title runs on far beyond the width of any phone screen.mp3"
            library.touch(name)
            const player = playFromTheList(name)
            const title = findChild(player, "songTitle")
            tryCompare(title, "text", name)
            verify(title.truncated)
            const left = title.mapToItem(player, 0, 0).x
            verify(left >= 16, "left margin " + left)
            verify(player.width - left - title.width >= 16, "right margin " + (player.width - left - title.width))
        }

        // However long the queue, the artwork pages made are those on screen and their
        // neighbours, from the first frame on and after paging through it.
        function test_aLongQueueMakesOnlyThePagesNearTheCurrentOne() {
            for (let i = 0; i < 1000; ++i)
                library.touch("song " + String(i).padStart(4, "0") + ".mp3")
            const player = playFromTheList("song 0000.mp3")
            const pages = findChild(player, "artworkPages")
            tryCompare(pages, "count", 1000)
            const made = () => Array.from(pages.contentItem.children).filter(page => page.objectName === "artworkPage").length
            verify(made() >= 1 && made() <= 4, made() + " pages made")
            for (let step = 0; step < 5; ++step)
                clickDrawn(findChild(player, "nextButton"))
            tryCompare(pages, "currentIndex", 5)
            waitForFrame(player)
            tryVerify(() => made() <= 4, 3000, made() + " pages made after paging")
        }

        // A song that could not be opened (an empty file, which no player can open) says so under
        // its title, and its play button leaves it so. Stepping to a song that
        // opens takes the message away and that song plays; stepping back brings it again. The
        // controls stay put meanwhile, so repeated clicks on Next pass the song.
        function test_aSongThatCannotBeOpenedSaysSo() {
            library.writeSong("Good.mp3")
            library.touch("broken.mp3")
            const player = playFromTheList("broken.mp3")
            const message = findChild(player, "unplayableMessage")
            const play = findChild(player, "playPauseButton")
            compare(PlayerEnvironment.currentSong.songTitle, "broken.mp3")
            tryCompare(message, "visible", true)
            compare(message.text, "This song cannot be played.")
            clickDrawn(play)
            verify(message.visible)
            verify(!PlayerEnvironment.isPlaying)
            const controlsAt = play.mapToItem(player, 0, 0).y

            const steps = [["nextButton", "Good.mp3"], ["nextButton", "broken.mp3"],
                           ["previousButton", "Good.mp3"], ["previousButton", "broken.mp3"]]
            for (const [button, title] of steps) {
                clickDrawn(findChild(player, button))
                tryVerify(() => PlayerEnvironment.currentSong.songTitle === title, 3000, button + " to " + title)
                const playable = title === "Good.mp3"
                compare(message.visible, !playable, title)
                compare(play.mapToItem(player, 0, 0).y, controlsAt, title + ": the controls stay put")
                verify(!PlayerEnvironment.isPlaying, title)
                if (playable) {
                    clickDrawn(play)
                    tryCompare(PlayerEnvironment, "isPlaying", true, 3000, title + " plays")
                }
            }
        }
    }
}
