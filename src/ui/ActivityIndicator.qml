import QtQuick

// The circular activity spinner: eight spokes, fading from the leading one, turning in steps.
Item {
    id: indicator

    property color color: "gray"
    property int step: 0

    implicitWidth: 20
    implicitHeight: 20

    Repeater {
        model: 8
        Rectangle {
            required property int index
            x: (indicator.width - width) / 2
            y: 0
            width: indicator.width * 0.11
            height: indicator.height * 0.3
            radius: width / 2
            color: indicator.color
            opacity: 1 - ((indicator.step - index + 8) % 8) * 0.11
            transform: Rotation {
                origin.x: width / 2
                origin.y: indicator.height / 2
                angle: index * 45
            }
        }
    }

    NumberAnimation on step {
        from: 0
        to: 8
        duration: 1000
        loops: Animation.Infinite
        running: indicator.visible
    }
}
