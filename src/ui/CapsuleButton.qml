import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tunevale.Platform.Ui

// What the two button styles share: the label (text, and the symbol named by icon.name) centred
// across the full width offered, over the style's capsule; pressed, the capsule alone dims to
// `pressedCapsuleOpacity` and the whole button shrinks to 0.97, both easing out over 0.12 s.
T.Button {
    id: button

    property color textColor
    property real pressedCapsuleOpacity
    property real capsuleOpacity: down ? pressedCapsuleOpacity : 1

    Layout.fillWidth: true
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    font: Fonts.custom("Montserrat-SemiBold", Theme.subheadlineSize)
    scale: down ? 0.97 : 1
    focusPolicy: Qt.TabFocus

    Behavior on scale {
        NumberAnimation { duration: 120; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
    }
    Behavior on capsuleOpacity {
        NumberAnimation { duration: 120; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
    }

    FocusRing {
        radius: height / 2
    }

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight

        Row {
            id: label
            anchors.centerIn: parent
            spacing: Theme.spacingSmall

            SystemImage {
                anchors.verticalCenter: parent.verticalCenter
                visible: button.icon.name !== ""
                name: button.icon.name
                color: button.textColor
                pointSize: button.font.pixelSize
            }

            Text {
                objectName: "label"
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font: button.font
                color: button.textColor
            }
        }
    }
}
