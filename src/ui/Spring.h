#pragma once

#include <QEasingCurve>

// A spring of unit mass given by its response (the period of its undamped oscillation, in
// seconds) and damping fraction (1 is critical damping), pulled from 0 to 1 from rest: stiffness
// (2π / response)², damping 4π · dampingFraction / response.
class Spring {
public:
    Spring(double response, double dampingFraction);

    // Where the spring is `seconds` after its start.
    [[nodiscard]] double value(double seconds) const;

    // The time after which the spring stays within `settledWithin` of 1.
    [[nodiscard]] double settlingTime() const;

    // The spring's motion as an easing over `duration` seconds, ending exactly at 1.
    [[nodiscard]] QEasingCurve easingCurve(double duration) const;

    static constexpr double settledWithin = 0.001;

    friend bool operator==(const Spring&, const Spring&) = default;

private:
    double undampedFrequency_; // ω₀, radians per second
    double dampingFraction_;
};
