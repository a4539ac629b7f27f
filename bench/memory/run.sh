#!/usr/bin/env bash
# Memory benchmark: the app's memory once its first screen has settled against a peer screen of
# stock Qt Quick Controls, with an empty library and with a generated one (made once and kept,
# shared with the scan and start-up benchmarks; 5,000 files linked four times into the app's song
# store: 20,000 songs), and what each song adds. Runs on the X display in DISPLAY, or on a private
# Xvfb when there is none.
# Usage: [BUILD_DIR=dir] bench/memory/run.sh [library folder] [driver options, see --help]
. "$(dirname "$0")/../bench.sh"
library="${1:-$shared_library}"
shift $(($# < 1 ? $# : 1))
bench_build tunevale bench_memory bench_reference_window
. bench/x-display.sh
"$build/bench/memory/bench_memory" "$@" "$build/src/tunevale" "$build/bench/startup/bench_reference_window" "$library"
