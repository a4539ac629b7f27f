import QtQuick
import Tunevale.Platform.Core
import Tunevale.Ui

// The scene's content: the onboarding until it has been seen, then the tab frame. It follows
// "hasSeenOnboarding" both ways; the onboarding fades in and out over the tab frame.
Item {
    id: scene

    readonly property Item content: hasSeenOnboarding.value ? rootLoader.item : onboardingLoader.item

    BoolSetting {
        id: hasSeenOnboarding
        key: "hasSeenOnboarding"
    }

    Loader {
        id: rootLoader
        anchors.fill: parent
        active: hasSeenOnboarding.value
        sourceComponent: RootTabView {}
    }

    // Kept while it fades out; built afresh, on its first page, whenever it is shown again. By
    // name, so that a start after the onboarding has been seen never reads its types.
    Loader {
        id: onboardingLoader
        objectName: "onboardingLoader"
        anchors.fill: parent
        active: !hasSeenOnboarding.value || opacity > 0
        opacity: hasSeenOnboarding.value ? 0 : 1
        source: "qrc:/qt/qml/Tunevale/Onboarding/OnboardingView.qml"

        Behavior on opacity {
            TimedChange { timing: AnimationTiming.easeInOut(0.5) }
        }
    }
}
