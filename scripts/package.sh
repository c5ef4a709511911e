#!/usr/bin/env bash
# Builds the Debian package tessa_VERSION_ARCH.deb and prints its path.
#   scripts/package.sh [BUILD_DIR]
# BUILD_DIR defaults to build-release (a release build without tests); an
# existing build folder is used as it is configured.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
scripts/install-deps.sh >&2
if [[ ! -f $build/CMakeCache.txt ]]; then
    # Debian's hardening flags, as a Debian package build would give them.
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSA_TESTS=OFF -DTESSA_BENCH=OFF \
        -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
        -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >&2
fi
cmake --build "$build" -j"$(nproc)" >&2
(cd "$build" && cpack >&2)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
echo "$PWD/$build/package/tessa_${version}_$(dpkg --print-architecture).deb"
