import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tunevale.Platform.Ui

// A centred alert over the whole window: title, message and its buttons. Two buttons sit side by
// side with the cancel button first when both titles fit; otherwise the buttons are stacked with
// the cancel button last. Without buttons it shows one "OK" that only
// closes it (the one-button information alert). It shows while `isPresented` is true and reports
// every closing, by a button or otherwise, through `dismissed`, after the button's action. A
// system alert stands above the app's screens rather than being presented from one of them.
Popup {
    id: alert

    property bool isPresented
    property bool isSystemAlert
    property string title
    property string message
    default property list<AlertAction> actions

    readonly property AlertAction okAction: AlertAction { text: "OK" }
    readonly property var shownActions: actions.length > 0 ? Array.from(actions) : [okAction]
    // Measured only while shown: the button font is then loaded only for an alert that appears.
    readonly property bool sideBySide: visible && shownActions.length === 2
        && shownActions.every(a => buttonFont.advanceWidth(a.text) <= width / 2 - 16)
    readonly property var orderedActions: sideBySide
        ? shownActions.filter(a => a.role === "cancel").concat(shownActions.filter(a => a.role !== "cancel"))
        : shownActions.filter(a => a.role !== "cancel").concat(shownActions.filter(a => a.role === "cancel"))

    signal dismissed()

    FontMetrics {
        id: buttonFont
        font: Fonts.system(17, Font.DemiBold)
    }

    function run(action) {
        action.triggered()
        close()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 270
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    onIsPresentedChanged: isPresented ? open() : close()
    Component.onCompleted: if (isPresented) open()
    onOpened: if (!isSystemAlert) PresentationStack.present(alert)
    onClosed: {
        if (!isSystemAlert)
            PresentationStack.dismiss(alert)
        dismissed()
    }

    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.2)
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
        NumberAnimation { property: "scale"; from: 1.15; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }

    background: Rectangle {
        radius: 14
        color: Qt.rgba(0.95, 0.95, 0.95, 1)
    }

    // Built while shown: the app holds many alerts, and most never appear.
    contentItem: Loader {
        active: alert.visible
        sourceComponent: alertContent
    }

    Component {
        id: alertContent

        ColumnLayout {
            spacing: 0

            ColumnLayout {
                Layout.fillWidth: true
                Layout.margins: 16
                Layout.topMargin: 19
                Layout.bottomMargin: 19
                spacing: 4

                Text {
                    objectName: "alertTitle"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: alert.title
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font: Fonts.system(17, Font.DemiBold)
                    color: SystemColors.label
                }

                Text {
                    objectName: "alertMessage"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: alert.message
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font: Fonts.system(13)
                    color: SystemColors.label
                }
            }

            GridLayout {
                Layout.fillWidth: true
                columns: alert.sideBySide ? 2 : 1
                rowSpacing: 0
                columnSpacing: 0

                Repeater {
                    model: alert.orderedActions

                    Item {
                        id: button
                        required property var modelData
                        required property int index

                        objectName: "alertButton_" + modelData.text
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: 44

                        Rectangle {
                            anchors.fill: parent
                            color: tap.pressed ? Qt.rgba(0, 0, 0, 0.08) : "transparent"
                        }

                        Rectangle {
                            width: parent.width
                            height: 1 / Screen.devicePixelRatio
                            color: SystemColors.separator
                        }

                        Rectangle {
                            visible: alert.sideBySide && button.index === 1
                            width: 1 / Screen.devicePixelRatio
                            height: parent.height
                            color: SystemColors.separator
                        }

                        Text {
                            anchors.centerIn: parent
                            width: parent.width - 16
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            text: button.modelData.text
                            textFormat: Text.PlainText
                            font: Fonts.system(17, button.modelData.role === "cancel" ? Font.DemiBold : Font.Normal)
                            color: button.modelData.role === "destructive" ? SystemColors.red : SystemColors.blue
                        }

                        MouseArea {
                            id: tap
                            anchors.fill: parent
                            onClicked: alert.run(button.modelData)
                        }
                    }
                }
            }
        }
    }
}
