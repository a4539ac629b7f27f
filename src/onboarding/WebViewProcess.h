#pragma once

// Readies the application for Qt WebEngine, which shows the help video, before the application
// object is made; the engine itself is loaded with the first web view. Its browser processes
// refuse to run as root inside their sandbox, so for root (only) the sandbox is switched off,
// unless QTWEBENGINE_DISABLE_SANDBOX already says otherwise. The engine's own notes stay off the
// console unless TUNEVALE_WEBENGINE_LOG is set.
void prepareWebViews();
