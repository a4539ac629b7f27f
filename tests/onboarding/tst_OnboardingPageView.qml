import QtQuick
import QtTest
import Tunevale.Onboarding

// One onboarding page on animation time the tests move on themselves: at rest until it is
// current, its entrance along the page timeline, back to rest the moment it stops being current
// and the whole entrance again when it comes back.
Item {
    id: root
    width: 390
    height: 700

    Component {
        id: pageComponent
        OnboardingPageView {
            width: 390
            height: 700
            page: OnboardingPage.all[0]
            isActive: false
        }
    }

    TestCase {
        name: "OnboardingPageView"
        when: windowShown

        readonly property var restValues: ({
            iconScale: 0.4, iconOpacity: 0, iconRotation: -20, titleOffset: 36, titleOpacity: 0,
            subtitleOffset: 24, subtitleOpacity: 0
        })
        readonly property var shownValues: ({
            iconScale: 1, iconOpacity: 1, iconRotation: 0, titleOffset: 0, titleOpacity: 1,
            subtitleOffset: 0, subtitleOpacity: 1
        })

        // A page as the pager builds it; a current one plays its entrance once it is on screen.
        function makePage(active) {
            const page = createTemporaryObject(pageComponent, root, { isActive: active })
            verify(page)
            compareStates(page, restValues, 0, "when built")
            compareParticles(page, 0, 0, 0, "when built")
            tryCompare(page, "isOnScreen", true)
            return page
        }

        function particle(page, index) {
            return findChild(page, "particle" + index)
        }

        function ring(page, index) {
            return findChild(page, "ring" + index)
        }

        function compareStates(page, values, tolerance, when) {
            for (const state in values)
                fuzzyCompare(page[state], values[state], tolerance, when + ": " + state)
        }

        function compareParticles(page, scale, opacity, tolerance, when) {
            for (let i = 0; i < 8; ++i) {
                fuzzyCompare(particle(page, i).particleScale, scale, tolerance, when + ": scale of particle " + i)
                fuzzyCompare(particle(page, i).particleOpacity, opacity, tolerance, when + ": opacity of particle " + i)
            }
        }

        function verifyBetween(value, low, high, what) {
            verify(value > low && value < high, what + " is " + value + ", not between " + low + " and " + high)
        }

        // Every state of `page` as a list, to compare two pages with.
        function snapshot(page) {
            const values = [page.ringScale]
            for (const state in restValues)
                values.push(page[state])
            for (let i = 0; i < 8; ++i)
                values.push(particle(page, i).particleScale, particle(page, i).particleOpacity)
            for (let i = 0; i < 3; ++i)
                values.push(ring(page, i).scale)
            return values
        }

        function test_restsUntilCurrent() {
            const page = makePage(false)
            animationClock.advanceBy(2000)
            compareStates(page, restValues, 0, "at rest")
            compareParticles(page, 0, 0, 0, "at rest")
            for (let i = 0; i < 3; ++i)
                compare(ring(page, i).scale, 0.5, "ring " + i + " at half size")
        }

        function test_entranceTimeline() {
            const page = makePage(true)
            animationClock.advanceBy(280)
            verifyBetween(page.iconScale, 0.4, 1, "the icon's scale after 0.28 s")
            verifyBetween(page.iconRotation, -20, 0, "the icon's rotation after 0.28 s")
            compareStates(page, { titleOffset: 36, titleOpacity: 0, subtitleOffset: 24 }, 0, "before the title's 0.3 s")
            verifyBetween(particle(page, 0).particleScale, 0, 1, "particle 0, out since 0.25 s,")
            compare(particle(page, 1).particleScale, 0, "particle 1 waits for 0.29 s")
            verifyBetween(ring(page, 0).scale, 0.5, 1, "ring 0, growing from the start,")
            verify(ring(page, 2).scale - 0.5 < ring(page, 0).scale - 0.5, "ring 2 starts 0.16 s after ring 0")

            animationClock.advanceBy(220)
            verify(page.iconScale > 1, "the icon's spring overshoots at 0.5 s: " + page.iconScale)
            verifyBetween(page.titleOffset, 0, 36, "the title's offset at 0.5 s")
            verifyBetween(page.subtitleOpacity, 0, page.titleOpacity, "the subtitle, 0.12 s behind the title,")
            compare(particle(page, 7).particleScale, 0, "particle 7 waits for 0.53 s")

            animationClock.advanceBy(300)
            verifyBetween(particle(page, 0).particleOpacity, 0, 0.9, "particle 0, fading since 0.65 s,")
            verify(particle(page, 0).particleScale > 0.9, "particle 0 fades at full size")
            verify(particle(page, 7).particleOpacity > particle(page, 0).particleOpacity,
                "particle 7 fades 0.28 s after particle 0")

            animationClock.advanceBy(480)
            compareStates(page, shownValues, 0.01, "at 1.28 s")
            compareParticles(page, 1, 0, 0.01, "at 1.28 s")
            for (let i = 0; i < 3; ++i)
                fuzzyCompare(ring(page, i).scale, 1, 0.001, "ring " + i + " at 1.28 s")
        }

        // Each change of the entrance leaves its rest value when its delay is up, not before.
        function test_eachChangeStartsOnItsDelay() {
            const page = makePage(true)
            const changes = [
                { what: "the icon", start: 120, moved: () => page.iconScale !== 0.4 },
                { what: "the title", start: 300, moved: () => page.titleOffset !== 36 },
                { what: "the subtitle", start: 420, moved: () => page.subtitleOffset !== 24 },
            ]
            for (let i = 0; i < 3; ++i)
                changes.push({ what: "ring " + i, start: 80 * i, moved: () => ring(page, i).scale !== 0.5 })
            for (let i = 0; i < 8; ++i) {
                changes.push({ what: "particle " + i + " springing out", start: 250 + 40 * i,
                    moved: () => particle(page, i).particleScale !== 0 })
                changes.push({ what: "particle " + i + " fading", start: 650 + 40 * i,
                    moved: () => particle(page, i).fadeOpacity !== 0 })
            }
            for (let elapsed = 5; elapsed <= 940; elapsed += 5) {
                animationClock.advanceBy(5)
                for (const change of changes) {
                    if (elapsed !== change.start)
                        compare(change.moved(), elapsed > change.start, change.what + " at " + elapsed + " ms")
                }
            }
        }

        function test_leavingMidEntranceRestsAndComingBackReplays() {
            const page = makePage(true)
            animationClock.advanceBy(500)
            const ringScaleWhenLeft = ring(page, 0).scale

            page.isActive = false
            compareStates(page, restValues, 0, "the moment it is left")
            compareParticles(page, 0, 0, 0, "the moment it is left")
            compare(ring(page, 0).scale, ringScaleWhenLeft, "ring 0 eases back rather than jumping")
            animationClock.advanceBy(400)
            verifyBetween(ring(page, 0).scale, 0.5, ringScaleWhenLeft, "ring 0 easing back")
            animationClock.advanceBy(500)
            compare(ring(page, 2).scale, 0.5, "ring 2 back at half size")

            // Current, left and current again is the same as current once: the entrance starts
            // over from rest, as it does on a page that enters for the first time.
            const fresh = makePage(true)
            page.isActive = true
            page.isActive = false
            page.isActive = true
            for (const elapsed of [280, 220, 300, 700]) {
                animationClock.advanceBy(elapsed)
                const replayed = snapshot(page)
                const first = snapshot(fresh)
                for (let i = 0; i < first.length; ++i)
                    fuzzyCompare(replayed[i], first[i], 1e-9, "state " + i + " of the replay")
            }
        }

        function test_stageAtFullSize() {
            const page = makePage(true)
            animationClock.advanceBy(1300)
            const stage = findChild(page, "stage")
            const centre = Qt.point(stage.width / 2, stage.height / 2)
            const cases = [{ index: 0, dx: 105, dy: 0 }, { index: 2, dx: 0, dy: 105 }, { index: 4, dx: -105, dy: 0 }]
            for (const c of cases) {
                const dot = particle(page, c.index).children[0]
                const at = dot.mapToItem(stage, dot.width / 2, dot.height / 2)
                fuzzyCompare(at.x - centre.x, c.dx, 0.5, "particle " + c.index + " across")
                fuzzyCompare(at.y - centre.y, c.dy, 0.5, "particle " + c.index + " down")
            }
            const rings = [{ diameter: 160, opacity: 0.12 }, { diameter: 204, opacity: 0.09 }, { diameter: 248, opacity: 0.06 }]
            for (let i = 0; i < 3; ++i) {
                const outline = ring(page, i)
                fuzzyCompare((outline.width - outline.border.width) * outline.scale, rings[i].diameter, 0.01, "ring " + i)
                fuzzyCompare(outline.opacity, rings[i].opacity, 1e-6, "opacity of ring " + i)
            }
        }
    }
}
