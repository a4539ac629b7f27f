#include "platform/ui/WindowPlacement.h"

#include "platform/core/Scheduler.h"
#include "platform/core/UserDefaults.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// A little space around a window that opens at its own size: room for a title bar at either end,
// whether the manager puts it above the position asked for or the window below it.
constexpr QMargins frameRoom { 16, 48, 16, 48 };
// The frame most window managers draw, in device pixels, until the window's own is known.
constexpr QMargins likelyDeviceFrame { 4, 36, 4, 4 };
constexpr std::chrono::milliseconds saveDelay { 500 };

std::optional<QRect> parsed(const std::optional<QString>& text)
{
    const QStringList parts = text.value_or(QString()).split(QLatin1Char(' '));
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const QRect rect(values[0], values[1], values[2], values[3]);
    return rect.isValid() ? std::optional(rect) : std::nullopt;
}

QString text(const QRect& rect)
{
    return QStringLiteral("%1 %2 %3 %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// `size` moved to `at`, then shifted as little as needed to lie inside `area`.
QRect keptInside(const QRect& area, QPoint at, QSize size)
{
    const int x = std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int y = std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    return { QPoint(x, y), size };
}
// Fits the window to the screen again with the frame it was given, the first time it shows.
class FrameFit : public QObject {
public:
    FrameFit(QWindow& window, QSize minimum, QSize preferred)
        : QObject(&window)
        , window_(window)
        , minimum_(minimum)
        , preferred_(preferred)
    { }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window_ || event->type() != QEvent::Expose || !window_.isExposed())
            return false;
        const QMargins frame = window_.frameMargins();
        QScreen* screen = window_.screen();
        if (frame.isNull() || !screen)
            return false;
        window_.removeEventFilter(this);
        deleteLater();
        const QRect available = screen->availableGeometry();
        if (window_.visibility() == QWindow::Windowed && !available.contains(window_.frameGeometry())) {
            window_.setMinimumSize(WindowPlacement::fittingMinimum(available, minimum_, frame));
            window_.setGeometry(
                WindowPlacement::geometryFor(available, window_.geometry(), minimum_, preferred_, frame));
        }
        return false;
    }

private:
    QWindow& window_;
    QSize minimum_;
    QSize preferred_;
};
} // namespace

QRect WindowPlacement::geometryFor(
    const QRect& available, const std::optional<QRect>& saved, QSize minimum, QSize preferred, QMargins frame)
{
    const QRect inside = available.marginsRemoved(frame);
    const QSize fitting = fittingMinimum(available, minimum, frame);
    if (saved && inside.width() >= saved->width() && inside.height() >= saved->height())
        return keptInside(inside, saved->topLeft(), saved->size().expandedTo(fitting));

    const QRect usable = available.marginsRemoved(frameRoom).intersected(inside);
    const int height = std::clamp(preferred.height(), fitting.height(), std::max(fitting.height(), usable.height()));
    const int proportional = static_cast<int>(std::lround(double(height) * preferred.width() / preferred.height()));
    const int width = std::clamp(proportional, fitting.width(), std::max(fitting.width(), usable.width()));
    const QSize size(width, height);
    const QRect centredIn = usable.height() >= height && usable.width() >= width ? usable : inside;
    const QPoint centred(
        centredIn.x() + (centredIn.width() - width) / 2, centredIn.y() + (centredIn.height() - height) / 2);
    return keptInside(inside, centred, size);
}

QSize WindowPlacement::fittingMinimum(const QRect& available, QSize minimum, QMargins frame)
{
    return minimum.boundedTo(available.marginsRemoved(frame).size());
}

QMargins WindowPlacement::likelyFrame(qreal devicePixelRatio)
{
    const auto logical
        = [devicePixelRatio](int pixels) { return static_cast<int>(std::ceil(pixels / devicePixelRatio)); };
    return { logical(likelyDeviceFrame.left()), logical(likelyDeviceFrame.top()), logical(likelyDeviceFrame.right()),
        logical(likelyDeviceFrame.bottom()) };
}

void WindowPlacement::restore(
    QWindow& window, UserDefaults& defaults, const QString& key, QSize minimum, QSize preferred)
{
    const std::optional<QRect> saved = parsed(defaults.stringForKey(key));
    QScreen* screen = saved ? QGuiApplication::screenAt(saved->center()) : nullptr;
    if (!screen)
        screen = window.screen();
    window.setMinimumSize(minimum);
    if (screen) {
        window.setScreen(screen);
        const QMargins frame = likelyFrame(screen->devicePixelRatio());
        window.setMinimumSize(fittingMinimum(screen->availableGeometry(), minimum, frame));
        window.setGeometry(geometryFor(screen->availableGeometry(), saved, minimum, preferred, frame));
    }
    // The frame the window manager drew is known once the window shows: a frame larger than
    // guessed must not push the window's edge off the screen.
    window.installEventFilter(new FrameFit(window, minimum, preferred));
    // Saved a moment after the last change: the window manager tells of a new size and of the
    // window state that goes with it (maximized, say) one after the other.
    auto pending = std::make_shared<Scheduler::TaskId>(0);
    const auto changed = [pending, window = QPointer(&window), defaults = QPointer(&defaults), key] {
        Scheduler::shared().cancel(*pending);
        *pending = Scheduler::shared().schedule(saveDelay, [window, defaults, key] {
            if (window && defaults && window->visibility() == QWindow::Windowed)
                defaults->setValue(key, text(window->geometry()));
        });
    };
    for (const auto signal :
        { &QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged })
        QObject::connect(&window, signal, &defaults, changed);
}
