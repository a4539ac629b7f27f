#pragma once

#include <QtGlobal>

// Steps through the play queue as the engine and PlayerEnvironment read it. A position is a
// virtual index: the song at position p is entry p mod n of the active list, and stepping wraps
// within n × PlaybackEngine::groupCount positions.
namespace PlayQueue {
// `position` reduced into 0 ... count − 1; a negative position counts back from the end.
[[nodiscard]] qint64 wrapped(qint64 position, qint64 count);
[[nodiscard]] qint64 nextPosition(qint64 position, qint64 count);
[[nodiscard]] qint64 previousPosition(qint64 position, qint64 count);
} // namespace PlayQueue
