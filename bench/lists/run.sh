#!/usr/bin/env bash
# List benchmark: input to frame on the Songs list against a stock Qt Quick Controls list of the
# same rows (search keystrokes and sort changes), on a generated library (made once and kept; only
# a missing or empty folder, or one the generator made, is written to). Runs on the X display in
# DISPLAY, or on a private Xvfb when there is none.
# Usage: bench/lists/run.sh [build-dir] [library folder] [song count] [rounds]   (Release build in out/bench by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-out/bench}"
library="${2:-${TMPDIR:-/tmp}/tunevale-list-library}"
songs="${3:-20000}"
rounds="${4:-5}"
if [ "$build" = out/bench ]; then
  cmake -S . -B out/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target bench_lists --parallel 3 >/dev/null

. bench/x-display.sh
"$build/bench/lists/bench_lists" --songs "$songs" --rounds "$rounds" "$library"
