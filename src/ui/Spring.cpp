#include "ui/Spring.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <mutex>
#include <numbers>
#include <optional>
#include <utility>

namespace {
// A custom easing is a bare function of progress (and Qt's Bézier splines go wrong beyond ten
// pieces), so each spring motion in use gets an easing function of its own from a fixed set.
struct SpringMotion {
    Spring spring;
    double duration;
};
constexpr std::size_t motionSlots = 8;
std::array<std::optional<SpringMotion>, motionSlots> motions;
std::mutex motionsMutex;

template <std::size_t Slot> qreal easeAlongMotion(qreal progress)
{
    const SpringMotion& motion = *motions[Slot];
    return progress >= 1 ? 1 : motion.spring.value(progress * motion.duration);
}

template <std::size_t... Slots>
constexpr std::array<QEasingCurve::EasingFunction, motionSlots> easings(std::index_sequence<Slots...>)
{
    return { &easeAlongMotion<Slots>... };
}
constexpr auto slotEasings = easings(std::make_index_sequence<motionSlots>());
} // namespace

Spring::Spring(double response, double dampingFraction)
    : undampedFrequency_(2 * std::numbers::pi / response)
    , dampingFraction_(dampingFraction)
{ }

double Spring::value(double t) const
{
    const double w0 = undampedFrequency_;
    const double zeta = dampingFraction_;
    if (zeta < 1) {
        const double decay = zeta * w0;
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        return 1 - std::exp(-decay * t) * (std::cos(wd * t) + decay / wd * std::sin(wd * t));
    }
    if (zeta == 1)
        return 1 - std::exp(-w0 * t) * (1 + w0 * t);
    const double root = w0 * std::sqrt(zeta * zeta - 1);
    const double r1 = -zeta * w0 + root;
    const double r2 = -zeta * w0 - root;
    return 1 - (r2 * std::exp(r1 * t) - r1 * std::exp(r2 * t)) / (r2 - r1);
}

double Spring::settlingTime() const
{
    const double w0 = undampedFrequency_;
    const double zeta = dampingFraction_;
    if (zeta < 1) {
        // The oscillation stays inside the envelope e^(−ζω₀t) / √(1 − ζ²).
        return std::log(1 / (settledWithin * std::sqrt(1 - zeta * zeta))) / (zeta * w0);
    }
    // Without overshoot the distance to 1 only shrinks: bisect for where it reaches the bound.
    double low = 0;
    double high = 1 / w0;
    while (1 - value(high) > settledWithin)
        high *= 2;
    for (int step = 0; step < 60; ++step) {
        const double middle = (low + high) / 2;
        (1 - value(middle) > settledWithin ? low : high) = middle;
    }
    return high;
}

QEasingCurve Spring::easingCurve(double duration) const
{
    const std::lock_guard lock(motionsMutex);
    std::size_t slot = 0;
    while (
        slot < motionSlots && motions[slot] && !(motions[slot]->spring == *this && motions[slot]->duration == duration))
        ++slot;
    if (slot == motionSlots)
        qFatal("More spring motions than easing slots");
    if (!motions[slot])
        motions[slot] = SpringMotion { *this, duration };
    QEasingCurve curve;
    curve.setCustomType(slotEasings[slot]);
    return curve;
}
