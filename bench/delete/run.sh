#!/usr/bin/env bash
# Delete benchmark: 1,000 songs of a 5,000-song library selected in the Songs list and deleted,
# against unlinking as many files, with the longest time the main thread answered nothing. The
# library is the scan benchmark's (made once and kept; see bench/README.md); the song store the app
# deletes from is a temporary home of links to it. Runs on the X display in DISPLAY, or on a
# private Xvfb when there is none.
# Usage: [BUILD_DIR=dir] bench/delete/run.sh [library folder] [driver options, see --help]
. "$(dirname "$0")/../bench.sh"
library="${1:-$shared_library}"
shift $(($# < 1 ? $# : 1))
bench_build bench_delete
. bench/x-display.sh
"$build/bench/delete/bench_delete" "$@" "$library"
