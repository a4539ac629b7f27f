import QtQuick
import Tunevale.Platform.Ui

// Dims the whole screen and shows a spinner over one line of text while a long step runs. The
// screen beneath takes no input meanwhile.
Item {
    id: overlay

    required property string text

    anchors.fill: parent

    Rectangle {
        objectName: "backdrop"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        objectName: "card"
        anchors.centerIn: parent
        width: card.implicitWidth + 48
        height: card.implicitHeight + 48
        radius: 12
        color: Qt.rgba(0, 0, 0, 0.75)

        Column {
            id: card
            anchors.centerIn: parent
            spacing: Theme.spacingMedium

            ActivityIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                color: Theme.onFill
            }

            Text {
                objectName: "text"
                anchors.horizontalCenter: parent.horizontalCenter
                text: overlay.text
                font: Fonts.footnote
                color: Theme.onFill
            }
        }
    }
}
