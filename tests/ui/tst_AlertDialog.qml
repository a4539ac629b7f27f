import QtQuick
import QtTest
import Tunevale.Ui

// Alerts show their buttons in the platform's order and report every closing after the button's
// action; without buttons an alert has one "OK".
Item {
    id: root
    width: 390
    height: 844

    Component {
        id: confirmComponent

        AlertDialog {
            property var log: []
            title: "Delete!"
            message: "Do you want to delete a.mp3?"
            onDismissed: log.push("dismissed")

            AlertAction { text: "Yes"; role: "destructive"; onTriggered: log.push("Yes") }
            AlertAction { text: "No"; role: "cancel"; onTriggered: log.push("No") }
        }
    }

    Component {
        id: infoComponent

        AlertDialog {
            property int dismissals
            title: "Added"
            message: "a.mp3 added to Favorite list."
            onDismissed: ++dismissals
        }
    }

    Component {
        id: longTitlesComponent

        AlertDialog {
            title: "Allow tracking?"

            AlertAction { text: "Ask App Not to Track"; role: "cancel" }
            AlertAction { text: "Allow" }
        }
    }

    Component {
        id: darkGround

        Rectangle {
            anchors.fill: parent
            color: "black"
        }
    }

    TestCase {
        name: "AlertDialog"
        when: windowShown

        // Nothing behind the card shows through it.
        function test_theCardHidesWhatLiesBehindIt() {
            createTemporaryObject(darkGround, root)
            const alert = createTemporaryObject(infoComponent, root)
            alert.isPresented = true
            tryCompare(alert, "opened", true)
            const card = alert.background
            const spot = card.mapToItem(null, card.width / 2, 6)
            const image = grabImage(root.Window.contentItem)
            fuzzyCompare(image.red(spot.x, spot.y), Math.round(card.color.r * 255), 1)
            alert.isPresented = false
            tryCompare(alert, "visible", false)
        }

        function test_cancelComesFirstAndTheActionRunsBeforeTheDismissal() {
            const alert = createTemporaryObject(confirmComponent, root)
            alert.isPresented = true
            tryCompare(alert, "opened", true)
            const no = findChild(alert.contentItem, "alertButton_No")
            const yes = findChild(alert.contentItem, "alertButton_Yes")
            verify(no.x < yes.x, "cancel on the leading side")
            mouseClick(yes)
            tryCompare(alert, "visible", false)
            compare(alert.log, ["Yes", "dismissed"])
        }

        function test_escapeDismissesWithoutAction() {
            const alert = createTemporaryObject(confirmComponent, root)
            alert.isPresented = true
            tryCompare(alert, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(alert, "visible", false)
            compare(alert.log, ["dismissed"])
        }

        function test_twoButtonsThatDoNotFitSideBySideAreStackedWithCancelLast() {
            const alert = createTemporaryObject(longTitlesComponent, root)
            alert.isPresented = true
            tryCompare(alert, "opened", true)
            const cancel = findChild(alert.contentItem, "alertButton_Ask App Not to Track")
            const allow = findChild(alert.contentItem, "alertButton_Allow")
            compare(cancel.x, allow.x)
            verify(allow.y < cancel.y, "cancel at the bottom")
            compare(cancel.width, allow.width)
        }

        function test_anInformationAlertHasOneOK() {
            const alert = createTemporaryObject(infoComponent, root)
            alert.isPresented = true
            tryCompare(alert, "opened", true)
            compare(alert.orderedActions.length, 1)
            mouseClick(findChild(alert.contentItem, "alertButton_OK"))
            tryCompare(alert, "dismissals", 1)
        }
    }
}
