import QtQuick
import QtQuick.Layouts
import Tunevale.Platform.Ui
import Tunevale.Ui

// The row of every song list, cloud folder list and playlist list: framed artwork, title over
// subtitle, and at the trailing end the detail or, for the song that plays, a speaker.
RowLayout {
    id: row

    required property rowArtwork artwork
    required property string title
    required property string subtitle
    required property string detail
    required property bool isPlayingIndicatorVisible

    spacing: Theme.spacingMedium

    Item {
        objectName: "artworkFrame"
        Layout.preferredWidth: Theme.artworkSize
        Layout.preferredHeight: Theme.artworkSize
        Layout.alignment: Qt.AlignVCenter

        // A soft shadow, black at 0.1 fading over 4 points, 2 points down: rings of 1 point.
        Repeater {
            model: 4
            Rectangle {
                required property int index
                x: -index - 1
                y: 2 - index - 1
                width: Theme.artworkSize + 2 * (index + 1)
                height: Theme.artworkSize + 2 * (index + 1)
                radius: Theme.smallRadius + index + 1
                color: Qt.rgba(0, 0, 0, 0.025)
            }
        }

        RowArtworkView {
            objectName: "artwork"
            anchors.fill: parent
            artwork: row.artwork
            radius: Theme.smallRadius
        }

        Rectangle {
            anchors.fill: parent
            radius: Theme.smallRadius
            color: "transparent"
            border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.2)
            border.width: 1
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: 3

        Text {
            objectName: "title"
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            font: Fonts.custom("Montserrat-SemiBold", Theme.rowTitleSize)
            color: SystemColors.label
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Text {
            objectName: "subtitle"
            Layout.fillWidth: true
            text: row.subtitle
            textFormat: Text.PlainText
            font: Fonts.custom("Montserrat-Regular", Theme.captionSize)
            color: SystemColors.secondaryLabel
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    SystemImage {
        objectName: "playingIndicator"
        Layout.alignment: Qt.AlignVCenter
        visible: row.isPlayingIndicatorVisible
        name: "speaker.wave.2.fill"
        color: Theme.accent
        pointSize: 15
    }

    Text {
        objectName: "detail"
        Layout.alignment: Qt.AlignVCenter
        visible: !row.isPlayingIndicatorVisible
        text: row.detail
        textFormat: Text.PlainText
        font: Fonts.custom("Montserrat-Regular", Theme.captionSize)
        color: SystemColors.secondaryLabel
    }
}
