#pragma once

#include <QIcon>

// The app's icon for its window, from the renderings of its drawing that the build puts among the
// app's resources, one per size of the icon theme.
[[nodiscard]] QIcon appIcon();
