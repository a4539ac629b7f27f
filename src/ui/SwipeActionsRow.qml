pragma ComponentBehavior: Bound

import QtQuick
import Tunevale.Platform.Ui

// A list row that is a button and has swipe actions on either edge. A drag to the leading side
// reveals the trailing actions, the first at the trailing edge; a drag to the trailing side reveals
// the leading actions, the first at the leading edge. A drag far enough (a full swipe) runs the
// first action of that edge when `allowsFullSwipe`. A tap on the row runs `clicked`, or closes the
// revealed actions.
// The row draws itself for a plain list (full width) or for an inset-grouped section (a card
// inset from the edges, rounded at the section's first and last rows); a navigation link's row
// shows the disclosure chevron.
Item {
    id: row

    default property Item contentItem
    property list<SwipeAction> trailingActions
    property list<SwipeAction> leadingActions
    property bool allowsFullSwipe: true
    property bool insetGrouped
    property bool firstInSection: true
    property bool lastInSection: true
    property bool separatorVisible: true
    property bool disclosure
    property real separatorLeading: Theme.pageMargin
    property real horizontalPadding: Theme.pageMargin
    property real verticalPadding: Theme.spacingSmall

    // Negative while the trailing actions show, positive while the leading ones do.
    property real offset: 0
    readonly property real actionWidth: 74
    readonly property real revealWidth: trailingActions.length * actionWidth
    readonly property real leadingRevealWidth: leadingActions.length * actionWidth
    readonly property bool fullSwipeArmed: allowsFullSwipe
        && (offset < 0 ? -offset >= fullSwipeWidth(revealWidth) : offset > 0 && offset >= fullSwipeWidth(leadingRevealWidth))
    readonly property bool pressed: area.pressed && !area.swiping

    signal clicked()

    activeFocusOnTab: true
    // The row Tab puts the focus on scrolls into its list's view.
    onActiveFocusChanged: {
        if (activeFocus && ListView.view)
            ListView.view.positionViewAtIndex(ListView.view.indexAt(x + 1, y + 1), ListView.Contain)
    }

    FocusRing {
        anchors.margins: 1
    }

    function fullSwipeWidth(revealed) {
        return Math.max(revealed + 60, card.width * 0.6)
    }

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

    // One edge's actions, the first at that edge; on a full swipe the first takes all the room,
    // its label kept beside the row's content. Their widths follow the offset with a delay: clipped
    // to the revealed room, a button never takes a press meant for the row beside it, as while the
    // row settles.
    component ActionStrip: Row {
        id: strip

        required property var actions
        required property real revealed
        required property real revealWidth
        readonly property bool armed: row.fullSwipeArmed && revealed > 0
        readonly property bool trailing: layoutDirection === Qt.RightToLeft

        height: parent.height
        width: revealed
        visible: revealed > 0
        clip: true

        Repeater {
            model: strip.actions

            Rectangle {
                id: actionButton

                required property var modelData
                required property int index
                readonly property bool fills: strip.armed && index === 0

                objectName: "swipeAction_" + modelData.text
                width: strip.armed ? (index === 0 ? strip.revealed : 0)
                    : strip.revealed * (strip.revealWidth > 0 ? row.actionWidth / strip.revealWidth : 0)
                height: strip.height
                color: modelData.tint
                clip: true

                Behavior on width {
                    enabled: !area.swiping || strip.armed
                    NumberAnimation { duration: 150 }
                }

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: actionButton.fills && strip.trailing ? parent.left : undefined
                    anchors.right: actionButton.fills && !strip.trailing ? parent.right : undefined
                    anchors.leftMargin: Theme.pageMargin
                    anchors.rightMargin: Theme.pageMargin
                    anchors.horizontalCenter: actionButton.fills ? undefined : parent.horizontalCenter
                    spacing: Theme.spacingTight

                    SystemImage {
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: actionButton.modelData.symbol !== ""
                        name: actionButton.modelData.symbol
                        color: Theme.onFill
                        pointSize: Theme.smallIconSize
                    }

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: actionButton.modelData.text
                        textFormat: Text.PlainText
                        font: Fonts.system(Theme.rowTitleSize, Font.Medium)
                        color: Theme.onFill
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: row.runAction(actionButton.modelData)
                }
            }
        }
    }

    Behavior on offset {
        enabled: !area.swiping
        NumberAnimation { id: settle; duration: 250; easing.type: Easing.OutCubic }
    }

    Item {
        id: card
        x: row.insetGrouped ? Theme.pageMargin : 0
        width: row.width - 2 * x
        height: row.height
        clip: true

        Rectangle {
            anchors.fill: parent
            radius: row.insetGrouped && (row.firstInSection || row.lastInSection) ? Theme.controlRadius : 0
            color: SystemColors.secondarySystemGroupedBackground

            Rectangle {
                visible: row.insetGrouped && !row.firstInSection
                width: parent.width
                height: Theme.controlRadius
                color: parent.color
            }

            Rectangle {
                visible: row.insetGrouped && !row.lastInSection
                anchors.bottom: parent.bottom
                width: parent.width
                height: Theme.controlRadius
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
            width: card.width - 2 * row.horizontalPadding - (row.disclosure ? chevron.width + Theme.spacingMedium : 0)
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
                if (!swiping && row.trailingActions.length + row.leadingActions.length > 0 && Math.abs(dx) > 10)
                    swiping = true
                if (swiping) {
                    const least = row.trailingActions.length > 0 ? -card.width : 0
                    const most = row.leadingActions.length > 0 ? card.width : 0
                    row.offset = Math.max(least, Math.min(most, startOffset + dx))
                }
            }
            onReleased: {
                if (!swiping) {
                    if (row.offset !== 0)
                        row.close()
                    else
                        row.clicked()
                    return
                }
                swiping = false
                if (row.fullSwipeArmed)
                    row.runAction(row.offset < 0 ? row.trailingActions[0] : row.leadingActions[0])
                else if (row.offset < 0)
                    row.offset = -row.offset > row.revealWidth / 2 ? -row.revealWidth : 0
                else
                    row.offset = row.offset > row.leadingRevealWidth / 2 ? row.leadingRevealWidth : 0
            }
            onCanceled: {
                swiping = false
                row.close()
            }
        }

        ActionStrip {
            anchors.right: parent.right
            layoutDirection: Qt.RightToLeft
            actions: row.trailingActions
            revealed: Math.max(0, -row.offset)
            revealWidth: row.revealWidth
        }

        ActionStrip {
            anchors.left: parent.left
            actions: row.leadingActions
            revealed: Math.max(0, row.offset)
            revealWidth: row.leadingRevealWidth
        }
    }
}
