/*
 * Staggers the onboarding page's entrance. The icon springs in after a short delay, the title and
 * then the subtitle ease out after it, rings and particles are offset by their index, and each
 * particle fades some time after it appears.
 */
#include "onboarding/OnboardingPageTimeline.h"

AnimationTiming OnboardingPageTimeline::icon()
{
    static const AnimationTiming icon = AnimationTiming::spring(0.55, 0.6).delayed(0.12);
    return icon;
}

AnimationTiming OnboardingPageTimeline::title()
{
    return AnimationTiming::easeOut(0.45).delayed(0.3);
}

AnimationTiming OnboardingPageTimeline::subtitle()
{
    return AnimationTiming::easeOut(0.45).delayed(0.42);
}

AnimationTiming OnboardingPageTimeline::ring(int index)
{
    // Each ring starts 0.08 later than the one before, so ring 3 waits 0.24.
    return AnimationTiming::easeOut(0.7).delayed(0.08 * index);
}

AnimationTiming OnboardingPageTimeline::particleAppear(int index)
{
    static const AnimationTiming appear = AnimationTiming::spring(0.5, 0.55);
    // The static spring is const, so delayed returns a new timing. The delay grows by 0.04 per
    // index: particle 2 appears at 0.33 and fades at 0.73.
    return appear.delayed(0.25 + 0.04 * index);
}

AnimationTiming OnboardingPageTimeline::particleFade(int index)
{
    return AnimationTiming::easeIn(0.35).delayed(0.65 + 0.04 * index);
}
