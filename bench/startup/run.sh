#!/usr/bin/env bash
# Start-up benchmark: first frame of the app against a bare Qt Quick window and a peer screen of
# stock Qt Quick Controls, and the Songs list of a generated library (made once and kept, shared
# with the scan benchmark). Runs on the X display in DISPLAY, or on a private Xvfb when there is
# none.
# Usage: bench/startup/run.sh [build-dir] [library folder] [song count]   (Release build in out/bench by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-out/bench}"
library="${2:-${TMPDIR:-/tmp}/tunevale-scan-library}"
songs="${3:-5000}"
if [ "$build" = out/bench ]; then
  cmake -S . -B out/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target tunevale bench_startup bench_reference_window --parallel "$(nproc)" >/dev/null

. bench/x-display.sh
"$build/bench/startup/bench_startup" --songs "$songs" \
  "$build/src/tunevale" "$build/bench/startup/bench_reference_window" "$library"
