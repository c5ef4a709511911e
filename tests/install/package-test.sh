#!/usr/bin/env bash
# Builds the Debian package from a built tree, unpacks it and checks what a
# person gets: the files, the control fields, the programs' --version and
# --help, the desktop entries and the metainfo by the real validators, lintian.
# package-test.sh BUILD_DIR PACKAGE_FILE_NAME APPSTREAM_ID tessamove|no-tessamove README
set -euo pipefail
build=$1 file=$2 appstream_id=$3 extra=$4 readme=$5

need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null && continue
        if [[ -n ${CI:-} ]]; then
            echo "FAIL: $tool is not installed" >&2
            exit 1
        fi
        echo "SKIP: $tool is not installed" >&2
        exit 77
    done
}
need cpack dpkg-deb desktop-file-validate appstreamcli lintian
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$tmp/out/$file
[[ -f $deb ]] || fail "no $file in: $(ls "$tmp/out")"

# The files, exactly.
expected=(
    ./usr/bin/tessa
    ./usr/share/applications/tessa.desktop
    ./usr/share/doc/tessa/README.md
    ./usr/share/doc/tessa/changelog.gz
    ./usr/share/doc/tessa/copyright
    ./usr/share/doc/tessa/docs/desktop-connected.png
    ./usr/share/doc/tessa/docs/easy-view.png
    ./usr/share/doc/tessa/docs/history-connections.png
    ./usr/share/doc/tessa/docs/history-months.png
    ./usr/share/doc/tessa/docs/history-this-month.png
    ./usr/share/doc/tessa/docs/history-volume.png
    ./usr/share/doc/tessa/docs/normal-view.png
    "./usr/$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")/tessa/tessa-history.so"
    ./usr/share/icons/hicolor/scalable/apps/tessa.svg
    ./usr/share/man/man1/tessa.1.gz
    "./usr/share/metainfo/$appstream_id.metainfo.xml"
)
sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/tessa.png")
done
# The two pictures of a counted connection, for trays that draw icons by name.
for name in tessa-connected tessa-connected-blink; do
    expected+=("./usr/share/icons/hicolor/scalable/apps/$name.svg")
    for size in 16 22 24 32 48; do
        expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$name.png")
    done
done
if [[ $extra == tessamove ]]; then
    expected+=(./usr/bin/tessamove ./usr/share/applications/tessamove.desktop
        ./usr/share/man/man1/tessamove.1.gz)
fi
diff -u <(printf '%s\n' "${expected[@]}" | sort) \
    <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort) || fail "file list"

# Control fields: the maintainer of the README, the font beside the libraries.
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == tessa ]] || fail "Package: $(field Package)"
[[ ${file#tessa_} == "$(field Version)_$(field Architecture).deb" ]] || fail "version or arch"
maintainer=$(awk '/^## Maintainers/ { getline; while ($0 == "") getline; print; exit }' "$readme")
[[ $(field Maintainer) == "$maintainer" ]] || fail "Maintainer: $(field Maintainer) != $maintainer"
depends=$(field Depends)
for dep in fonts-ipafont-gothic libqt6widgets6 libqt6charts6 libc6; do
    [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "Depends lacks $dep: $depends"
done

# The unpacked programs answer without a display and write nothing.
root=$tmp/root
dpkg-deb -x "$deb" "$root"
mkdir -p "$tmp/home" "$tmp/run"
chmod 700 "$tmp/run"
run() {
    env -i PATH="$PATH" HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" QT_QPA_PLATFORM=xcb \
        "$root/usr/bin/tessa" "$@"
}
[[ $(run --version) == "tessa $(field Version)" ]] || fail "--version: $(run --version)"
help=$(run --help) || fail "--help exit status"
[[ $help == "Usage: tessa "* && $help == *TESSA_HOME* ]] || fail "--help: $help"
written=$(find "$tmp/home" "$tmp/run" -mindepth 1)
[[ -z $written ]] || fail "written: $written"

# Icons drawn at their sizes (the PNG header's width and height).
for size in "${sizes[@]}"; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/tessa.png
    read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
    [[ $w == "$size" && $h == "$size" ]] || fail "$png is ${w}x$h"
done

# The real validators. appstreamcli fails on warnings and errors.
for entry in "$root"/usr/share/applications/*.desktop; do
    desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
done
grep -qx 'Categories=Network;Monitor;Qt;' "$root/usr/share/applications/tessa.desktop" ||
    fail "categories"
appstreamcli validate --no-net "$root/usr/share/metainfo/$appstream_id.metainfo.xml" ||
    fail "appstreamcli"

# Lintian: no errors; warnings are shown.
status=0
lintian --fail-on error "$deb" >"$tmp/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$tmp/lintian.log" || true
[[ $status == 0 ]] || fail "lintian reports errors"
echo "package $file: ok"
