import QtQuick
import QtQuick.Window
import Tunevale

// A list row that is a button and has trailing swipe actions. A drag to the leading side reveals
// the actions, the first at the trailing edge; a drag far enough (a full swipe) runs the first
// action when `allowsFullSwipe`. A tap on the row runs `clicked`, or closes the revealed actions.
// The row draws itself for a plain list (full width) or for an inset-grouped section (a card
// inset from the edges, rounded at the section's first and last rows); a navigation link's row
// shows the disclosure chevron.
Item {
    id: row

    default property Item contentItem
    property list<SwipeAction> trailingActions
    property bool allowsFullSwipe: true
    property bool insetGrouped
    property bool firstInSection: true
    property bool lastInSection: true
    property bool separatorVisible: true
    property bool disclosure
    property real separatorLeading: 16
    property real horizontalPadding: 16
    property real verticalPadding: 8

    property real offset: 0
    readonly property real actionWidth: 74
    readonly property real revealWidth: trailingActions.length * actionWidth
    readonly property real fullSwipeWidth: Math.max(revealWidth + 60, card.width * 0.6)
    readonly property bool fullSwipeArmed: allowsFullSwipe && -offset >= fullSwipeWidth
    readonly property bool pressed: area.pressed && !area.swiping

    signal clicked()

    function close() {
        offset = 0
    }

    function runAction(action) {
        close()
        action.triggered()
    }

    implicitWidth: 320
    implicitHeight: (contentItem ? contentItem.implicitHeight : 0) + 2 * verticalPadding

    onContentItemChanged: if (contentItem) contentItem.parent = holder

    Behavior on offset {
        enabled: !area.swiping
        NumberAnimation { id: settle; duration: 250; easing.type: Easing.OutCubic }
    }

    Item {
        id: card
        x: row.insetGrouped ? 16 : 0
        width: row.width - 2 * x
        height: row.height
        clip: true

        Rectangle {
            anchors.fill: parent
            radius: row.insetGrouped && (row.firstInSection || row.lastInSection) ? 10 : 0
            color: SystemColors.secondarySystemGroupedBackground

            Rectangle {
                visible: row.insetGrouped && !row.firstInSection
                width: parent.width
                height: 10
                color: parent.color
            }

            Rectangle {
                visible: row.insetGrouped && !row.lastInSection
                anchors.bottom: parent.bottom
                width: parent.width
                height: 10
                color: parent.color
            }
        }

        Rectangle {
            x: row.offset
            width: parent.width
            height: parent.height
            color: row.pressed ? Qt.rgba(0, 0, 0, 0.06) : "transparent"
        }

        Item {
            id: holder
            x: row.offset + row.horizontalPadding
            y: row.verticalPadding
            width: card.width - 2 * row.horizontalPadding - (row.disclosure ? chevron.width + 12 : 0)
            height: card.height - 2 * row.verticalPadding
        }

        SystemImage {
            id: chevron
            objectName: "disclosure"
            visible: row.disclosure
            x: row.offset + card.width - row.horizontalPadding - width
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.right"
            color: SystemColors.systemGray2
            pointSize: 14
        }

        Binding {
            target: row.contentItem
            property: "width"
            value: holder.width
        }

        Binding {
            target: row.contentItem
            property: "height"
            value: holder.height
        }

        Rectangle {
            x: row.separatorLeading + row.offset
            anchors.bottom: parent.bottom
            width: parent.width - row.separatorLeading
            height: 1 / Screen.devicePixelRatio
            visible: row.separatorVisible && !(row.insetGrouped && row.lastInSection)
            color: SystemColors.separator
        }

        MouseArea {
            id: area

            property real startX
            property real startOffset
            property bool swiping

            function rowX(mouse) {
                return mapToItem(row, mouse.x, 0).x
            }

            x: row.offset
            width: parent.width
            height: parent.height
            preventStealing: swiping
            onPressed: mouse => {
                // A row still settling is taken where it is.
                settle.stop()
                startX = rowX(mouse)
                startOffset = row.offset
                swiping = false
            }
            onPositionChanged: mouse => {
                const dx = rowX(mouse) - startX
                if (!swiping && row.trailingActions.length > 0 && Math.abs(dx) > 10)
                    swiping = true
                if (swiping)
                    row.offset = Math.max(-card.width, Math.min(0, startOffset + dx))
            }
            onReleased: {
                if (!swiping) {
                    if (row.offset < 0)
                        row.close()
                    else
                        row.clicked()
                    return
                }
                swiping = false
                if (row.fullSwipeArmed)
                    row.runAction(row.trailingActions[0])
                else
                    row.offset = -row.offset > row.revealWidth / 2 ? -row.revealWidth : 0
            }
            onCanceled: {
                swiping = false
                row.close()
            }
        }

        // The actions, the first at the trailing edge; on a full swipe the first takes all the room.
        // Their widths follow the offset with a delay: clipped to the revealed room, a button never
        // takes a press meant for the row beside it, as while the row settles.
        Row {
            anchors.right: parent.right
            height: parent.height
            width: -row.offset
            layoutDirection: Qt.RightToLeft
            visible: row.offset < 0
            clip: true

            Repeater {
                model: row.trailingActions

                Rectangle {
                    id: actionButton

                    required property var modelData
                    required property int index

                    objectName: "swipeAction_" + modelData.text
                    width: row.fullSwipeArmed ? (index === 0 ? -row.offset : 0)
                        : -row.offset * (row.revealWidth > 0 ? row.actionWidth / row.revealWidth : 0)
                    height: parent.height
                    color: modelData.tint
                    clip: true

                    Behavior on width {
                        enabled: !area.swiping || row.fullSwipeArmed
                        NumberAnimation { duration: 150 }
                    }

                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: actionButton.index === 0 && row.fullSwipeArmed ? parent.left : undefined
                        anchors.leftMargin: 16
                        anchors.horizontalCenter: actionButton.index === 0 && row.fullSwipeArmed ? undefined : parent.horizontalCenter
                        spacing: 4

                        SystemImage {
                            anchors.horizontalCenter: parent.horizontalCenter
                            visible: actionButton.modelData.symbol !== ""
                            name: actionButton.modelData.symbol
                            color: "white"
                            pointSize: 20
                        }

                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: actionButton.modelData.text
                            textFormat: Text.PlainText
                            font: Fonts.system(14, Font.Medium)
                            color: "white"
                        }
                    }

                    MouseArea {
                        anchors.fill: parent
                        onClicked: row.runAction(actionButton.modelData)
                    }
                }
            }
        }
    }
}
