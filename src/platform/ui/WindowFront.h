#pragma once

class QWindow;

// Brings `window` back to the user: shown if hidden, no longer minimized, raised above the others
// and asked to take the focus. A window back from minimized returns the app to the foreground.
void bringToFront(QWindow& window);
