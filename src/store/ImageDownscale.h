#pragma once

#include <QImage>

// `image` reduced so that its longer side is at most `maxSide` pixels, keeping its proportions.
// An image already small enough (or empty) comes back as the same image, not a copy.
[[nodiscard]] QImage downscaled(const QImage& image, double maxSide);
