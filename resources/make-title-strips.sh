#!/bin/sh
# Redraws title-strips.png, the version window's title picture: three 119x13
# variants of the title (plain, glint on the left, glint on the right) and
# below them the mask (black where the letters are, white elsewhere). The
# variants are black outside the letters so that an XOR over the masked
# background leaves the background as it is. Needs ImageMagick 6 and DejaVu.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

convert -size 119x13 xc:white +antialias -font DejaVu-Sans-Bold -pointsize 13 -kerning 3.5 \
    -fill black -stroke black -strokewidth 1 -gravity center -annotate +0+0 'Tessaline' \
    -threshold 50% -type bilevel "$tmp/mask.png"
convert "$tmp/mask.png" -negate "$tmp/letters.png"
convert -size 119x13 gradient:'#7ab8ff-#1c3f9e' "$tmp/shade.png"

variant() { # $1 output, $2 glint polygon or "none"
    if [ "$2" = none ]; then
        cp "$tmp/shade.png" "$tmp/fill.png"
    else
        convert "$tmp/shade.png" -fill '#ffc21a' -draw "polygon $2" "$tmp/fill.png"
    fi
    convert "$tmp/fill.png" "$tmp/letters.png" -compose Multiply -composite -type TrueColor "$1"
}
variant "$tmp/v0.png" none
variant "$tmp/v1.png" "14,13 22,13 34,0 26,0"
variant "$tmp/v2.png" "70,13 78,13 90,0 82,0"
convert "$tmp/mask.png" -type TrueColor "$tmp/maskc.png"
convert "$tmp/v0.png" "$tmp/v1.png" "$tmp/v2.png" "$tmp/maskc.png" -append +repage \
    -depth 8 -define png:color-type=2 title-strips.png
