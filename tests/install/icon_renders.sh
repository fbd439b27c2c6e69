#!/usr/bin/env bash
# The scalable icon renders at the launcher size of 48 pixels: a square picture whose rounded
# corners are see-through and whose centre, where the network is, is painted.
# Usage: icon_renders.sh ICON.svg
source "$(dirname "${BASH_SOURCE[0]}")/install_session.sh"
icon=$1

rsvg-convert --width 48 --height 48 --format png --output "$WORK/icon.png" "$icon"
size="$(identify -format '%wx%h' "$WORK/icon.png")"
[[ "$size" == 48x48 ]] || { echo "rendered $size, not 48x48"; exit 1; }

# alpha X Y: the opacity of one pixel, 0 to 255.
alpha() { convert "$WORK/icon.png" -alpha extract -format "%[fx:round(255*p{$1,$2})]" info:; }
for corner in "0 0" "47 0" "0 47" "47 47"; do
  read -r x y <<<"$corner"
  a="$(alpha "$x" "$y")"
  ((a == 0)) || { echo "corner ($x, $y) has opacity $a"; exit 1; }
done
a="$(alpha 24 24)"
((a == 255)) || { echo "the centre has opacity $a"; exit 1; }

# Most of the picture is painted, and it is not all one colour.
opaque="$(convert "$WORK/icon.png" -alpha extract -threshold 50% -format '%[fx:round(100*mean)]' info:)"
((opaque >= 70)) || { echo "only ${opaque}% of the icon is painted"; exit 1; }
colours="$(convert "$WORK/icon.png" -alpha off -format '%k' info:)"
((colours >= 16)) || { echo "the icon has only $colours colours"; exit 1; }
echo "icon renders at 48x48: ${opaque}% painted, $colours colours"
