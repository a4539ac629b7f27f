import QtQuick
import QtTest
import Tunevale.Ui

// A row is a button with actions on either edge: a tap runs the row, a short drag reveals one
// edge's actions, a full swipe runs that edge's first one.
Item {
    id: root
    width: 390
    height: 200

    Component {
        id: rowComponent

        SwipeActionsRow {
            id: row
            width: 390
            property var log: []
            onClicked: log.push("row")
            trailingActions: [
                SwipeAction { text: "Delete"; symbol: "trash"; role: "destructive"; onTriggered: row.log.push("Delete") },
                SwipeAction { text: "Favorite"; symbol: "heart"; tint: "pink"; onTriggered: row.log.push("Favorite") }
            ]
            leadingActions: [
                SwipeAction { text: "Play"; symbol: "play.fill"; tint: "orange"; onTriggered: row.log.push("Play") }
            ]

            Item { implicitHeight: 50 }
        }
    }

    Component {
        id: trailingOnlyComponent

        SwipeActionsRow {
            id: row
            width: 390
            property var log: []
            trailingActions: [
                SwipeAction { text: "Delete"; onTriggered: row.log.push("Delete") }
            ]

            Item { implicitHeight: 50 }
        }
    }

    TestCase {
        name: "SwipeActionsRow"
        when: windowShown

        function test_tapRunsTheRow() {
            const row = createTemporaryObject(rowComponent, root)
            mouseClick(row)
            compare(row.log, ["row"])
        }

        function test_shortDragRevealsActionsAndTapRunsOne() {
            const row = createTemporaryObject(rowComponent, root)
            mouseDrag(row, 300, 30, -120, 0)
            tryCompare(row, "offset", -row.revealWidth)
            compare(row.log, [], "revealing runs nothing")
            const favorite = findChild(row, "swipeAction_Favorite")
            mouseClick(favorite)
            compare(row.log, ["Favorite"])
            tryCompare(row, "offset", 0)
        }

        function test_tapOnAnOpenRowClosesIt() {
            const row = createTemporaryObject(rowComponent, root)
            mouseDrag(row, 300, 30, -120, 0)
            tryCompare(row, "offset", -row.revealWidth)
            mouseClick(row, 20, 30)
            tryCompare(row, "offset", 0)
            compare(row.log, [])
        }

        // The buttons' widths catch up with a closing row late; a swipe just beside the room still
        // revealed takes the row all the same.
        function test_aSwipeWhileTheRowClosesTakesTheRow() {
            const row = createTemporaryObject(rowComponent, root)
            mouseDrag(row, 300, 30, -120, 0)
            tryCompare(row, "offset", -row.revealWidth)
            mouseClick(row, 20, 30)
            tryVerify(() => row.offset > -120)
            mouseDrag(row, row.width + row.offset - 10, 30, -300, 0)
            compare(row.log, ["Delete"])
        }

        function test_fullSwipeRunsTheFirstAction() {
            const row = createTemporaryObject(rowComponent, root)
            mouseDrag(row, 380, 30, -330, 0)
            compare(row.log, ["Delete"])
            tryCompare(row, "offset", 0)
        }

        function test_dragToTheTrailingSideRevealsTheLeadingActions() {
            const row = createTemporaryObject(rowComponent, root)
            mouseDrag(row, 40, 30, 50, 0)
            tryCompare(row, "offset", row.leadingRevealWidth)
            compare(row.log, [])
            mouseClick(findChild(row, "swipeAction_Play"))
            compare(row.log, ["Play"])
            tryCompare(row, "offset", 0)
        }

        function test_fullSwipeToTheTrailingSideRunsTheFirstLeadingAction() {
            const row = createTemporaryObject(rowComponent, root)
            mouseDrag(row, 10, 30, 330, 0)
            compare(row.log, ["Play"])
            tryCompare(row, "offset", 0)
        }

        function test_rowWithoutLeadingActionsDoesNotMoveToTheTrailingSide() {
            const row = createTemporaryObject(trailingOnlyComponent, root)
            mouseDrag(row, 10, 30, 330, 0)
            compare(row.log, [])
            compare(row.offset, 0)
        }
    }
}
