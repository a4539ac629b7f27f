#!/usr/bin/env bash
# Player benchmark: a tap on the first song of the Songs list, which opens the player over the
# whole list as its queue, with 10 songs and with 50,000 (the generated library, made once and
# kept, linked as often as needed; only a missing or empty folder, or one the generator made, is
# written to). Runs on the X display in DISPLAY, or on a private Xvfb when there is none.
# Usage: bench/player/run.sh [build-dir] [library folder] [driver options, see --help]
#   (Release build in out/bench by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-out/bench}"
library="${2:-${TMPDIR:-/tmp}/tunevale-scan-library}"
shift $(($# < 2 ? $# : 2))
if [ "$build" = out/bench ]; then
  cmake -S . -B out/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target bench_player --parallel 3 >/dev/null

. bench/x-display.sh
"$build/bench/player/bench_player" "$@" "$library"
