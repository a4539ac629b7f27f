import Tunevale.Ui

// What the tab bar's player button says when the engine holds no audio player: before the first
// song, and after a song that could not be opened. The player screen says it of its song instead.
AlertDialog {
    title: "Alert"
    message: "Player is not running."

    AlertAction { text: "OK"; role: "cancel" }
}
