import QtQuick
import QtTest
import Tunevale.Onboarding

// The Wi-Fi help card and its help video, as the transfer screen presents them, on animation time
// that the tests move on while they wait.
Item {
    id: root
    width: 390
    height: 844

    Component {
        id: sheetComponent

        InfoSheet {
            property int dismissals: 0
            isPresented: true
            onDismissed: {
                ++dismissals
                isPresented = false
            }
        }
    }

    TestCase {
        name: "InfoSheet"
        when: windowShown

        property var sheet

        function init() {
            helpVideo.setReachable(true)
            helpVideo.setHelpVideoURL(helpVideo.pageAddress("help"))
            helpVideo.resetRequests()
            sheet = createTemporaryObject(sheetComponent, root)
            until(() => sheet.opened)
        }

        function until(condition, message) {
            tryVerify(() => {
                animationClock.advanceBy(50)
                return condition()
            }, 5000, message)
        }

        function find(name) {
            let found = null
            until(() => {
                found = findChild(root.Window.contentItem, name)
                return found !== null && found.visible && found.width > 0
            }, name)
            return found
        }

        // The video sheet, risen into place.
        function openVideo() {
            mouseClick(find("videoInstructionButton"))
            const video = find("VideoInstructionView")
            const videoSheet = findChild(root.Window.contentItem, "videoInstructionSheet")
            until(() => videoSheet.opened)
            return video
        }

        function test_aTapOnTheBackdropClosesTheCardATapOnTheCardDoesNot() {
            const card = find("infoCard")
            compare(findChild(card, "infoText").text, "Both Device should be on\nSame Network")
            mouseClick(card, 20, 20)
            mouseClick(findChild(card, "infoText"))
            // Long enough for any closing to have ended.
            animationClock.advanceBy(500)
            verify(sheet.visible && sheet.opened)
            compare(sheet.dismissals, 0)

            mouseClick(find("infoBackdrop"), 10, 10)
            until(() => !sheet.visible)
            compare(sheet.dismissals, 1)
        }

        function test_withoutAPageToShowTheVideoSheetSaysSoAndAsksForNothing_data() {
            return [
                { tag: "offline", reachable: false, address: "help" },
                { tag: "no address", reachable: true, address: "" },
                { tag: "not a URL", reachable: true, address: "not a url" },
                { tag: "no host", reachable: true, address: "http://" },
                { tag: "another scheme", reachable: true, address: "file:///etc/passwd" },
                { tag: "script", reachable: true, address: "javascript:alert(1)" },
                { tag: "a page the app does not ship", reachable: true, address: "qrc:/help/missing.html" },
            ]
        }

        function test_withoutAPageToShowTheVideoSheetSaysSoAndAsksForNothing(data) {
            helpVideo.setReachable(data.reachable)
            helpVideo.setHelpVideoURL(data.address === "help" ? helpVideo.pageAddress("help") : data.address)
            const video = openVideo()
            compare(video.title, "Video Instruction")
            verify(video.inlineTitle)
            compare(find("closeButton").text, "Close")
            compare(find("noNetworkText").text, "Please check network connection.")
            verify(find("goBackButton").visible)
            compare(find("goBackButton").text, "Go Back")
            // The web view would have been made with the screen; without one nothing is asked for.
            verify(!findChild(root.Window.contentItem, "webView"))
            compare(helpVideo.requests("help"), 0)
        }

        function test_theShippedPageShowsWithOrWithoutNetwork_data() {
            return [
                { tag: "online", reachable: true },
                { tag: "offline", reachable: false },
            ]
        }

        function test_theShippedPageShowsWithOrWithoutNetwork(data) {
            helpVideo.setReachable(data.reachable)
            helpVideo.setHelpVideoURL("qrc:/help/index.html")
            openVideo()
            const webView = find("webView")
            compare(String(webView.url), "qrc:/help/index.html")
            tryCompare(webView, "title", "WiFi Transfer", 20000)
            verify(!findChild(root.Window.contentItem, "noNetwork").visible)
        }

        // The page's first opening starts the web engine, which holds the window for a while: the
        // activity indicator shows from the tap, the page is made only once the sheet is in place,
        // and the indicator goes once the page has loaded.
        function test_theActivityIndicatorShowsFromTheTapUntilThePageHasLoaded() {
            helpVideo.setHelpVideoURL("qrc:/help/index.html")
            mouseClick(find("videoInstructionButton"))
            const indicator = find("pageActivity")
            const videoSheet = findChild(root.Window.contentItem, "videoInstructionSheet")
            verify(!videoSheet.opened)
            verify(!findChild(root.Window.contentItem, "webView"), "the page made before the sheet was in place")
            until(() => videoSheet.opened)
            verify(indicator.visible)
            const webView = find("webView")
            tryCompare(webView, "loading", false, 20000)
            compare(webView.title, "WiFi Transfer")
            verify(!indicator.visible)
        }

        // Each key on the page, from the top or the bottom of it: the page has the keyboard.
        function test_keysScrollThePage_data() {
            return [
                { tag: "Page Down", key: Qt.Key_PageDown, from: "top" },
                { tag: "End", key: Qt.Key_End, from: "top" },
                { tag: "Page Up", key: Qt.Key_PageUp, from: "bottom" },
                { tag: "Home", key: Qt.Key_Home, from: "bottom" },
            ]
        }

        function test_keysScrollThePage(data) {
            helpVideo.setHelpVideoURL("qrc:/help/index.html")
            openVideo()
            const webView = find("webView")
            tryCompare(webView, "loading", false, 20000)
            tryVerify(() => webView.contentsSize.height > webView.height, 20000)
            verify(webView.activeFocus, "the page does not have the keyboard")
            if (data.from === "bottom") {
                webView.runJavaScript("window.scrollTo(0, document.documentElement.scrollHeight)")
                tryVerify(() => webView.scrollPosition.y > 0, 20000)
            }
            const before = webView.scrollPosition.y
            keyClick(data.key)
            tryVerify(() => data.from === "top" ? webView.scrollPosition.y > before : webView.scrollPosition.y < before,
                20000, "the page did not scroll")
        }

        // With the keyboard in the page, Escape still closes the page's sheet, and only that.
        function test_escapeOnThePageClosesOnlyItsSheet() {
            helpVideo.setHelpVideoURL("qrc:/help/index.html")
            openVideo()
            const webView = find("webView")
            tryCompare(webView, "loading", false, 20000)
            verify(webView.activeFocus)
            keyClick(Qt.Key_Escape)
            const videoSheet = findChild(root.Window.contentItem, "videoInstructionSheet")
            until(() => !videoSheet.visible)
            verify(sheet.opened)
            compare(sheet.dismissals, 0)
        }

        // The mouse wheel scrolls the page: the card's sheet beneath does not keep it.
        function test_theWheelScrollsThePage() {
            helpVideo.setHelpVideoURL("qrc:/help/index.html")
            openVideo()
            const webView = find("webView")
            tryCompare(webView, "title", "WiFi Transfer", 20000)
            // The page scrolls once it has loaded and its laid-out content is taller than the view.
            tryCompare(webView, "loading", false, 20000)
            tryVerify(() => webView.contentsSize.height > webView.height, 20000)
            // One notch at a time, as a hand turns the wheel: the web engine latches events closer
            // together than half a second to the target of the gesture's first one.
            let lastNotch = 0
            tryVerify(() => {
                if (Date.now() - lastNotch > 1000) {
                    mouseWheel(webView, webView.width / 2, webView.height / 2, 0, -120)
                    lastNotch = Date.now()
                }
                return webView.scrollPosition.y > 0
            }, 20000)
        }

        function test_closeAndGoBackCloseOnlyTheVideoSheet_data() {
            return [
                { tag: "Close", button: "closeButton" },
                { tag: "Go Back", button: "goBackButton" },
            ]
        }

        function test_closeAndGoBackCloseOnlyTheVideoSheet(data) {
            helpVideo.setReachable(false)
            openVideo()
            const videoSheet = findChild(root.Window.contentItem, "videoInstructionSheet")
            mouseClick(find(data.button))
            until(() => !videoSheet.visible)
            verify(sheet.opened)
            compare(sheet.dismissals, 0)
            verify(find("infoCard").visible)
        }

        function test_aTapOnTheVideoSheetLeavesTheCardBeneathOpen() {
            helpVideo.setReachable(false)
            const video = openVideo()
            const bar = findChild(video.navigationStack, "navigationBar")
            mouseClick(bar, bar.width - 20, 22)
            mouseClick(video, 20, 20)
            mouseClick(video, 20, video.height - 20)
            animationClock.advanceBy(500)
            verify(findChild(root.Window.contentItem, "videoInstructionSheet").opened)
            compare(sheet.dismissals, 0)
        }

        function test_onlineThePageLoadsOnceAndAgainOnlyForAnotherAddress() {
            const video = openVideo()
            const webView = find("webView")
            compare(String(webView.url), helpVideo.pageAddress("help"))
            tryVerify(() => helpVideo.requests("help") === 1, 20000)
            tryCompare(webView, "loading", false, 20000)

            // Updates of the view, a resize and the same address given again, load nothing; the
            // load of another address that follows them shows that they had their turn.
            const window = root.Window.window
            window.width = 300
            webView.address = helpVideo.pageAddress("help")
            webView.address = helpVideo.pageAddress("other")
            tryVerify(() => helpVideo.requests("other") === 1, 20000)
            tryCompare(webView, "loading", false, 20000)
            compare(String(webView.url), helpVideo.pageAddress("other"))
            compare(helpVideo.requests("help"), 1)
            window.width = 390
        }
    }
}
