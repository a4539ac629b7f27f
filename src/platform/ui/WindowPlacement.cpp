#include "platform/ui/WindowPlacement.h"

#include "platform/core/Scheduler.h"
#include "platform/core/UserDefaults.h"

#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Room for the window manager's title bar and a little space around the window. Some managers
// put the title bar above the position asked for, others put the window below their title bar,
// so there is room for one at either end.
constexpr QMargins frameRoom { 16, 48, 16, 48 };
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
} // namespace

QRect WindowPlacement::geometryFor(
    const QRect& available, const std::optional<QRect>& saved, QSize minimum, QSize preferred)
{
    const QSize fitting = minimum.boundedTo(available.size());
    if (saved)
        return keptInside(available, saved->topLeft(), saved->size().expandedTo(fitting).boundedTo(available.size()));

    const QRect usable = available.marginsRemoved(frameRoom);
    const int height = std::clamp(preferred.height(), fitting.height(), std::max(fitting.height(), usable.height()));
    const int proportional = static_cast<int>(std::lround(double(height) * preferred.width() / preferred.height()));
    const int width = std::clamp(proportional, fitting.width(), std::max(fitting.width(), usable.width()));
    const QSize size(width, height);
    const QRect centredIn = usable.height() >= height && usable.width() >= width ? usable : available;
    const QPoint centred(
        centredIn.x() + (centredIn.width() - width) / 2, centredIn.y() + (centredIn.height() - height) / 2);
    return keptInside(available, centred, size);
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
        window.setGeometry(geometryFor(screen->availableGeometry(), saved, minimum, preferred));
    }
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
