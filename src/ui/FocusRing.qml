import QtQuick

// The keyboard's focus on the control it lies in: a ring in the accent around the control while
// it has the focus, which only Tab gives the app's controls. A white line inside the accent keeps
// the ring apart from a control, or its shadow, in the accent itself.
Rectangle {
    id: ring

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -4
    radius: Theme.smallRadius
    color: "transparent"
    border.width: 2
    border.color: Theme.accent
    visible: parent.activeFocus
    z: 1

    Rectangle {
        anchors.fill: parent
        anchors.margins: ring.border.width
        radius: Math.max(0, ring.radius - ring.border.width)
        color: "transparent"
        border.width: 2
        border.color: Theme.onFill
    }
}
