#pragma once

#include <QString>

#include <functional>

// The app's console: one line on standard output per print. Tests can capture the lines.
namespace Console {
void print(const QString& line);
// Replaces standard output with `sink` until called again with nullptr.
void setSink(std::function<void(const QString&)> sink);
} // namespace Console
