import QtQuick
import QtQuick.Templates as T
import Tunevale.Platform.Ui

// A labelled switch: the label at the leading edge, the switch at the trailing edge, filled with
// `tint` while on. It shows `checked` as its owner sets it and only reports a tap through
// `clicked`, so the owner's state alone decides the position. Disabled, it is dimmed and takes no
// tap.
T.AbstractButton {
    id: control

    property color tint: Theme.accent

    checkable: false
    focusPolicy: Qt.TabFocus
    implicitWidth: label.implicitWidth + Theme.spacingMedium + track.width
    implicitHeight: Math.max(label.implicitHeight, track.height)
    opacity: enabled ? 1 : 0.5
    Accessible.role: Accessible.CheckBox
    Accessible.checked: checked

    FocusRing {}

    contentItem: Item {
        Text {
            id: label
            anchors.left: parent.left
            anchors.right: track.left
            anchors.rightMargin: Theme.spacingMedium
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: SystemColors.label
        }

        Rectangle {
            id: track
            objectName: "switchTrack"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 51
            height: 31
            radius: height / 2
            color: control.checked ? control.tint : SystemColors.tertiarySystemFill

            Behavior on color {
                ColorAnimation { duration: 200 }
            }

            Rectangle {
                x: control.checked ? parent.width - width - 2 : 2
                anchors.verticalCenter: parent.verticalCenter
                width: 27
                height: 27
                radius: height / 2
                color: Theme.knob
                border.width: 0.5
                border.color: Theme.knobBorder

                Behavior on x {
                    NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
                }
            }
        }
    }
}
