#pragma once

#include "platform/core/Console.h"

#include <QStringList>

// Collects the app's console lines for the life of the object.
class ConsoleCapture {
public:
    ConsoleCapture()
    {
        Console::setSink([this](const QString& line) { lines.append(line); });
    }
    ~ConsoleCapture() { Console::setSink(nullptr); }

    QStringList lines;
};
