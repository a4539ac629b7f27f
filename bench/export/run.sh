#!/usr/bin/env bash
# Export and import benchmark: the M4A export of a 5-minute MP3 and FLAC against the ffmpeg
# command line, and the import of 200 picked files of 10 MiB at once against cp, with the
# import's peak memory. The files live in a work folder beside the build tree, and are removed
# afterwards.
# Usage: [BUILD_DIR=dir] bench/export/run.sh [driver options, see --help]   (needs ffmpeg)
. "$(dirname "$0")/../bench.sh"
if ! command -v ffmpeg >/dev/null; then
  echo "ffmpeg is needed for the reference figures: run scripts/setup.sh" >&2
  exit 1
fi
bench_build bench_export
work=$(bench_work_folder)
trap 'rm -rf "$work"' EXIT
"$build/bench/export/bench_export" "$@" "$work"
