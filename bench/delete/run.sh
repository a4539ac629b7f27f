#!/usr/bin/env bash
# Delete benchmark: 1,000 songs of a 5,000-song library selected in the Songs list and deleted,
# against unlinking as many files, with the longest time the main thread answered nothing. The
# library is the scan benchmark's (made once and kept; only a missing or empty folder, or one the
# generator made, is written to); the song store the app deletes from is a temporary home of links
# to it. Runs on the X display in DISPLAY, or on a private Xvfb when there is none.
# Usage: bench/delete/run.sh [build-dir] [library folder] [driver options, see --help]
#   (Release build in out/bench by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-out/bench}"
library="${2:-${TMPDIR:-/tmp}/tunevale-scan-library}"
shift $(($# < 2 ? $# : 2))
if [ "$build" = out/bench ]; then
  cmake -S . -B out/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target bench_delete --parallel 3 >/dev/null

. bench/x-display.sh
"$build/bench/delete/bench_delete" "$@" "$library"
