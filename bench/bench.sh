# shellcheck shell=bash
# Sourced by every bench/*/run.sh. Runs from the checkout's top and builds out of the tree: in
# BUILD_DIR when the caller names one (built as it is configured), else in a Release tree of this
# checkout's own under ${XDG_CACHE_HOME:-~/.cache}/tunevale-bench, configured on each run. What a
# run makes and removes again goes in a work folder beside that tree, on the same disk.
set -euo pipefail
if [ -n "${BUILD_DIR:-}" ]; then
  build=$(realpath -m "$BUILD_DIR")
  configure=false
fi
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if [ -z "${BUILD_DIR:-}" ]; then
  build="${XDG_CACHE_HOME:-$HOME/.cache}/tunevale-bench/$(basename "$PWD")-$(printf %s "$PWD" | sha1sum | cut -c1-8)"
  configure=true
fi
# The generated library the benchmarks share: made once and kept (see ScanLibrary.h).
shared_library="${TMPDIR:-/tmp}/tunevale-scan-library"

# Builds the targets named.
bench_build() {
  if $configure; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$build" --target "$@" --parallel "${BENCH_JOBS:-3}" >/dev/null
}

# Prints the path of a new work folder; the script removes it when it ends.
bench_work_folder() {
  mkdir -p "$build"
  mktemp -d "$build/work.XXXXXX"
}
