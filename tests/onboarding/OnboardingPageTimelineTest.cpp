/*
 * Pins the onboarding page's animation timings: the delay at which each change starts, and that
 * the timed changes are over 1280 ms after the start. Particle 7's fade is the latest of them.
 */
#include "onboarding/OnboardingPageTimeline.h"

#include <gtest/gtest.h>

namespace {
// A change ends at its delay plus its duration.
int endOf(const AnimationTiming& timing)
{
    return timing.delay() + timing.duration();
}

TEST(OnboardingPageTimeline, ChangesStartInTurn)
{
    EXPECT_EQ(OnboardingPageTimeline::icon().delay(), 120);
    EXPECT_EQ(OnboardingPageTimeline::title().delay(), 300);
    EXPECT_EQ(OnboardingPageTimeline::subtitle().delay(), 420);
    EXPECT_EQ(OnboardingPageTimeline::title().easing(), OnboardingPageTimeline::subtitle().easing());
    const int rings[] = { 0, 80, 160 };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(OnboardingPageTimeline::ring(i).delay(), rings[i]) << i;
    // Particles start 40 ms apart, and each fade starts 400 ms after the same particle appears.
    const int appear[] = { 250, 290, 330, 370, 410, 450, 490, 530 };
    const int fade[] = { 650, 690, 730, 770, 810, 850, 890, 930 };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(OnboardingPageTimeline::particleAppear(i).delay(), appear[i]) << i;
        EXPECT_EQ(OnboardingPageTimeline::particleFade(i).delay(), fade[i]) << i;
    }
}

// The springs settle on their own; of the timed changes, particle 7's fade ends last, 1.28 s in.
TEST(OnboardingPageTimeline, TimedChangesEndBy1280Milliseconds)
{
    // Particle 7's fade starts at 930 ms, so its duration must be 350 ms for it to end at 1280.
    EXPECT_EQ(endOf(OnboardingPageTimeline::particleFade(7)), 1280);
    for (const AnimationTiming& timing : { OnboardingPageTimeline::title(), OnboardingPageTimeline::subtitle(),
             OnboardingPageTimeline::ring(2), OnboardingPageTimeline::particleFade(6) })
        EXPECT_LT(endOf(timing), 1280);
}
} // namespace
