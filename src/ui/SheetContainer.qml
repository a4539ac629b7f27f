pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Tunevale.Platform.Ui

// A modal sheet that rises from the bottom over the whole window, leaving a strip of the screen
// beneath visible at the top. Its content is built anew from `sourceComponent` each time it opens,
// so every presentation starts from fresh state. It shows while `isPresented` is true; `dismiss()`
// closes it from inside, and every closing, by dragging it down too, is reported by `dismissed`.
Popup {
    id: sheet

    property bool isPresented
    property Component sourceComponent
    readonly property Item content: loader.item
    property real dragOffset: 0

    signal dismissed()

    function dismiss() {
        close()
    }

    // Presented on the next pass of the event loop, as sheets usually are: the values
    // that changed together with `isPresented` are all in place when the content is built.
    function presentIfStillAsked() {
        if (isPresented)
            open()
    }

    parent: Overlay.overlay
    x: 0
    y: 10 + dragOffset
    width: parent ? parent.width : 0
    height: parent ? parent.height - 10 : 0
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    onIsPresentedChanged: isPresented ? Qt.callLater(presentIfStillAsked) : close()
    Component.onCompleted: Qt.callLater(presentIfStillAsked)
    onOpened: PresentationStack.present(sheet)
    onClosed: {
        dragOffset = 0
        PresentationStack.dismiss(sheet)
        dismissed()
    }

    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.3 * Math.max(0, 1 - sheet.dragOffset / Math.max(1, sheet.height)))
    }

    enter: Transition {
        NumberAnimation { property: "y"; from: sheet.parent ? sheet.parent.height : 0; to: 10; duration: 350; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "y"; to: sheet.parent ? sheet.parent.height : 0; duration: 250; easing.type: Easing.InCubic }
    }

    background: Rectangle {
        color: SystemColors.systemBackground
        radius: Theme.controlRadius

        // Square bottom corners: only the top ones are rounded.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }
    }

    contentItem: Item {
        clip: true

        // The top strip drags the sheet down; far enough, it closes. It lies beneath the content,
        // so the buttons of the content's bar take their clicks and a drag from anywhere else on
        // the strip still reaches it.
        Item {
            width: parent.width
            height: 56

            DragHandler {
                id: drag
                target: null
                xAxis.enabled: false
                onTranslationChanged: sheet.dragOffset = Math.max(0, translation.y)
                onActiveChanged: {
                    if (active)
                        return
                    if (sheet.dragOffset > sheet.height / 4)
                        sheet.dismiss()
                    else
                        sheet.dragOffset = 0
                }
            }
        }

        Loader {
            id: loader
            anchors.fill: parent
            active: sheet.visible
            sourceComponent: sheet.sourceComponent
        }
    }
}
