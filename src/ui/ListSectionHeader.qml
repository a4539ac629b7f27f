import QtQuick
import Tunevale.Platform.Ui

// The header of a section of an inset-grouped list: its title in capitals, in the secondary
// colour, over the section's card.
Item {
    id: header

    property string text

    implicitWidth: 320
    implicitHeight: label.implicitHeight + 24

    Text {
        id: label
        x: 32
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 7
        width: parent.width - 64
        elide: Text.ElideRight
        text: header.text.toUpperCase()
        textFormat: Text.PlainText
        font: Fonts.system(13)
        color: SystemColors.secondaryLabel
    }
}
