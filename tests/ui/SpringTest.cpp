/*
 * Checks Spring and AnimationTiming against physics worked out here. A spring timing's easing
 * curve is compared with the underdamped closed form, and Spring's motion with a Runge–Kutta
 * integration of its equation of motion. Its settling time is checked against its own values, and
 * the ease curves against their expected shape and delays.
 */
#include "ui/Spring.h"
#include "ui/AnimationTiming.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
struct SpringCase {
    double response;
    double dampingFraction;
};

// The springs the screens use.
constexpr SpringCase screenSprings[] = { { 0.55, 0.6 }, { 0.5, 0.55 }, { 0.4, 0.7 } };

// The closed form of an underdamped spring of unit mass released from 0 at rest towards 1.
double underdampedClosedForm(SpringCase spring, double t)
{
    // Angular frequency from the response period: a 0.5 s response gives w0 = 4π ≈ 12.57 rad/s.
    const double w0 = 2 * std::numbers::pi / spring.response;
    const double zeta = spring.dampingFraction;
    // Only meaningful for damping fractions below 1, where 1 - zeta² is positive; every entry of
    // screenSprings is below 1.
    const double wd = w0 * std::sqrt(1 - zeta * zeta);
    return 1 - std::exp(-zeta * w0 * t) * (std::cos(wd * t) + zeta * w0 / wd * std::sin(wd * t));
}

// The spring's equation of motion integrated step by step (fourth-order Runge–Kutta), with no
// closed form involved.
double integrated(SpringCase spring, double seconds)
{
    // Unit mass, stiffness w0² and damping 2·zeta·w0. With response 0.5 and fraction 0.3, the
    // damping is 4π·0.3/0.5 ≈ 7.54.
    const double stiffness = std::pow(2 * std::numbers::pi / spring.response, 2);
    const double damping = 4 * std::numbers::pi * spring.dampingFraction / spring.response;
    const auto acceleration = [&](double x, double v) { return -stiffness * (x - 1) - damping * v; };
    // The step shrinks with the span: 0.05 s gives h = 2.5 µs, and 1 s gives 50 µs.
    const int steps = 20000;
    const double h = seconds / steps;
    double x = 0;
    double v = 0;
    for (int step = 0; step < steps; ++step) {
        // Each k pair is the slope of position and velocity at the start, at two midpoints and at
        // the end of the step; the update weights them 1, 2, 2, 1.
        const double k1x = v;
        const double k1v = acceleration(x, v);
        const double k2x = v + h / 2 * k1v;
        const double k2v = acceleration(x + h / 2 * k1x, v + h / 2 * k1v);
        const double k3x = v + h / 2 * k2v;
        const double k3v = acceleration(x + h / 2 * k2x, v + h / 2 * k2v);
        const double k4x = v + h * k3v;
        const double k4v = acceleration(x + h * k3x, v + h * k3v);
        x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
        v += h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    }
    return x;
}

TEST(Spring, EasingFollowsTheClosedForm)
{
    for (const SpringCase spring : screenSprings) {
        const AnimationTiming timing = AnimationTiming::spring(spring.response, spring.dampingFraction);
        // The duration is in milliseconds, so easing progress p stands for p · seconds into the
        // spring's motion.
        const double seconds = timing.duration() / 1000.0;
        for (const double progress : { 0.0, 0.05, 0.1, 0.2, 0.35, 0.5, 0.75, 0.95 })
            EXPECT_NEAR(
                timing.easing().valueForProgress(progress), underdampedClosedForm(spring, progress * seconds), 1e-12)
                << spring.response << "/" << spring.dampingFraction << " at " << progress;
        // Progress 1 must give exactly 1 rather than the closed form's value there, so the
        // animation ends on its target.
        EXPECT_EQ(timing.easing().valueForProgress(1), 1);
    }
}

// Under, critically and over damped alike.
TEST(Spring, MovesAsItsEquationOfMotion)
{
    // Damping fractions 0.3, 1 and 2 cover all three regimes, so Spring must not rely on the
    // underdamped formula alone.
    for (const SpringCase spring : { SpringCase { 0.5, 0.3 }, SpringCase { 0.5, 1 }, SpringCase { 0.5, 2 } }) {
        const Spring motion(spring.response, spring.dampingFraction);
        for (const double seconds : { 0.05, 0.2, 0.45, 1.0 })
            EXPECT_NEAR(motion.value(seconds), integrated(spring, seconds), 1e-9)
                << spring.dampingFraction << " at " << seconds;
    }
}

// The animation may end where the spring has settled: from there on it stays that close to 1,
// and it is not cut short before.
TEST(Spring, RunsUntilSettled)
{
    for (const SpringCase spring :
        { screenSprings[0], screenSprings[1], screenSprings[2], SpringCase { 0.5, 1 }, SpringCase { 0.5, 2 } }) {
        const Spring motion(spring.response, spring.dampingFraction);
        const double settled = motion.settlingTime();
        // From the settling time up to four times it, in steps of one five-hundredth of it, every
        // value stays within settledWithin of 1.
        for (double t = settled; t < 4 * settled; t += settled / 500)
            ASSERT_LE(std::abs(motion.value(t) - 1), Spring::settledWithin) << spring.dampingFraction << " at " << t;
        // Somewhere in the last quarter before settling, the spring must still be off by more than
        // a quarter of the bound, so settlingTime is not padded far past the real settle.
        bool unsettledBefore = false;
        for (double t = 0.75 * settled; t < settled; t += settled / 500)
            unsettledBefore = unsettledBefore || std::abs(motion.value(t) - 1) > Spring::settledWithin / 4;
        EXPECT_TRUE(unsettledBefore) << spring.dampingFraction;
        // The animation must last at least the settling time, converted to milliseconds.
        EXPECT_GE(AnimationTiming::spring(spring.response, spring.dampingFraction).duration(), settled * 1000);
    }
}

TEST(AnimationTiming, EaseCurvesAndDelays)
{
    const AnimationTiming easeIn = AnimationTiming::easeIn(0.35);
    const AnimationTiming easeOut = AnimationTiming::easeOut(0.45);
    const AnimationTiming easeInOut = AnimationTiming::easeInOut(0.5);
    EXPECT_EQ(easeIn.duration(), 350);
    EXPECT_EQ(easeOut.duration(), 450);
    EXPECT_EQ(easeInOut.duration(), 500);
    for (const double progress : { 0.1, 0.3, 0.5, 0.7, 0.9 }) {
        EXPECT_LT(easeIn.easing().valueForProgress(progress), progress) << progress;
        EXPECT_GT(easeOut.easing().valueForProgress(progress), progress) << progress;
        // An ease-in-out curve is symmetric about its midpoint, so the values at p and 1 - p add
        // up to 1.
        EXPECT_NEAR(
            easeInOut.easing().valueForProgress(progress) + easeInOut.easing().valueForProgress(1 - progress), 1, 1e-4)
            << progress;
    }

    // Delays are given in seconds and read back in milliseconds: 0.04 · 7 = 0.28 s gives 280.
    const AnimationTiming delayed = easeOut.delayed(0.04 * 7);
    EXPECT_EQ(delayed.delay(), 280);
    EXPECT_EQ(delayed.duration(), easeOut.duration());
    EXPECT_EQ(delayed.easing(), easeOut.easing());
    // delayed returns a new timing and leaves easeOut's own delay at 0.
    EXPECT_EQ(easeOut.delay(), 0);
}
} // namespace
