#!/usr/bin/env bash
# Export and import benchmark: the M4A export of a 5-minute MP3 and FLAC against the ffmpeg
# command line, and the import of 200 picked files of 10 MiB at once against cp, with the
# import's peak memory. Builds its own Release driver in out/bench; the files live in a
# temporary folder under out/, on the same disk as the repository, and are removed afterwards.
# Usage: bench/export/run.sh [driver options, see --help]   (needs ffmpeg)
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! command -v ffmpeg >/dev/null; then
  echo "ffmpeg is needed for the reference figures: run scripts/setup.sh" >&2
  exit 1
fi
cmake -S . -B out/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build out/bench --target bench_export --parallel "$(nproc)" >/dev/null
work=$(mktemp -d "$PWD/out/bench-export.XXXXXX")
trap 'rm -rf "$work"' EXIT
out/bench/bench/export/bench_export "$@" "$work"
