/*
 * Builds the timings QML asks for. Each ease is one cubic Bézier segment with two control points,
 * a spring's duration comes from its settling time, and delayed copies a timing with a new delay.
 */
#include "ui/AnimationTiming.h"

#include "ui/Spring.h"

#include <cmath>

namespace {
int milliseconds(double seconds)
{
    // Rounds to the nearest millisecond: 0.35 s gives 350 and 0.0004 s gives 0.
    return static_cast<int>(std::lround(seconds * 1000));
}
} // namespace

AnimationTiming AnimationTiming::cubicBezier(QPointF first, QPointF second, double seconds)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The spline starts at (0,0), and its end at (1,1) makes the value arrive exactly when the
    // duration ends.
    curve.addCubicBezierSegment(first, second, QPointF(1, 1));
    return { curve, milliseconds(seconds) };
}

AnimationTiming AnimationTiming::easeIn(double seconds)
{
    return cubicBezier({ 0.42, 0 }, { 1, 1 }, seconds);
}

AnimationTiming AnimationTiming::easeOut(double seconds)
{
    return cubicBezier({ 0, 0 }, { 0.58, 1 }, seconds);
}

AnimationTiming AnimationTiming::easeInOut(double seconds)
{
    return cubicBezier({ 0.42, 0 }, { 0.58, 1 }, seconds);
}

AnimationTiming AnimationTiming::spring(double response, double dampingFraction)
{
    const Spring spring(response, dampingFraction);
    // Whole milliseconds, so that the curve spans exactly the animation's duration.
    const int duration = static_cast<int>(std::ceil(spring.settlingTime() * 1000));
    // The curve spans the rounded-up duration: a settling time of 0.4123 s gives 413 ms and a
    // curve over 0.413 s.
    return { spring.easingCurve(duration / 1000.0), duration };
}

AnimationTiming AnimationTiming::delayed(double seconds) const
{
    AnimationTiming timing = *this;
    // Easing and duration are kept from the original, and only the delay is replaced.
    timing.delay_ = milliseconds(seconds);
    return timing;
}
