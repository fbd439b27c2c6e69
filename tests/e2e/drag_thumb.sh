#!/usr/bin/env bash
# The shipped program under a real X server, driven with the mouse: dragging a weight bar's
# thumb changes exactly that weight's value label; clicking a bar's arrow moves only its thumb.
# usage: drag_thumb.sh PROGRAM OUT
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
start_test "$1" "$2"
start_app "$APP"

# Bars and labels in window pixels (the window's client area starts at the screen's corner).
bias1_bar=(463 243 81 16)     # sldBias1
bias1_label=60x16+544+244     # lblBias1
bias2_label=60x18+545+460     # lblBias2
weight11_bar=(315 243 81 16)  # sldHidden1_1
weight11_label=60x16+396+244  # lblHidden1_1
onbias_label=58x17+559+348    # lblBiasO

# The thumb's span along a bar's middle row: the columns, between the two arrow buttons, whose
# colour differs from the track's (the commonest colour there).
thumb_centre() {
  local x=$1 y=$2 w=$3 h=$4 shot=$OUT/thumb.png
  import -window root -crop "$((w - 32))x1+$((x + 16))+$((y + h / 2))" +repage "$shot"
  convert "$shot" -depth 8 txt:- | awk -v ox=$((x + 16)) '
    NR > 1 { split($1, p, "[,:]"); col[p[1]] = $3; count[$3]++ }
    END {
      for (c in count) if (count[c] > best) { best = count[c]; track = c }
      for (i in col) if (col[i] != track) { if (lo == "" || i + 0 < lo) lo = i + 0; if (i + 0 > hi) hi = i + 0 }
      if (lo == "") exit 1
      print ox + int((lo + hi) / 2)
    }'
}

changed() { region_difference "$1" "$2" "$3"; }

import -window root "$OUT/before.png"
from_x=$(thumb_centre "${bias1_bar[@]}")
y=$((bias1_bar[1] + bias1_bar[3] / 2))
xdotool mousemove --sync "$from_x" "$y" mousedown 1
for step in 4 8 12 16 20; do xdotool mousemove --sync $((from_x + step)) "$y"; done
xdotool mouseup 1
wait_for_change "$OUT/before.png" $bias1_label 10 "$OUT/after-drag.png" ||
  { echo "dragging the thumb did not change lblBias1"; exit 1; }
sleep 0.2
import -window root "$OUT/after-drag.png"  # once more, so that anything else has painted too
echo "drag from x $from_x: lblBias1 $(changed "$OUT/before.png" "$OUT/after-drag.png" $bias1_label)," \
  "lblBias2 $(changed "$OUT/before.png" "$OUT/after-drag.png" $bias2_label)," \
  "lblBiasO $(changed "$OUT/before.png" "$OUT/after-drag.png" $onbias_label)"
(($(changed "$OUT/before.png" "$OUT/after-drag.png" $bias1_label) > 0)) ||
  { echo "dragging the thumb did not change lblBias1"; exit 1; }
for other in $bias2_label $onbias_label $weight11_label; do
  (($(changed "$OUT/before.png" "$OUT/after-drag.png" "$other") == 0)) ||
    { echo "dragging sldBias1 changed the label at $other"; exit 1; }
done

# An arrow click: the thumb moves, the label stays.
click_at $((weight11_bar[0] + weight11_bar[2] - 5)) $((weight11_bar[1] + weight11_bar[3] / 2))
xdotool click 1
bar_region=${weight11_bar[2]}x${weight11_bar[3]}+${weight11_bar[0]}+${weight11_bar[1]}
wait_for_change "$OUT/after-drag.png" "$bar_region" 10 "$OUT/after-arrow.png" ||
  { echo "the arrow clicks did not move the thumb"; exit 1; }
sleep 0.2
import -window root "$OUT/after-arrow.png"
echo "arrow clicks: sldHidden1_1 $(changed "$OUT/after-drag.png" "$OUT/after-arrow.png" "$bar_region")," \
  "lblHidden1_1 $(changed "$OUT/after-drag.png" "$OUT/after-arrow.png" $weight11_label)"
(($(changed "$OUT/after-drag.png" "$OUT/after-arrow.png" "$bar_region") > 0)) ||
  { echo "the arrow clicks did not move the thumb"; exit 1; }
(($(changed "$OUT/after-drag.png" "$OUT/after-arrow.png" $weight11_label) == 0)) ||
  { echo "the arrow clicks changed the weight's label"; exit 1; }
