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
        color: Theme.adInk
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
            radius: Theme.badgeRadius
            color: "white"

            Text {
                id: badge
                anchors.centerIn: parent
                text: "Test Ad"
                font.pixelSize: Theme.subheadlineSize
                font.bold: true
                color: Theme.adInk
            }
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: layer.ad ? "Placeholder " + layer.ad.formatName.toLowerCase() : ""
            font.pixelSize: Theme.adTitleSize
            color: Theme.onFill
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
            text: layer.ad ? layer.ad.adUnitID : ""
            font.pixelSize: Theme.captionSize
            color: "#9a9aa4"
        }
    }

    Pressable {
        objectName: "closeAdButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        width: Theme.tapTargetSize
        height: Theme.tapTargetSize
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
                    color: Theme.onFill
                    rotation: modelData
                }
            }
        }
    }
}
