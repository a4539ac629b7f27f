#!/usr/bin/env bash
# List benchmark: input to frame on the Songs list against a stock Qt Quick Controls list of the
# same rows (search keystrokes and sort changes), on a generated library (made once and kept; see
# bench/README.md). Runs on the X display in DISPLAY, or on a private Xvfb when there is none.
# Usage: [BUILD_DIR=dir] bench/lists/run.sh [library folder] [song count] [rounds]
. "$(dirname "$0")/../bench.sh"
library="${1:-${TMPDIR:-/tmp}/tunevale-list-library}"
songs="${2:-20000}"
rounds="${3:-5}"
bench_build bench_lists
. bench/x-display.sh
"$build/bench/lists/bench_lists" --songs "$songs" --rounds "$rounds" "$library"
