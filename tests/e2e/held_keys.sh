#!/usr/bin/env bash
# The shipped program under a real X server with key auto-repeat on: holding Ctrl+T, or Return or
# Space on the focused Train button, trains once per press however many repeats the server sends.
# Each run moves the error chart one column, so the painted columns count the runs.
set -euo pipefail
app=$1
out=$2
holds=${3:-3}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xvfb_session.sh"
trap stop_session EXIT
mkdir -p "$out"

start_xvfb
xset r on
xset r rate 150 60  # repeats after 150 ms, 60 a second: many repeats in each hold
start_app "$app"
click_at 680 480  # the window's background: the window takes the keyboard, no control does

# runs_shown: the chart's columns a run has painted, along the top row of its inside.
runs_shown() {
  import -window root -crop 288x1+8+214 +repage -depth 8 txt:- |
    awk 'NR == 2 { ground = $3 } NR > 1 && $3 != ground { n++ } END { print n + 0 }'
}

# wait_runs N: waits up to 20 s for N runs on the chart, then long enough for any late one.
wait_runs() {
  local want=$1 deadline=$(($(date +%s) + 20))
  while (($(runs_shown) < want && $(date +%s) < deadline)); do sleep 0.1; done
  sleep 0.5
}

expected=0
hold() {
  local keys=$1
  xdotool keydown "$keys"
  sleep 1.2
  xdotool keyup "$keys"
  expected=$((expected + 1))
  wait_runs "$expected"
  echo "held $keys: $(runs_shown) runs shown, $expected expected"
}

for ((i = 0; i < holds; i++)); do hold ctrl+t; done
for ((i = 0; i < holds; i++)); do hold Return; done  # the focus is on Train from the start
for ((i = 0; i < holds; i++)); do hold space; done
import -window root "$out/after.png"
shown=$(runs_shown)
((shown == expected)) || { echo "$shown runs for $expected presses"; exit 1; }
