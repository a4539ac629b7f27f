import QtQuick
import Tunevale

// The scene's content: the onboarding until it has been seen, then the tab frame. It follows
// "hasSeenOnboarding" both ways.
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

    Loader {
        id: onboardingLoader
        anchors.fill: parent
        active: !hasSeenOnboarding.value
        sourceComponent: OnboardingView {
            currentPage: 0
            opacity: 0
            Component.onCompleted: opacity = 1
            Behavior on opacity {
                NumberAnimation {
                    duration: 500
                    easing.type: Easing.InOutQuad
                }
            }
        }
    }
}
