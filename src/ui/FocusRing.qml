import QtQuick

// The keyboard's focus on the control it lies in: a ring in the accent around the control while
// it has the focus, which only Tab gives the app's controls.
Rectangle {
    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -3
    radius: 8
    color: "transparent"
    border.width: 2
    border.color: Theme.accent
    visible: parent.activeFocus
    z: 1
}
