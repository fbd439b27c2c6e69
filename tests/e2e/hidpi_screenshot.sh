#!/usr/bin/env bash
# The shipped program at twice the pixels (QT_SCALE_FACTOR=2): the window scales as one piece.
# It measures 1388 x 984, the background's grid lines lie at twice their places, two pixels
# wide and crisp, its strokes and the network diagram are drawn at the screen's resolution, and
# the error chart shows each of its pixels as a 2 x 2 block.
# usage: hidpi_screenshot.sh PROGRAM OUT
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
start_test "$1" "$2" 1600x1200
shot="$OUT/scale2.png"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The device pixels of a W x H region at X, Y that are not white, as "x,y:#RRGGBB" words;
# offsets are added back, so positions are screen pixels.
non_white() {
  local w=$1 h=$2 x=$3 y=$4
  convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 txt:- |
    awk -v ox="$x" -v oy="$y" 'NR > 1 && $3 != "#FFFFFF" {
      split($1, p, "[,:]"); printf "%d,%d:%s ", p[1] + ox, p[2] + oy, $3 }'
}

# expect_grid NAME W H X Y POSITIONS...: the region is white but for grid grey exactly at the
# given positions (x for a row, y for a column); no other shade, so no blurred edge.
expect_grid() {
  local name=$1 w=$2 h=$3 x=$4 y=$5
  shift 5
  local found=() word position colour shades=0 first=""
  for word in $(non_white "$w" "$h" "$x" "$y"); do
    colour=${word#*:}
    position=${word%%:*}
    if ((h == 1)); then position=${position%,*}; else position=${position#*,}; fi
    if [[ $colour != "#C8C8C8" ]]; then
      shades=$((shades + 1))
      [[ -n $first ]] || first="$colour at ${word%%:*}"
    fi
    found+=("$position")
  done
  ((shades == 0)) || fail "$name: $shades pixels neither white nor grid grey, the first $first"
  [[ "${found[*]}" == "$*" ]] || fail "$name: grid at ${found[*]:0:12}, expected at $*"
  echo "$name: grid lines at ${found[*]:0:12}"
}

# off_blocks NAME W H X Y: how many pixels of the region differ from the 2 x 2 block they lie in.
off_blocks() {
  local name=$1 w=$2 h=$3 x=$4 y=$5
  convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage "$OUT/$name.png"
  convert "$OUT/$name.png" -sample 50% -sample 200% "$OUT/$name-blocks.png"
  compare -metric AE "$OUT/$name.png" "$OUT/$name-blocks.png" null: 2>&1 || true
}

# expect_blocks NAME W H X Y: the region consists of 2 x 2 blocks of one colour each, and the
# same region moved by one pixel does not (so the probe can tell).
expect_blocks() {
  local name=$1 w=$2 h=$3 x=$4 y=$5 aligned shifted colours
  shifted=$(off_blocks "$name" "$w" "$h" $((x + 1)) "$y")
  aligned=$(off_blocks "$name" "$w" "$h" "$x" "$y")
  colours=$(identify -format %k "$OUT/$name.png")
  echo "$name: $colours colours; pixels off their 2 x 2 block: $aligned (moved by one: $shifted)"
  [[ $aligned == 0 ]] || fail "$name: $aligned pixels are not in 2 x 2 blocks"
  [[ $shifted =~ ^[0-9]+$ && $shifted -gt 0 ]] || fail "$name: the moved probe found no edge"
  ((colours >= 3)) || fail "$name: only $colours colours, nothing drawn"
}

# expect_fine NAME W H X Y: the region has detail finer than 2 x 2 blocks: it was drawn at the
# screen's resolution, not drawn at half of it and doubled.
expect_fine() {
  local name=$1 aligned
  aligned=$(off_blocks "$@")
  echo "$name: pixels off their 2 x 2 block: $aligned"
  [[ $aligned =~ ^[0-9]+$ && $aligned -gt 0 ]] || fail "$name: drawn at half the resolution"
}

start_app "$APP" QT_SCALE_FACTOR=2
click_at 416 578  # btnTrain: the diagram is redrawn and the chart gains a column
sleep 0.5
xdotool mousemove --sync 1 1
sleep 0.3
import -window root "$shot"

geometry=$(xdotool getwindowgeometry "$APP_WINDOW" | awk '/Geometry:/ {print $2}')
echo "window: $geometry"
[[ $geometry == 1388x984 ]] || fail "the window measures $geometry, not 1388x984"

# Grid lines every 24 pixels from 5 become two device pixels every 48 from 10, seen where only
# the background shows: the left margin of the training table, the top right corner.
expect_grid "left margin, row 800" 70 1 0 800 10 11 58 59
expect_grid "top right, row 34" 248 1 1140 34 1162 1163 1210 1211 1258 1259 1306 1307 1354 1355
expect_grid "left margin, column 20" 1 220 20 740 778 779 826 827 874 875 922 923
expect_grid "far corner, column 1380" 1 14 1380 962 970 971

# The smooth edges of the crossing navy strokes of the background, clear of every control.
expect_fine strokes 100 48 790 676

# The insides of picNetork and picError, inside their two-pixel frames: the diagram drawn again
# from its shapes at twice the pixels, the chart's pixels each shown as a crisp block.
expect_fine diagram 778 398 16 22
expect_blocks chart 576 114 16 426

if ((failures > 0)); then
  echo "$failures checks failed"
  exit 1
fi
echo "all checks passed"
