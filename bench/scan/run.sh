#!/usr/bin/env bash
# Library scan benchmark. Builds the driver (Release) into out/bench, makes a library of tagged
# files once (kept between runs) in a missing or empty folder, or one it made before; any other
# folder is measured as it is, read-only. Measures with the page cache warm and with it dropped.
# Usage: bench/scan/run.sh [library folder] [file count]
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! command -v ffprobe >/dev/null; then
  echo "ffprobe is needed for the reference figure: apt-get install ffmpeg" >&2
  exit 1
fi
library="${1:-${TMPDIR:-/tmp}/tunevale-scan-library}"
files="${2:-5000}"
cmake -S . -B out/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build out/bench --target bench_scan --parallel "$(nproc)" >/dev/null
out/bench/bench/scan/bench_scan --files "$files" "$library"
out/bench/bench/scan/bench_scan --files "$files" --evict-page-cache "$library"
