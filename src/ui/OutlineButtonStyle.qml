import QtQuick

// The outlined button: accent text in a capsule stroked in the accent.
CapsuleButton {
    id: button

    textColor: Theme.accent
    topPadding: 13
    bottomPadding: 13
    pressedCapsuleOpacity: 0.5

    // A rounded rectangle is smoothed by every renderer, where a path stroke is jagged without
    // multisampling.
    background: Rectangle {
        objectName: "capsule"
        radius: height / 2
        color: "transparent"
        border.color: Theme.accent
        border.width: 1.5
        antialiasing: true
        opacity: button.capsuleOpacity
    }
}
