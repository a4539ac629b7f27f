import QtQuick
import QtTest
import Tunevale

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

        function test_finishingOnboardingShowsTabFrame() {
            const scene = createTemporaryObject(sceneComponent, root)
            tryVerify(() => scene.content !== null && scene.content.objectName === "OnboardingView")
            tryCompare(scene.content, "opacity", 1)
            const button = findChild(scene.content, "getStartedButton")
            verify(button)
            mouseClick(button)
            tryVerify(() => scene.content !== null && scene.content.objectName === "RootTabView")
            verify(hasSeenOnboarding.value)
        }
    }
}
