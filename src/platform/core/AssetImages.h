#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The app's own images among its resources, all SVG, by name ("Folder", "songImage-1").
[[nodiscard]] QString assetPath(const QString& name);
// The asset drawn to fit `size`, keeping its proportions; a null image when there is no asset of
// that name.
[[nodiscard]] QImage assetImage(const QString& name, const QSize& size);
