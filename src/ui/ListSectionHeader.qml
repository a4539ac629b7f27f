import QtQuick
import Tunevale.Platform.Ui

// The header of a section of an inset-grouped list: its title in capitals, in the secondary
// colour, over the section's card.
Item {
    id: header

    property string text

    implicitWidth: 320
    implicitHeight: label.implicitHeight + Theme.spacingXXLarge

    Text {
        id: label
        x: 2 * Theme.pageMargin
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 7
        width: parent.width - 4 * Theme.pageMargin
        elide: Text.ElideRight
        text: header.text.toUpperCase()
        textFormat: Text.PlainText
        font: Fonts.system(Theme.footnoteSize)
        color: SystemColors.secondaryLabel
    }
}
