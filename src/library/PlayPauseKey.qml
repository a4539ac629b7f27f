import QtQuick
import Tunevale.Playback

// Space plays and pauses the song that is playing or paused, while it is enabled: on a song list
// that is the screen in front.
Shortcut {
    sequence: "Space"
    autoRepeat: false
    onActivated: PlayerEnvironment.togglePlayPause()
}
