import QtQuick

// The filled button: white text on a capsule of the accent gradient.
CapsuleButton {
    id: button

    textColor: Theme.onFill
    topPadding: Theme.buttonVerticalPadding
    bottomPadding: Theme.buttonVerticalPadding
    pressedCapsuleOpacity: 0.75

    background: Rectangle {
        objectName: "capsule"
        radius: height / 2
        gradient: Theme.accentGradient
        opacity: button.capsuleOpacity
    }
}
