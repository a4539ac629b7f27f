import QtQuick
import QtTest
import Tunevale.App
import Tunevale.Platform.Core

// TestCase itself is not visible; what the test clicks lives in a visible root.
Item {
    id: root
    width: 390
    height: 844

    TestCase {
        id: testCase
        name: "Scene"
        when: windowShown

        Component {
            id: sceneComponent
            SceneContent {
                width: 390
                height: 844
            }
        }

        BoolSetting {
            id: hasSeenOnboarding
            key: "hasSeenOnboarding"
        }

        function init() {
            hasSeenOnboarding.value = false
        }

        function test_followsHasSeenOnboardingBothWays() {
            const scene = createTemporaryObject(sceneComponent, root)
            tryVerify(() => scene.content !== null)
            compare(scene.content.objectName, "OnboardingView")

            hasSeenOnboarding.value = true
            tryVerify(() => scene.content !== null && scene.content.objectName === "RootTabView")

            hasSeenOnboarding.value = false
            tryVerify(() => scene.content !== null && scene.content.objectName === "OnboardingView")
        }

        // The tab frame takes over at once, under the onboarding fading out over half a second.
        function test_finishingOnboardingFadesToTabFrame() {
            const scene = createTemporaryObject(sceneComponent, root)
            tryVerify(() => scene.content !== null && scene.content.objectName === "OnboardingView")
            const onboarding = findChild(scene, "onboardingLoader")
            compare(onboarding.opacity, 1, "shown at launch without a fade")
            mouseClick(findChild(scene.content, "skipButton"))
            verify(hasSeenOnboarding.value)
            verify(scene.content !== null && scene.content.objectName === "RootTabView")
            verify(onboarding.item !== null, "still there to fade out")
            const started = Date.now()
            tryVerify(() => onboarding.opacity > 0 && onboarding.opacity < 1, 400, "fading out")
            tryVerify(() => onboarding.item === null, 2000, "gone once faded")
            verify(Date.now() - started >= 300, "faded over " + (Date.now() - started) + " ms")
            compare(onboarding.opacity, 0)
        }
    }
}
