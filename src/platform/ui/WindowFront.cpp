/*
 * Clears only the minimized flag, so a maximized or full-screen state survives while the window is
 * shown, raised and activated.
 */
#include "platform/ui/WindowFront.h"

#include <QWindow>

void bringToFront(QWindow& window)
{
    if (!window.isVisible())
        window.show();
    if (window.windowStates() & Qt::WindowMinimized)
        window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
    window.raise();
    window.requestActivate();
}
