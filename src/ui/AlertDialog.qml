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
// In a window too short for it the title and message scroll above the buttons.
//
// Keys: Return and Enter press the default button (the one button of the default role, else the
// only button, else the cancel button), or the button Tab has put the focus on; Escape presses the
// cancel button, or closes an alert that has none where its close policy lets Escape close it.
// An alert with neither a default nor a cancel button puts the focus on its first button as it
// opens, so that the keyboard answers it at once.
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
        && shownActions.every(a => buttonFont.advanceWidth(a.text) <= width / 2 - 2 * Theme.spacingSmall)
    readonly property var orderedActions: sideBySide
        ? shownActions.filter(a => a.role === "cancel").concat(shownActions.filter(a => a.role !== "cancel"))
        : shownActions.filter(a => a.role !== "cancel").concat(shownActions.filter(a => a.role === "cancel"))
    readonly property AlertAction cancelAction: shownActions.find(a => a.role === "cancel") ?? null
    readonly property AlertAction defaultAction: {
        const defaults = shownActions.filter(a => a.role === "default")
        return defaults.length === 1 ? defaults[0] : shownActions.length === 1 ? shownActions[0] : cancelAction
    }

    signal dismissed()

    FontMetrics {
        id: buttonFont
        font: Fonts.system(Theme.bodySize, Font.DemiBold)
    }

    function run(action) {
        action.triggered()
        close()
    }

    function cancel() {
        if (cancelAction)
            run(cancelAction)
        else if (closePolicy & Popup.CloseOnEscape)
            close()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 270
    height: parent ? Math.min(implicitHeight, parent.height - 2 * Theme.pageMargin) : implicitHeight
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
        radius: Theme.cardRadius
        color: Qt.rgba(0.95, 0.95, 0.95, 1)
    }

    // Built while shown: the app holds many alerts, and most never appear. It holds the focus
    // while no button has it, so that Return and Escape reach it.
    contentItem: Loader {
        active: alert.visible
        focus: true
        sourceComponent: alertContent
        Keys.onReturnPressed: if (alert.defaultAction) alert.run(alert.defaultAction)
        Keys.onEnterPressed: if (alert.defaultAction) alert.run(alert.defaultAction)
        Keys.onEscapePressed: alert.cancel()
        // The first control of the tab chain inside the alert is its first button.
        onLoaded: {
            if (!alert.defaultAction && !alert.cancelAction)
                (item as Item)?.nextItemInFocusChain(true)?.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    Component {
        id: alertContent

        ColumnLayout {
            spacing: 0

            Flickable {
                id: texts
                objectName: "alertTexts"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: contentHeight
                contentHeight: textColumn.implicitHeight + 38
                clip: true
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                ScrollIndicator.vertical: ScrollIndicator {}

                ColumnLayout {
                    id: textColumn
                    x: Theme.pageMargin
                    y: 19
                    width: texts.width - 2 * Theme.pageMargin
                    spacing: Theme.spacingTight

                    Text {
                        objectName: "alertTitle"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: alert.title
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font: Fonts.system(Theme.bodySize, Font.DemiBold)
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
                        font: Fonts.system(Theme.footnoteSize)
                        color: SystemColors.label
                    }
                }
            }

            GridLayout {
                Layout.fillWidth: true
                columns: alert.sideBySide ? 2 : 1
                rowSpacing: 0
                columnSpacing: 0

                Repeater {
                    model: alert.orderedActions

                    Pressable {
                        id: button
                        required property var modelData
                        required property int index

                        objectName: "alertButton_" + modelData.text
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: Theme.tapTargetSize
                        onClicked: alert.run(modelData)

                        Rectangle {
                            anchors.fill: parent
                            color: button.pressed ? Qt.rgba(0, 0, 0, 0.08) : "transparent"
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
                            width: parent.width - 2 * Theme.spacingSmall
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            text: button.modelData.text
                            textFormat: Text.PlainText
                            font: Fonts.system(Theme.bodySize, button.modelData.role === "cancel" ? Font.DemiBold : Font.Normal)
                            color: button.modelData.role === "destructive" ? SystemColors.red : SystemColors.blue
                        }
                    }
                }
            }
        }
    }
}
