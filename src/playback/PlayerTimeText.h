#pragma once

#include <QString>

// A position or length on the player screen, every unit padded to two digits: "01:05" below an
// hour, "01:05:00" from an hour on, to the nearest second. A value that is not a finite number
// of seconds reads "0:00".
[[nodiscard]] QString playerTimeText(double seconds);
