import QtQuick
import QtTest
import Tunevale.Playback

// The shared playback state as the screens reach it: one singleton with its published values.
TestCase {
    name: "PlayerEnvironment"

    function test_publishedValuesStartEmpty() {
        compare(PlayerEnvironment.isPlaying, false)
        compare(PlayerEnvironment.isRepeat, false)
        compare(PlayerEnvironment.isShuffle, false)
        compare(PlayerEnvironment.isFavorite, false)
        compare(PlayerEnvironment.currentSong, undefined)
        compare(PlayerEnvironment.queue.length, 0)
        compare(PlayerEnvironment.currentTime, 0)
        compare(PlayerEnvironment.duration, 0)
        compare(PlayerEnvironment.playlistTitle, "")
    }

    SignalSpy {
        id: presentedSpy
        target: PlayerEnvironment
        signalName: "isPlayerPresentedChanged"
    }

    function test_thePlayerScreenCanBeDismissed() {
        PlayerEnvironment.isPlayerPresented = true
        PlayerEnvironment.isPlayerPresented = false
        compare(presentedSpy.count, 2)
        compare(PlayerEnvironment.isPlayerPresented, false)
    }
}
