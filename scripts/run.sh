#!/usr/bin/env bash
# Builds Tessa and starts it. Extra arguments go to the program (for example --demo).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DTESSA_TESTS=OFF -DTESSA_BENCH=OFF
cmake --build build-release -j"$(nproc)" --target tessa
export TESSA_HOME="${TESSA_HOME:-$HOME/.config/tessa}"
exec build-release/tessa "$@"
