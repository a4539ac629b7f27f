import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tunevale.Onboarding
import Tunevale.Platform.Ui
import Tunevale.Ui

// The Wi-Fi transfer's help card over a dimmed backdrop: both devices must be on the same
// network, and the help video. A tap on the backdrop closes it, a tap on the card does not. Its
// content is made afresh for each presentation; it shows while `isPresented`, and every closing is
// reported by `dismissed`.
Popup {
    id: sheet

    property bool isPresented
    // While the help video's sheet shows over the card. Qt's overlay keeps wheel events from the
    // items of a popup that a modal one precedes, and it puts this sheet first: modal meanwhile, it
    // would keep the wheel from the page. The video sheet, modal itself, still holds every other
    // input.
    property bool showsVideoInstruction

    signal dismissed()

    function dismiss() {
        close()
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: !showsVideoInstruction
    dim: false
    focus: true
    closePolicy: Popup.CloseOnEscape
    onIsPresentedChanged: isPresented ? open() : close()
    Component.onCompleted: if (isPresented) open()
    onOpened: PresentationStack.present(sheet)
    onClosed: {
        showsVideoInstruction = false
        PresentationStack.dismiss(sheet)
        dismissed()
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: 150 }
    }

    background: null

    contentItem: Loader {
        active: sheet.visible

        sourceComponent: Item {
            id: content

            // The sheet that shows this content, whose state outlives it.
            readonly property InfoSheet owner: sheet

            // An item, not a handler, so that the video sheet over it keeps its taps.
            MouseArea {
                objectName: "infoBackdrop"
                anchors.fill: parent
                onClicked: content.owner.dismiss()

                Rectangle {
                    anchors.fill: parent
                    color: Qt.rgba(0, 0, 0, 0.7)
                }
            }

            Rectangle {
                objectName: "infoCard"
                anchors.centerIn: parent
                width: 300
                height: card.implicitHeight + 2 * Theme.spacingXXLarge
                radius: Theme.controlRadius
                color: SystemColors.systemBackground

                // Taps on the card stay on the card.
                MouseArea {
                    anchors.fill: parent
                }

                ColumnLayout {
                    id: card
                    anchors.fill: parent
                    anchors.margins: Theme.spacingXXLarge
                    spacing: Theme.spacingXLarge

                    Text {
                        objectName: "infoText"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "Both Device should be on\nSame Network"
                        textFormat: Text.PlainText
                        font: Fonts.custom("Montserrat-Medium", Theme.bodySize)
                        color: Theme.accent
                    }

                    PrimaryButtonStyle {
                        objectName: "videoInstructionButton"
                        text: "Video Instruction"
                        onClicked: content.owner.showsVideoInstruction = true
                    }
                }
            }

            SheetContainer {
                id: videoSheet
                objectName: "videoInstructionSheet"
                isPresented: content.owner.showsVideoInstruction
                onDismissed: content.owner.showsVideoInstruction = false
                onOpened: (videoSheet.content as VideoInstructionView).inPlace = true

                sourceComponent: VideoInstructionView {
                    networkAvailable: HelpVideo.isNetworkReachable()
                    inPlace: false
                    onDismiss: videoSheet.dismiss()
                }
            }
        }
    }
}
