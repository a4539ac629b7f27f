#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer into out/sanitize
# and runs it. Any sanitizer finding fails the test that made it, leaks included; the leaks of
# libraries outside the project that the suite cannot free are listed in lsan-suppressions.txt.
# Arguments go to ctest (for instance -R platform/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# -O1 keeps the instrumented suite quick enough; -g1 gives the reports their source lines.
cmake -S . -B out/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build out/sanitize --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
# Chromium inside Qt WebEngine frees objects through a pointer to a smaller type, which ASan
# would report in every test that shows the help video; the check cannot be limited to it.
export ASAN_OPTIONS=detect_leaks=1:new_delete_type_mismatch=0
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd out/sanitize
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" -LE real-window "$@"
# In a real X window Mesa unloads its OpenGL driver as the display closes at exit, and what the
# driver still holds then has no frame a suppression could name (nor has Qt's context group made on
# the render thread, which Qt never frees). The tests in a real window run without the leak check;
# the offscreen tests above hold the same code to it.
ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 \
  ctest --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" -L real-window "$@"
