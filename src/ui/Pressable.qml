import QtQuick

// A control that a click presses, or Return, Enter or Space once Tab has put the keyboard's focus
// on it; either way it reports `clicked`. `hitMargin` widens the area a click may land in.
Item {
    id: control

    property alias pressed: tap.pressed
    property real hitMargin
    property alias ringRadius: ring.radius

    signal clicked()

    activeFocusOnTab: true

    MouseArea {
        id: tap
        anchors.fill: parent
        anchors.margins: -control.hitMargin
        onClicked: control.clicked()
    }

    FocusRing {
        id: ring
    }
}
