import QtQuick
import QtTest
import Tunevale

// A row is a button with trailing actions: a tap runs the row, a short drag reveals the actions,
// a full swipe runs the first one.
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
    }
}
