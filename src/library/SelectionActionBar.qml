import QtQuick
import QtQuick.Layouts
import Tunevale.Platform.Ui
import Tunevale.Ui

// The bar of the selection mode: how many songs are selected, and the three actions on them.
// Its actions stay clear of `bottomOverlap`, what reaches up over its bottom edge: the frame's
// player button stands raised over the bar when the bar shows again after a tab switch.
Rectangle {
    id: bar

    required property int count
    property real bottomOverlap

    signal playlistClicked()
    signal favoriteClicked()
    signal deleteClicked()

    component BarButton: Pressable {
        id: button

        required property string symbol
        required property string title
        required property color tint

        objectName: "barButton_" + title
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: label.implicitHeight
        opacity: pressed ? 0.35 : 1

        Column {
            id: label
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacingTight

            SystemImage {
                anchors.horizontalCenter: parent.horizontalCenter
                name: button.symbol
                color: button.tint
                pointSize: Theme.iconSize
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: button.title
                textFormat: Text.PlainText
                font: Fonts.custom("Montserrat-Regular", Theme.caption2Size)
                color: button.tint
            }
        }
    }

    implicitWidth: 390
    implicitHeight: column.implicitHeight
    color: Qt.rgba(0.97, 0.97, 0.97, 1)

    Rectangle {
        width: parent.width
        height: 1 / Screen.devicePixelRatio
        color: SystemColors.separator
    }

    MouseArea {
        anchors.fill: parent
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        Text {
            objectName: "selectedCount"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.spacingSmall
            text: bar.count + " selected"
            textFormat: Text.PlainText
            font: Fonts.custom("Montserrat-Regular", Theme.caption2Size)
            color: SystemColors.secondaryLabel
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            Layout.bottomMargin: Math.max(10, bar.bottomOverlap + 3)
            spacing: 0

            BarButton {
                symbol: "text.badge.plus"
                title: "Playlist"
                tint: Theme.accent
                onClicked: bar.playlistClicked()
            }

            BarButton {
                symbol: "heart.fill"
                title: "Favorite"
                tint: Theme.accent
                onClicked: bar.favoriteClicked()
            }

            BarButton {
                symbol: "trash"
                title: "Delete"
                tint: SystemColors.red
                onClicked: bar.deleteClicked()
            }
        }
    }
}
