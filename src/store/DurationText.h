#pragma once

#include <QString>

// A song's length for the lists: "mm:ss" under an hour, "h:mm:ss" from an hour on, whole seconds
// rounded up. A length that is not a finite, non-negative number of seconds reads "00:00".
[[nodiscard]] QString durationText(double seconds);
