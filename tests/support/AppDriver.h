#pragma once

#include "app/TunevaleApp.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

// The whole app as a user meets it, for the tests that go through it end to end: started in a
// window in $TUNEVALE_HOME, with the silent output and ads that never fill, led past its launch
// prompts, and used by taps on its items. A wait gives up after `stepTimeoutMs`.
class AppDriver {
public:
    static constexpr int stepTimeoutMs = 30000;

    // Starts the app past its onboarding and answers the tracking prompt and the consent form
    // that a fresh home asks for; what went wrong, or empty when the app waits for the user.
    [[nodiscard]] QString start();
    // Starts the app in its home as it is, asking nothing; what went wrong, or empty.
    [[nodiscard]] QString launch();
    [[nodiscard]] QQuickWindow& window() const { return *window_; }

    // The item named `name` among the visual descendants of `within` (the window's content when
    // none), once it shows; none when it does not in time.
    [[nodiscard]] QQuickItem* find(const QString& name, QQuickItem* within = nullptr) const;
    // A tap in the middle of the item once it is at rest, as a person gives it; false when the item
    // went away first.
    [[nodiscard]] bool tap(QQuickItem* item) const;
    // A finger drawn from near the item's trailing edge `distance` points towards its leading
    // edge, as a row is swiped to show its actions; false when the item went away first.
    [[nodiscard]] bool swipe(QQuickItem* item, qreal distance) const;

    TunevaleApp app;

private:
    QPointer<QQuickWindow> window_;
};
