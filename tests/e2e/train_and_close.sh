#!/usr/bin/env bash
# The shipped program under a real X server: Train changes the chart and the diagram, and a
# close request from the window system ends the process at once with status 0, also in the
# middle of "Train 400 times".
# usage: train_and_close.sh PROGRAM OUT
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
start_test "$1" "$2"
start_app "$APP"
import -window root "$OUT/start.png"

click_at 208 289  # btnTrain
wait_for_change "$OUT/start.png" 290x59+7+212 10 "$OUT/after-train.png" ||
  { echo "the chart did not change"; exit 1; }
sleep 0.2
import -window root "$OUT/after-train.png"
chart=$(region_difference "$OUT/start.png" "$OUT/after-train.png" 290x59+7+212)
diagram=$(region_difference "$OUT/start.png" "$OUT/after-train.png" 389x199+8+11)
echo "pixels changed: chart $chart, diagram $diagram"
[[ "$chart" =~ ^[0-9]+$ && "$chart" -gt 0 ]] || { echo "the chart did not change"; exit 1; }
[[ "$diagram" =~ ^[0-9]+$ && "$diagram" -gt 0 ]] || { echo "the diagram did not change"; exit 1; }

# A close request from the window system ends the program with status 0.
close_and_check() {
  local when=$1
  close_app 5 || { echo "closing $when: $CLOSE_SECONDS"; exit 1; }
  echo "closed $when after ${CLOSE_SECONDS}s with status $APP_STATUS"
  ((APP_STATUS == 0)) || exit 1
}
close_and_check "when idle"

# Again, closing in the middle of a batch.
start_app "$APP"
click_at 131 289  # Command1, "Train 400 times"
sleep 0.05
close_and_check "during a batch"
