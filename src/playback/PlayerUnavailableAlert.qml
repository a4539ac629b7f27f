import Tunevale.Ui

// What a tap that needs the engine's audio player says when there is none: before the first
// song, and after a song that could not be opened.
AlertDialog {
    title: "Alert"
    message: "Player is not running."

    AlertAction { text: "OK"; role: "cancel" }
}
