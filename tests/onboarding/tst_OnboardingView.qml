import QtQuick
import QtTest
import Tunevale.Onboarding
import Tunevale.Platform.Core
import Tunevale.Platform.Ui
import Tunevale.Ui

// The onboarding as a first launch shows it, on animation time the tests move on themselves:
// its four pages, the indicator, Skip and Next, Get Started on the last page, swipes and the
// write of "hasSeenOnboarding" that ends it.
Item {
    id: root
    width: 390
    height: 844

    Component {
        id: onboardingComponent
        OnboardingView {
            width: 390
            height: 844
        }
    }

    BoolSetting {
        id: hasSeenOnboarding
        key: "hasSeenOnboarding"
    }

    TestCase {
        name: "OnboardingView"
        when: windowShown

        function init() {
            hasSeenOnboarding.value = false
        }

        function makeOnboarding() {
            const onboarding = createTemporaryObject(onboardingComponent, root)
            verify(onboarding)
            tryVerify(() => page(onboarding, 0) && page(onboarding, 0).isOnScreen)
            return onboarding
        }

        function page(onboarding, index) {
            return findChild(onboarding, "page" + index)
        }

        // Lets every running animation, the pager's included, run out.
        function settle() {
            animationClock.advanceBy(2000)
        }

        function swipe(onboarding, distance) {
            const pager = findChild(onboarding, "pager")
            const from = distance < 0 ? pager.width - 40 : 40
            mouseDrag(pager, from, pager.height / 2, distance, 0)
            settle()
        }

        // Four capsules, the current page's wide and in the accent, the others narrow and faint.
        function verifyIndicator(onboarding) {
            const capsules = Array.from(findChild(onboarding, "pageIndicator").children).filter(child => child.objectName === "capsule")
            compare(capsules.length, 4, "capsules")
            for (let i = 0; i < capsules.length; ++i) {
                const isCurrent = i === onboarding.currentPage
                fuzzyCompare(capsules[i].width, isCurrent ? 28 : 8, 0.01, "width of capsule " + i)
                compare(capsules[i].height, 8, "height of capsule " + i)
                verify(Qt.colorEqual(capsules[i].color, isCurrent ? Theme.accent : Qt.rgba(1, 1, 1, 0.25)),
                    "colour of capsule " + i + ": " + capsules[i].color)
            }
        }

        // The page shown, the one playing its entrance, the indicator and the buttons all follow
        // the current page.
        function verifyShowsPage(onboarding, index) {
            compare(onboarding.currentPage, index, "current page")
            const pager = findChild(onboarding, "pager")
            fuzzyCompare(pager.contentX, index * pager.width, 0.5, "pager position")
            for (let i = 0; i < 4; ++i)
                compare(page(onboarding, i).isActive, i === index, "page " + i + " current")
            verifyIndicator(onboarding)
            const skip = findChild(onboarding, "skipButton")
            const next = findChild(onboarding, "nextButton")
            const getStarted = findChild(onboarding, "getStartedButton")
            const last = index === 3
            compare(skip.visible && next.visible, !last, "Skip and Next shown")
            compare(getStarted.visible, last, "Get Started shown")
            if (last)
                compare(getStarted.parent.scale, 1, "Get Started at full size")
            else
                compare(skip.parent.opacity, 1, "Skip and Next fully shown")
        }

        function test_pagesAsListed_data() {
            return [
                { tag: "welcome", icon: "music.note", title: "Welcome to Tunevale",
                  subtitle: "Your complete offline music player.\nNo internet required \u2014 just pure music.",
                  accent: Theme.accent },
                { tag: "import", icon: "icloud.and.arrow.down.fill", title: "Import From Anywhere",
                  subtitle: "Bring your tracks via WiFi Transfer,\nDropbox, Google Drive or OneDrive.",
                  accent: Theme.accentLight },
                { tag: "library", icon: "list.star", title: "Organize Your Library",
                  subtitle: "Create playlists, mark favorites and\nsort your entire collection your way.",
                  accent: Theme.accent },
                { tag: "set", icon: "play.circle.fill", title: "You're All Set!",
                  subtitle: "Tap any song and lose yourself in music.\nYour stage is ready.",
                  accent: Theme.accentLight }
            ]
        }

        function test_pagesAsListed(data) {
            compare(OnboardingPage.all.length, 4)
            const index = test_pagesAsListed_data().findIndex(row => row.tag === data.tag)
            const listed = OnboardingPage.all[index]
            compare(listed.systemIcon, data.icon)
            compare(listed.title, data.title)
            compare(listed.subtitle, data.subtitle)
            verify(Qt.colorEqual(listed.accentColor, data.accent))
            verify(ImageAssets.symbolUrl(listed.systemIcon).toString() !== "")

            const onboarding = makeOnboarding()
            compare(findChild(page(onboarding, index), "title").text, data.title)
            // One text a paragraph.
            const subtitle = findChild(page(onboarding, index), "subtitle")
            const paragraphs = Array.from(subtitle.children).filter(child => child.text !== undefined)
            compare(paragraphs.map(paragraph => paragraph.text).join("\n"), data.subtitle)
        }

        function test_startsOnFirstPage() {
            const onboarding = makeOnboarding()
            settle()
            verifyShowsPage(onboarding, 0)
            compare(page(onboarding, 0).iconOpacity, 1, "the first page played its entrance")
        }

        function test_skipOnFirstPageFinishesAtOnce() {
            const onboarding = makeOnboarding()
            mouseClick(findChild(onboarding, "skipButton"))
            verify(hasSeenOnboarding.value, "stored before any animation ran")
            settle()
            compare(onboarding.currentPage, 0)
            for (let i = 1; i < 4; ++i)
                compare(page(onboarding, i).iconOpacity, 0, "page " + i + " never shown")
        }

        function test_nextWalksToGetStarted() {
            const onboarding = makeOnboarding()
            const pager = findChild(onboarding, "pager")
            for (let index = 1; index < 4; ++index) {
                mouseClick(findChild(onboarding, "nextButton"))
                compare(onboarding.currentPage, index, "current at once")
                animationClock.advanceBy(175)
                fuzzyCompare(pager.contentX, (index - 0.5) * pager.width, 2, "halfway through the 0.35 s ease-in-out")
                if (index === 3) {
                    const slot = findChild(onboarding, "getStartedButton").parent
                    verify(slot.scale > 0 && slot.scale < 1, "Get Started scales in: " + slot.scale)
                    verify(slot.opacity > 0 && slot.opacity < 1, "Get Started fades in: " + slot.opacity)
                }
                settle()
                verifyShowsPage(onboarding, index)
            }
            verify(!hasSeenOnboarding.value)
            mouseClick(findChild(onboarding, "getStartedButton"))
            verify(hasSeenOnboarding.value)
        }

        function test_nextNeverPassesLastPage() {
            const onboarding = makeOnboarding()
            onboarding.currentPage = 2
            settle()
            onboarding.advancePage()
            onboarding.advancePage()
            settle()
            verifyShowsPage(onboarding, 3)
        }

        function test_swipesChangePage() {
            const onboarding = makeOnboarding()
            swipe(onboarding, -300)
            verifyShowsPage(onboarding, 1)
            compare(page(onboarding, 0).iconOpacity, 0, "the page left is back at rest")
            compare(page(onboarding, 1).iconOpacity, 1, "the page reached played its entrance")

            onboarding.currentPage = 3
            settle()
            verifyShowsPage(onboarding, 3)
            swipe(onboarding, 300)
            verifyShowsPage(onboarding, 2)
        }
    }
}
