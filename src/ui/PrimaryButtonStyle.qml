import QtQuick

// The filled button: white text on a capsule of the accent gradient.
CapsuleButton {
    id: button

    textColor: "white"
    topPadding: 14
    bottomPadding: 14
    pressedCapsuleOpacity: 0.75

    background: Rectangle {
        objectName: "capsule"
        radius: height / 2
        gradient: Theme.accentGradient
        opacity: button.capsuleOpacity
    }
}
