#!/usr/bin/env bash
# Builds the settings-document fuzz target with clang (libFuzzer, ASan, UBSan)
# and runs it for the given number of seconds (default 60) from the seed corpus.
# New finds go to a scratch corpus; the seeds in corpus/ stay as they are.
# With --build-only it only builds the target.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
mkdir -p "$out/scratch"
# shellcheck disable=SC2046
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root/src" $(pkg-config --cflags Qt6Core) \
    "$here/IniDocumentFuzz.cpp" "$root/src/platform/ini/IniDocument.cpp" "$root/src/platform/ini/Codepage.cpp" \
    $(pkg-config --libs Qt6Core) -o "$out/ini_document_fuzz"
[[ "$seconds" == --build-only ]] && exit 0
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
    "$out/ini_document_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -artifact_prefix="$out/" "$out/scratch" "$here/corpus"
