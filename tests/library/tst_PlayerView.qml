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

        // Without an audio player, as after a song that could not be opened (an empty file, which
        // no player can open), the play button says the player is not running, as the tab frame's
        // player button does, instead of doing nothing.
        function test_withoutAnAudioPlayerThePlayButtonSaysThePlayerIsNotRunning() {
            library.touch("broken.mp3")
            const player = playFromTheList("broken.mp3")
            compare(PlayerEnvironment.currentSong.songTitle, "broken.mp3")
            clickDrawn(findChild(player, "playPauseButton"))
            const alert = findChild(player, "playerUnavailableAlert")
            tryCompare(alert, "opened", true)
            compare(alert.title, "Alert")
            compare(alert.message, "Player is not running.")
            clickDrawn(findChild(alert.contentItem, "alertButton_OK"))
            tryCompare(alert, "visible", false)
        }
    }
}
