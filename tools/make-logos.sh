#!/usr/bin/env bash
# Draws the two logos of the About box and the application's icon with
# ImageMagick:
#   qml/icons/Zelmar_en.png   600 x 128, emblem and wordmark (English layout)
#   qml/icons/zelmar-logo.png 220 x 128, emblem over the Russian wordmark
#   packaging/icons/hicolor/NxN/apps/example.zelmar.configurator.png
#                             the emblem alone, at the menu's usual sizes
# Usage: tools/make-logos.sh   (from anywhere; needs convert and DejaVu fonts)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
icons="$root/qml/icons"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Emblem, drawn at 512 px: a green disc, a caller dot and three broadcast arcs.
convert -size 512x512 xc:none -fill none -stroke white -strokewidth 30 \
    -draw "circle 168,344 168,248" -draw "circle 168,344 168,176" -draw "circle 168,344 168,104" \
    -alpha extract "$work/rings.png"
convert -size 512x512 xc:black -fill white -draw "polygon 168,344 168,0 512,0 512,344" "$work/quadrant.png"
convert "$work/rings.png" "$work/quadrant.png" -compose multiply -composite "$work/arcs-mask.png"
convert -size 512x512 xc:white "$work/arcs-mask.png" -alpha off -compose CopyOpacity -composite "$work/arcs.png"
convert -size 512x512 xc:none -fill '#1d6b57' -draw "circle 256,256 256,16" \
    -fill white -draw "circle 168,344 168,308" "$work/arcs.png" -compose over -composite "$work/emblem.png"
convert "$work/emblem.png" -resize 112x112 "$work/emblem-112.png"
convert "$work/emblem.png" -resize 78x78 "$work/emblem-78.png"

convert -size 600x128 xc:none "$work/emblem-112.png" -geometry +8+8 -composite \
    -font DejaVu-Sans-Bold -pointsize 70 -fill '#1f3a4d' -kerning 6 -annotate +140+84 'ZELMAR' \
    -font DejaVu-Sans -pointsize 15 -fill '#5f7380' -kerning 2.2 -annotate +143+112 'DISPATCH COMMUNICATION SYSTEMS' \
    -depth 8 "$icons/Zelmar_en.png"
convert -size 220x128 xc:none "$work/emblem-78.png" -geometry +71+4 -composite \
    -font DejaVu-Sans-Bold -pointsize 30 -fill '#1f3a4d' -kerning 3 -gravity north -annotate +0+86 'ЗЕЛМАР' \
    -depth 8 "$icons/zelmar-logo.png"

# The menu icon: no time stamps in the files, so that drawing it again
# changes nothing unless the emblem changes.
for n in 16 22 24 32 48 64 128 256 512; do
    mkdir -p "$root/packaging/icons/hicolor/${n}x${n}/apps"
    convert "$work/emblem.png" -resize "${n}x${n}" -depth 8 -define png:exclude-chunks=date,time \
        "$root/packaging/icons/hicolor/${n}x${n}/apps/example.zelmar.configurator.png"
done
