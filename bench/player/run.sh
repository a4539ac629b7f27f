#!/usr/bin/env bash
# Player benchmark: a tap on the first song of the Songs list, which opens the player over the
# whole list as its queue, with 10 songs and with 50,000 (the generated library, made once and
# kept, linked as often as needed; see bench/README.md). Runs on the X display in DISPLAY, or on a
# private Xvfb when there is none.
# Usage: [BUILD_DIR=dir] bench/player/run.sh [library folder] [driver options, see --help]
. "$(dirname "$0")/../bench.sh"
library="${1:-$shared_library}"
shift $(($# < 1 ? $# : 1))
bench_build bench_player
. bench/x-display.sh
"$build/bench/player/bench_player" "$@" "$library"
