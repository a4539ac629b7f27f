#pragma once

#include "app/TunevaleApp.h"
#include "platform/core/Clock.h"
#include "platform/core/Scheduler.h"
#include "support/ManualAnimationDriver.h"
#include "support/TempHome.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <chrono>
#include <optional>

// The whole app in its window on a first launch in a fresh home, with the silent output and ads
// that never fill, on virtual time: the scheduler's and the animations' clocks move only when
// the test lets time pass.
class AppWindow {
public:
    AppWindow();
    ~AppWindow();

    [[nodiscard]] QQuickWindow& window() const { return *window_; }
    // The visible item named `name` among the visual descendants of `within` (the window's content
    // when none), or none.
    [[nodiscard]] QQuickItem* item(const QString& name, QQuickItem* within = nullptr) const;
    // Lets `time` pass for the scheduler and the animations.
    void pass(std::chrono::milliseconds time);
    // A song of a few seconds in the library, queued and playing, with the player shown.
    void playSong();

private:
    TempHome home_;
    ManualClock clock_;
    ManualScheduler scheduler_ { &clock_ };
    ManualAnimationDriver animations_;

public:
    // Made once the home and the clocks are in place, and ended before them.
    std::optional<TunevaleApp> app;

private:
    QQuickWindow* window_ = nullptr;
};
