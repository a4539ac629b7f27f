import QtQuick
import Tunevale.Ui

// One animated change of value with its own curve and start delay: after the timing's delay,
// `properties` of `target` run to `to` along its easing. Inside a Behavior, the behaviour's
// property and new value take the place of target, properties and to.
SequentialAnimation {
    id: change

    required property animationTiming timing
    property alias target: animation.target
    property alias properties: animation.properties
    property alias to: animation.to

    PauseAnimation {
        duration: change.timing.delay
    }

    PropertyAnimation {
        id: animation
        duration: change.timing.duration
        easing: change.timing.easing
    }
}
