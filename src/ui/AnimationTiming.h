#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <utility>

class QQmlEngine;
class QJSEngine;

// How one animated change of value runs: after `delay` milliseconds, over `duration` milliseconds
// along `easing`. A value: QML holds it as `animationTiming` and makes it with
// AnimationTiming.easeOut(seconds), .easeIn, .easeInOut or .spring(response, dampingFraction),
// delayed with .delayed(seconds).
class AnimationTiming {
    Q_GADGET
    QML_VALUE_TYPE(animationTiming)
    Q_PROPERTY(QEasingCurve easing READ easing CONSTANT)
    Q_PROPERTY(int duration READ duration CONSTANT)
    Q_PROPERTY(int delay READ delay CONSTANT)
public:
    AnimationTiming() = default;

    // The ease curves are the standard cubic Béziers.
    [[nodiscard]] static AnimationTiming easeIn(double seconds);
    [[nodiscard]] static AnimationTiming easeOut(double seconds);
    [[nodiscard]] static AnimationTiming easeInOut(double seconds);
    // A spring (see Spring) runs until it has settled.
    [[nodiscard]] static AnimationTiming spring(double response, double dampingFraction);

    [[nodiscard]] Q_INVOKABLE AnimationTiming delayed(double seconds) const;

    [[nodiscard]] QEasingCurve easing() const { return easing_; }
    [[nodiscard]] int duration() const { return duration_; }
    [[nodiscard]] int delay() const { return delay_; }

    friend bool operator==(const AnimationTiming&, const AnimationTiming&) = default;

private:
    AnimationTiming(QEasingCurve easing, int duration)
        : easing_(std::move(easing))
        , duration_(duration)
    { }
    static AnimationTiming cubicBezier(QPointF first, QPointF second, double seconds);

    QEasingCurve easing_;
    int duration_ = 0;
    int delay_ = 0;
};

// Makes AnimationTiming values in QML.
class AnimationTimingFactory : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AnimationTiming)
    QML_SINGLETON
public:
    static AnimationTimingFactory* create(QQmlEngine*, QJSEngine*) { return new AnimationTimingFactory; }

    [[nodiscard]] Q_INVOKABLE AnimationTiming easeIn(double seconds) const { return AnimationTiming::easeIn(seconds); }
    [[nodiscard]] Q_INVOKABLE AnimationTiming easeOut(double seconds) const
    {
        return AnimationTiming::easeOut(seconds);
    }
    [[nodiscard]] Q_INVOKABLE AnimationTiming easeInOut(double seconds) const
    {
        return AnimationTiming::easeInOut(seconds);
    }
    [[nodiscard]] Q_INVOKABLE AnimationTiming spring(double response, double dampingFraction) const
    {
        return AnimationTiming::spring(response, dampingFraction);
    }

private:
    AnimationTimingFactory() = default;
};
