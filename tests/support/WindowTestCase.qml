import QtQuick
import QtTest

// A test case that clicks where the user would: on the window, at the spot where an item is
// drawn once it has come to rest, so that whatever lies on top there takes the click.
TestCase {
    when: windowShown

    // The centre of `target` in its window, once it stands still inside the window.
    function drawnCentre(target) {
        const window = target.Window.contentItem
        let last = null
        tryVerify(() => {
            const centre = target.mapToItem(window, target.width / 2, target.height / 2)
            const still = last !== null && centre.x === last.x && centre.y === last.y
            last = centre
            return still && centre.x >= 0 && centre.y >= 0 && centre.x < window.width && centre.y < window.height
        }, 3000, "drawn at rest inside the window")
        return last
    }

    // Waits for a frame drawn from now on, with everything laid out as it stands. A window with
    // nothing new to draw draws no frame, and waitForRendering alone would wait out its timeout.
    function waitForFrame(item) {
        item.Window.window.update()
        verify(waitForRendering(item), "a frame drawn")
    }

    function clickDrawn(target) {
        const centre = drawnCentre(target)
        mouseClick(target.Window.contentItem, centre.x, centre.y)
    }

    // Whether `target`'s centre lies inside `area`'s rectangle as drawn, for a row in a list
    // that clips it.
    function drawnInside(target, area) {
        const centre = target.mapToItem(area, target.width / 2, target.height / 2)
        return centre.x >= 0 && centre.y >= 0 && centre.x < area.width && centre.y < area.height
    }
}
