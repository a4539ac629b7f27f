import QtQuick
import QtQuick.Controls.Basic
import Tunevale

// The first-launch introduction. Finishing it stores "hasSeenOnboarding", which switches the
// scene to the tab frame.
Item {
    id: onboarding
    objectName: "OnboardingView"

    property int currentPage: 0

    function finish() {
        hasSeenOnboarding.value = true
    }

    BoolSetting {
        id: hasSeenOnboarding
        key: "hasSeenOnboarding"
    }

    Button {
        objectName: "getStartedButton"
        anchors.centerIn: parent
        text: "Get Started"
        onClicked: onboarding.finish()
    }
}
