import QtQuick
import QtTest
import "../support"

// A test of a tab's screens: shows a tab component in `root` and finds what the user would click,
// in the tab or in what it presents over the window.
WindowTestCase {
    id: test

    required property Item root
    property Component tabComponent
    property var tab
    property var screen

    function show() {
        tab = createTemporaryObject(tabComponent, root)
        screen = tab.rootPage
        tryVerify(() => screen.shown)
        waitForFrame(tab)
        return screen
    }

    // A list makes the rows of a change when it lays itself out for its next frame: a row is
    // waited for.
    function item(name, parent) {
        let found = null
        tryVerify(() => (found = findChild(parent || tab, name)) !== null, 3000, name)
        return found
    }

    // Presented screens live outside the tab: they are looked up from the window's content, and
    // taken once visible and laid out.
    function tryFind(name, parent) {
        let found = null
        tryVerify(() => {
            found = findChild(parent || root.Window.contentItem, name)
            return found !== null && found.visible && found.width > 0 && found.height > 0
        }, 3000, name)
        for (let above = found; above; above = above.parent) {
            if (isPolishScheduled(above))
                waitForItemPolished(above)
        }
        return found
    }

    function alertButton(alertName, text, parent) {
        const alert = item(alertName, parent || screen)
        tryCompare(alert, "opened", true)
        return item("alertButton_" + text, alert.contentItem)
    }

    function typeText(text) {
        for (const c of text)
            keyClick(c)
    }

    // A full trailing swipe on a row, starting inside an inset-grouped row's card too.
    function fullSwipe(row) {
        mouseDrag(row, row.width - 30, row.height / 2, -(row.width - 50), 0)
    }
}
