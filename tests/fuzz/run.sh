#!/usr/bin/env bash
# Builds the settings-document fuzz target in a clang build folder of its own
# (CMake option TESSA_FUZZ) and runs it for the given number of seconds
# (default 60) from the seed corpus, as the fuzz-labelled ctest.
# With --build-only it only builds the target.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds_arg=()
[[ "$seconds" == --build-only ]] || seconds_arg=(-DTESSA_FUZZ_SECONDS="$seconds")
CXX=clang++ cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSA_FUZZ=ON \
    -DTESSA_TESTS=OFF -DTESSA_BENCH=OFF "${seconds_arg[@]}" >/dev/null
cmake --build "$out" --target ini_document_fuzz -j"$(nproc)"
[[ "$seconds" == --build-only ]] && exit 0
ctest --test-dir "$out" -L fuzz --output-on-failure
