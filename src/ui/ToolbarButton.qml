import QtQuick
import Tunevale.Platform.Ui

// A button of a navigation bar: a text, or a system symbol, in `color`.
Pressable {
    id: button

    property string text
    property string symbol
    property color color: SystemColors.blue

    implicitWidth: (symbol !== "" ? image.implicitWidth : label.implicitWidth) + 8
    implicitHeight: Theme.tapTargetSize
    hitMargin: 4
    opacity: pressed ? 0.35 : 1

    Text {
        id: label
        anchors.centerIn: parent
        visible: button.symbol === ""
        text: button.text
        textFormat: Text.PlainText
        font: Fonts.system(Theme.bodySize)
        color: button.color
    }

    SystemImage {
        id: image
        anchors.centerIn: parent
        visible: button.symbol !== ""
        name: button.symbol
        color: button.color
        pointSize: Theme.iconSize
    }
}
