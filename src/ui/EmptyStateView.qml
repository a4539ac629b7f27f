import QtQuick
import Tunevale.Platform.Ui

// What a list screen shows in place of an empty list: its text, centred between flexible space,
// across the full width, in the secondary colour.
Item {
    id: view

    property string text

    Text {
        objectName: "emptyText"
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.pageMargin
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: view.text
        textFormat: Text.PlainText
        font: Fonts.system(Theme.bodySize)
        color: SystemColors.secondaryLabel
    }
}
