#!/usr/bin/env bash
# Memory benchmark: the app's memory once its first screen has settled against a peer screen of
# stock Qt Quick Controls, with an empty library and with a generated one (made once and kept,
# shared with the scan and start-up benchmarks; 5,000 files linked four times into the app's song
# store: 20,000 songs), and what each song adds. Runs on the X display in DISPLAY, or on a private
# Xvfb when there is none.
# Usage: bench/memory/run.sh [build-dir] [library folder] [driver options, see --help]
#   (Release build in out/bench by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-out/bench}"
library="${2:-${TMPDIR:-/tmp}/tunevale-scan-library}"
shift $(($# < 2 ? $# : 2))
if [ "$build" = out/bench ]; then
  cmake -S . -B out/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target tunevale bench_memory bench_reference_window --parallel "$(nproc)" >/dev/null

. bench/x-display.sh
"$build/bench/memory/bench_memory" "$@" "$build/src/tunevale" "$build/bench/startup/bench_reference_window" "$library"
