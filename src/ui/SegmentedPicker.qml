pragma ComponentBehavior: Bound

import QtQuick
import Tunevale.Platform.Ui

// The platform's segmented picker: one segment per text of `model`, the chosen one raised on a
// thumb that slides to a new choice. It wears the look the tab frame gives every segmented control
// of the app: the thumb in the accent, the chosen title white and semibold, the others secondary,
// all at 12 points. `label` names the picker; the choice is shown from
// `currentIndex` and a tap on another segment is reported through `activated`.
Rectangle {
    id: picker

    property string label
    property var model: []
    property int currentIndex

    signal activated(int index)

    readonly property real segmentWidth: model.length > 0 ? width / model.length : width

    implicitWidth: 300
    implicitHeight: 32
    radius: 9
    color: SystemColors.tertiarySystemFill
    Accessible.name: label

    Rectangle {
        objectName: "thumb"
        visible: picker.currentIndex >= 0 && picker.currentIndex < picker.model.length
        x: picker.currentIndex * picker.segmentWidth + 2
        y: 2
        width: picker.segmentWidth - 4
        height: picker.height - 4
        radius: 7
        color: Theme.accent
        border.color: Theme.knobBorder
        border.width: 0.5

        Behavior on x {
            NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
        }

        // A soft shadow under the thumb.
        Rectangle {
            z: -1
            x: -1
            y: 1
            width: parent.width + 2
            height: parent.height + 2
            radius: parent.radius + 1
            color: Theme.softShadow
        }
    }

    Repeater {
        model: picker.model

        Pressable {
            id: segment

            required property string modelData
            required property int index

            objectName: "segment_" + modelData
            x: index * picker.segmentWidth
            width: picker.segmentWidth
            height: picker.height

            // Separators only between two segments that are not chosen.
            Rectangle {
                visible: segment.index > 0 && segment.index !== picker.currentIndex
                    && segment.index - 1 !== picker.currentIndex
                anchors.verticalCenter: parent.verticalCenter
                width: 1
                height: 12
                color: Qt.rgba(0.56, 0.56, 0.58, 0.3)
            }

            Text {
                anchors.centerIn: parent
                width: parent.width - 8
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: segment.modelData
                textFormat: Text.PlainText
                font: Fonts.system(Theme.captionSize, segment.index === picker.currentIndex ? Font.DemiBold : Font.Normal)
                color: segment.index === picker.currentIndex ? Theme.onFill : SystemColors.secondaryLabel
                opacity: segment.pressed && segment.index !== picker.currentIndex ? 0.4 : 1
            }

            onClicked: {
                if (segment.index !== picker.currentIndex)
                    picker.activated(segment.index)
            }
        }
    }
}
