#!/usr/bin/env bash
# Builds tessamove and runs it on the settings folder scripts/run.sh uses, to bring
# the earlier version's settings over (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DTESSA_TESTS=OFF -DTESSA_BENCH=OFF
cmake --build build-release -j"$(nproc)" --target tessamove
export TESSA_HOME="${TESSA_HOME:-$HOME/.config/tessa}"
exec build-release/tessamove
