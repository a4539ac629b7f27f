import QtQuick
import QtQuick.Layouts
import QtTest
import Tunevale.Ads
import Tunevale.Platform.Ads

Item {
    id: root
    width: 390
    height: 300

    Component {
        id: screenComponent
        ColumnLayout {
            width: 390
            spacing: 0
            BannerAdContainer { adUnitID: AdUnitIDs.banner }
            Item { Layout.fillWidth: true; implicitHeight: 100 }
        }
    }

    TestCase {
        name: "BannerAdContainer"
        when: windowShown

        function init() {
            TestAdNetwork.script("fill")
        }

        function cleanup() {
            TestAdNetwork.script("fill")
        }

        function test_slotIsFiftyHighAcrossTheColumnWithTheBannerCentred() {
            const screen = createTemporaryObject(screenComponent, root)
            const slot = screen.children[0]
            const banner = findChild(slot, "bannerAdView")
            compare(slot.width, 390)
            compare(slot.height, 50)
            compare(slot.y, 0)
            compare(banner.width, 320)
            compare(banner.height, 50)
            compare(banner.x, (390 - 320) / 2)
            tryVerify(() => banner.isLoaded, 3000)
        }

        function test_oneRequestPerBannerMadeNoneOnRedraw() {
            const before = TestAdNetwork.requestCount(AdUnitIDs.banner)
            const screen = createTemporaryObject(screenComponent, root)
            const banner = findChild(screen.children[0], "bannerAdView")
            tryVerify(() => banner.isLoaded, 3000)
            screen.width = 360
            waitForRendering(screen)
            compare(TestAdNetwork.requestCount(AdUnitIDs.banner), before + 1)

            screen.destroy()
            const again = createTemporaryObject(screenComponent, root)
            tryVerify(() => findChild(again.children[0], "bannerAdView").isLoaded, 3000)
            compare(TestAdNetwork.requestCount(AdUnitIDs.banner), before + 2)
        }

        function test_slotStaysEmptyWhenNoAdComes() {
            verify(TestAdNetwork.script("fail,fill"))
            const screen = createTemporaryObject(screenComponent, root)
            const slot = screen.children[0]
            // A banner asked for later is answered later: once it shows its ad, the first banner
            // has had its answer.
            const later = createTemporaryObject(screenComponent, root)
            tryVerify(() => findChild(later.children[0], "bannerAdView").isLoaded, 3000)
            verify(!findChild(slot, "bannerAdView").isLoaded)
            compare(slot.height, 50)
            compare(screen.children[1].y, 50)
        }
    }
}
