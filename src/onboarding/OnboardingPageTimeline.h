#pragma once

#include "ui/AnimationTiming.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The entrance of an onboarding page: when each change starts, counted from the entrance's start,
// and the curve it runs along. All of them are issued together; the delays alone make the
// timeline.
class OnboardingPageTimeline : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AnimationTiming icon READ icon CONSTANT)
    Q_PROPERTY(AnimationTiming title READ title CONSTANT)
    Q_PROPERTY(AnimationTiming subtitle READ subtitle CONSTANT)
public:
    static OnboardingPageTimeline* create(QQmlEngine*, QJSEngine*) { return new OnboardingPageTimeline; }

    // Scale, opacity and rotation of the icon.
    [[nodiscard]] static AnimationTiming icon();
    // Offset and opacity of the title and of the subtitle.
    [[nodiscard]] static AnimationTiming title();
    [[nodiscard]] static AnimationTiming subtitle();
    // Ring `index` follows every change of the rings' scale, the entrance's and the reset's alike.
    [[nodiscard]] Q_INVOKABLE static AnimationTiming ring(int index);
    // Particle `index` springs out, scale and opacity together, then fades while still settling.
    [[nodiscard]] Q_INVOKABLE static AnimationTiming particleAppear(int index);
    [[nodiscard]] Q_INVOKABLE static AnimationTiming particleFade(int index);

private:
    OnboardingPageTimeline() = default;
};
