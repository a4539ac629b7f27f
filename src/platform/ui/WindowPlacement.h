#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QWindow;
class UserDefaults;

// Where a window opens on the desktop, and how it keeps the size and position the user gives it.
// Sizes are in logical pixels, as the screen reports them at its scale factor.
namespace WindowPlacement {
// The geometry for a window on a screen whose available area is `available`. A saved geometry
// is kept, no smaller than `minimum` and moved and cut to lie inside the screen. Otherwise the
// window gets `preferred` where it fits below a title bar; where it does not, it is as tall as
// fits, with `preferred`'s proportions but no narrower than `minimum`, and centred.
[[nodiscard]] QRect geometryFor(
    const QRect& available, const std::optional<QRect>& saved, QSize minimum, QSize preferred);

// Sets `window`'s minimum size and opens it where geometryFor says on the screen under its saved
// geometry (under `key` in `defaults`), or on its own screen; from then on each size and
// position it takes as a normal window is saved there, half a second after it stops changing.
void restore(QWindow& window, UserDefaults& defaults, const QString& key, QSize minimum, QSize preferred);
} // namespace WindowPlacement
