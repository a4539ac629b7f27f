#pragma once

namespace Utilities {
// Counts an appearance of the tab frame for the app's version (a new version starts again at 1),
// allows the app-open ad, and asks for a store review at every third count when a window is
// active. Without an application version it does nothing.
void recordLaunchAndRequestReview();
} // namespace Utilities
