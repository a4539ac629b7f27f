#!/usr/bin/env bash
# Library scan benchmark: makes a library of tagged files once (kept between runs; see
# bench/README.md for what it writes to and deletes), or measures a folder it did not make as it
# is, read-only. Measures with the page cache warm and with it dropped.
# Usage: [BUILD_DIR=dir] bench/scan/run.sh [library folder] [file count]
. "$(dirname "$0")/../bench.sh"
if ! command -v ffprobe >/dev/null; then
  echo "ffprobe is needed for the reference figure: apt-get install ffmpeg" >&2
  exit 1
fi
library="${1:-$shared_library}"
files="${2:-5000}"
bench_build bench_scan
"$build/bench/scan/bench_scan" --files "$files" "$library"
"$build/bench/scan/bench_scan" --files "$files" --evict-page-cache "$library"
