#pragma once

#include <QString>

// The web engine's own notes (its type registrations, its settings, sandbox and GPU remarks,
// pages' script messages) stay off the console, as FFmpeg's do, unless TUNEVALE_WEBENGINE_LOG is
// set: the console carries the app's own lines.
namespace WebEngineLog {
// Before the application object is made, ahead of the first web view.
void quieten();
// Whether a Qt message of `category` is the web engine's.
[[nodiscard]] bool isWebEngineNote(const char* category, const QString& message);
} // namespace WebEngineLog
