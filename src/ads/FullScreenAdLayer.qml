import QtQuick
import Tunevale.Platform.Ads
import Tunevale.Ui

// Draws the full-screen ad being presented over everything else: the test ad network's labelled
// placeholder creative with a close button. The app beneath takes no input meanwhile.
Item {
    id: layer

    readonly property FullScreenAd ad: FullScreenAdPresenter.presentedAd

    visible: ad !== null

    Rectangle {
        anchors.fill: parent
        color: "#16161c"
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 64
        spacing: 14

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: badge.implicitWidth + 24
            height: badge.implicitHeight + 10
            radius: 6
            color: "white"

            Text {
                id: badge
                anchors.centerIn: parent
                text: "Test Ad"
                font.pixelSize: 15
                font.bold: true
                color: "#16161c"
            }
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: layer.ad ? "Placeholder " + layer.ad.formatName.toLowerCase() : ""
            font.pixelSize: 22
            color: "white"
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
            text: layer.ad ? layer.ad.adUnitID : ""
            font.pixelSize: 12
            color: "#9a9aa4"
        }
    }

    Pressable {
        objectName: "closeAdButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        width: 44
        height: 44
        ringRadius: 18
        onClicked: FullScreenAdPresenter.dismiss()

        Rectangle {
            anchors.centerIn: parent
            width: 30
            height: 30
            radius: 15
            color: "#3a3a44"

            Repeater {
                model: [45, -45]
                Rectangle {
                    required property real modelData
                    anchors.centerIn: parent
                    width: 14
                    height: 2
                    radius: 1
                    color: "white"
                    rotation: modelData
                }
            }
        }
    }
}
