#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QWindow;
class UserDefaults;

// Where a window opens on the desktop, and how it keeps the size and position the user gives it.
// Sizes are in logical pixels, as the screen reports them at its scale factor.
namespace WindowPlacement {
// The geometry for a window whose window manager's `frame` goes around it, on a screen whose
// available area is `available`; the window and its frame lie inside that area. A saved geometry
// that fits there is kept, no smaller than `minimum` and moved onto the screen; one that does
// not fit is dropped. Otherwise the window gets `preferred` where it fits with room around it;
// where it does not, it is as tall as fits, with `preferred`'s proportions but no narrower than
// `minimum`, and centred. A screen smaller than `minimum` makes the window smaller too.
[[nodiscard]] QRect geometryFor(
    const QRect& available, const std::optional<QRect>& saved, QSize minimum, QSize preferred, QMargins frame);

// `minimum`, no larger than what fits on the screen inside `frame`.
[[nodiscard]] QSize fittingMinimum(const QRect& available, QSize minimum, QMargins frame);

// The frame a window manager likely draws at that scale, until the window's own is known.
[[nodiscard]] QMargins likelyFrame(qreal devicePixelRatio);

// Sets `window`'s minimum size and opens it where geometryFor says on the screen under its saved
// geometry (under `key` in `defaults`), or on its own screen, counting a likely frame; once shown,
// a frame that leaves the screen fits it again with the frame it has. From then on each size and
// position it takes as a normal window is saved there, half a second after it stops changing.
void restore(QWindow& window, UserDefaults& defaults, const QString& key, QSize minimum, QSize preferred);
} // namespace WindowPlacement
