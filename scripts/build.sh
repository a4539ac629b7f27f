#!/usr/bin/env bash
# Configures and builds into build/ (Release unless BUILD_TYPE says otherwise: no debug info keeps
# a clean build of the app and its tests short on small machines). TUNEVALE_WERROR=ON makes
# compiler warnings errors; once set it stays in the build's cache.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" \
  ${TUNEVALE_WERROR:+-DTUNEVALE_WERROR="$TUNEVALE_WERROR"} >/dev/null
cmake --build build --parallel "$(nproc)"
