import QtQuick
import QtQuick.Templates as T
import Tunevale.Ui

// A button of the onboarding: its label on a capsule of the accent gradient casting a soft
// accent shadow `shadowOffset` below it. Pressed, it dims.
T.Button {
    id: button

    property real shadowOpacity
    property real shadowRadius
    property real shadowOffset

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: down ? 0.75 : 1
    focusPolicy: Qt.TabFocus

    FocusRing {
        radius: height / 2
    }

    background: Item {
        BlurredCapsule {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: button.shadowOffset
            capsuleWidth: parent.width
            capsuleHeight: parent.height
            blurRadius: button.shadowRadius
            color: Theme.accent
            opacity: button.shadowOpacity
        }

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            gradient: Theme.accentGradient
        }
    }
}
