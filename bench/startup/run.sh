#!/usr/bin/env bash
# Start-up benchmark: first frame of the app against a bare Qt Quick window and a peer screen of
# stock Qt Quick Controls, and the Songs list of a generated library (made once and kept, shared
# with the scan benchmark). Runs on the X display in DISPLAY, or on a private Xvfb when there is
# none.
# Usage: bench/startup/run.sh [build-dir] [library folder] [song count]   (Release build in out/bench by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-out/bench}"
library="${2:-${TMPDIR:-/tmp}/tunevale-scan-library}"
songs="${3:-5000}"
if [ "$build" = out/bench ]; then
  cmake -S . -B out/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target tunevale bench_startup bench_reference_window --parallel "$(nproc)" >/dev/null

if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "needs an X display or Xvfb" >&2; exit 1; }
  exec {displayfd}<> <(:)
  Xvfb -displayfd "$displayfd" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb' EXIT
  read -r -u "$displayfd" number
  export DISPLAY=":$number"
fi
export QT_QPA_PLATFORM=xcb
"$build/bench/startup/bench_startup" --songs "$songs" \
  "$build/src/tunevale" "$build/bench/startup/bench_reference_window" "$library"
