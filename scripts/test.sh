#!/usr/bin/env bash
# Checks the formatting, then builds Tessa twice, plainly and with
# AddressSanitizer + UndefinedBehaviorSanitizer + LeakSanitizer, and runs every
# test in both builds. With CI set, a test that lacks a tool fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen

# Formatting: every tracked source as .clang-format wants it.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

# The Debian package, installed on this machine with apt-get and started from
# /usr/bin, then removed (CI runs as root on a disposable machine).
tests/install/installed-test.sh "$(scripts/package.sh build)"

# Leaks are checked; only the caches Qt and fontconfig keep until exit are let go.
export ASAN_OPTIONS="abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTESSA_SANITIZE=ON -DTESSA_BENCH=OFF \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-asan -j"$jobs"
(cd build-asan && ctest --output-on-failure -j"$jobs")

# --- Fuzzing of the settings document (libFuzzer, clang) --------------------
# A clang build folder of its own (CMake option TESSA_FUZZ, build-fuzz/) and its
# fuzz-labelled ctest: about a minute from the seeds in tests/fuzz/corpus; a
# failing input stops the run.
tests/fuzz/run.sh 60
