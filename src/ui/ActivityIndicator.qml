pragma ComponentBehavior: Bound

import QtQuick

// The circular activity spinner: eight spokes fading behind the leading one, which moves on
// round the circle once a second.
Item {
    id: indicator

    property color color: "gray"
    property int leading

    implicitWidth: 20
    implicitHeight: 20

    Repeater {
        model: 8
        Rectangle {
            id: spoke
            required property int index
            x: (indicator.width - width) / 2
            width: indicator.width * 0.11
            height: indicator.height * 0.3
            radius: width / 2
            color: indicator.color
            opacity: 1 - ((indicator.leading - index + 8) % 8) * 0.11
            transform: Rotation {
                origin.x: spoke.width / 2
                origin.y: indicator.height / 2
                angle: spoke.index * 45
            }
        }
    }

    NumberAnimation on leading {
        from: 0
        to: 8
        duration: 1000
        loops: Animation.Infinite
        running: indicator.visible
    }
}
