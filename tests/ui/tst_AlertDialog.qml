import QtQuick
import QtQuick.Controls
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
            property var log: []
            title: "Added"
            message: "a.mp3 added to Favorite list."
            onDismissed: {
                ++dismissals
                log.push("dismissed")
            }
        }
    }

    Component {
        id: permissionComponent

        AlertDialog {
            property var log: []
            title: "Access your music library?"
            onDismissed: log.push("dismissed")

            AlertAction { text: "Don’t Allow"; role: "cancel"; onTriggered: log.push(text) }
            AlertAction { text: "OK"; onTriggered: log.push(text) }
        }
    }

    Component {
        id: systemPromptComponent

        AlertDialog {
            property var log: []
            isSystemAlert: true
            closePolicy: Popup.NoAutoClose
            title: "Allow tracking?"
            onDismissed: log.push("dismissed")

            AlertAction { text: "Ask App Not to Track"; onTriggered: log.push(text) }
            AlertAction { text: "Allow"; onTriggered: log.push(text) }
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

        // Return presses the default button: the one button of the default role, else the only
        // button, else the cancel button; Escape presses the cancel button, or closes an alert
        // without one where its close policy lets it. A system prompt with two answers and no
        // cancel waits for an answer.
        function test_keys_data() {
            return [
                { tag: "Return on a question", alert: confirmComponent, key: Qt.Key_Return, log: ["No", "dismissed"] },
                { tag: "Enter on a question", alert: confirmComponent, key: Qt.Key_Enter, log: ["No", "dismissed"] },
                { tag: "Escape on a question", alert: confirmComponent, key: Qt.Key_Escape, log: ["No", "dismissed"] },
                { tag: "Return on a permission", alert: permissionComponent, key: Qt.Key_Return, log: ["OK", "dismissed"] },
                { tag: "Escape on a permission", alert: permissionComponent, key: Qt.Key_Escape, log: ["Don’t Allow", "dismissed"] },
                { tag: "Return on an information", alert: infoComponent, key: Qt.Key_Return, log: ["dismissed"] },
                { tag: "Escape on an information", alert: infoComponent, key: Qt.Key_Escape, log: ["dismissed"] },
                { tag: "Return on a system prompt", alert: systemPromptComponent, key: Qt.Key_Return, log: [] },
                { tag: "Escape on a system prompt", alert: systemPromptComponent, key: Qt.Key_Escape, log: [] },
            ]
        }

        function test_keys(data) {
            const alert = createTemporaryObject(data.alert, root)
            alert.isPresented = true
            tryCompare(alert, "opened", true)
            keyClick(data.key)
            if (data.log.length > 0)
                tryCompare(alert, "visible", false)
            else
                wait(50)
            compare(alert.log, data.log)
            compare(alert.visible, data.log.length === 0)
        }

        // In a window too short for the alert, the title and message scroll above the buttons,
        // which stay inside the window.
        function test_aShortWindowScrollsTheTextsAboveTheButtons() {
            const window = root.Window.window
            const height = window.height
            window.height = 240
            const alert = createTemporaryObject(longTitlesComponent, root, {
                message: "A message long enough to need more lines than a short window has room for. ".repeat(4)
            })
            alert.isPresented = true
            tryCompare(alert, "opened", true)
            const texts = findChild(alert.contentItem, "alertTexts")
            verify(texts.height < texts.contentHeight, "the texts scroll")
            let above = texts.mapToItem(null, 0, texts.height).y
            for (const name of ["alertButton_Allow", "alertButton_Ask App Not to Track"]) {
                const button = findChild(alert.contentItem, name)
                const top = button.mapToItem(null, 0, 0).y
                verify(top >= above - 0.5, name + " below what lies above it")
                above = top + button.height
            }
            verify(above <= window.height, "the last button inside the window")
            window.height = height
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
