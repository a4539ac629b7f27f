#!/usr/bin/env bash
# Start-up benchmark: first frame of the app against a bare Qt Quick window and a peer screen of
# stock Qt Quick Controls, and the Songs list of a generated library (made once and kept, shared
# with the scan benchmark). Runs on the X display in DISPLAY, or on a private Xvfb when there is
# none.
# Usage: [BUILD_DIR=dir] bench/startup/run.sh [library folder] [song count]
. "$(dirname "$0")/../bench.sh"
library="${1:-$shared_library}"
songs="${2:-5000}"
bench_build tunevale bench_startup bench_reference_window
. bench/x-display.sh
"$build/bench/startup/bench_startup" --songs "$songs" \
  "$build/src/tunevale" "$build/bench/startup/bench_reference_window" "$library"
