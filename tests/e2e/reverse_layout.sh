#!/usr/bin/env bash
# The shipped program under a real X server, started with Qt's -reverse (a right-to-left layout):
# its window looks exactly as without it, and dragging a weight bar's thumb to the right end
# gives 5.000 there too.
set -euo pipefail
app=$1
out=$2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xvfb_session.sh"
trap stop_session EXIT
mkdir -p "$out"

start_xvfb
bar=(463 243 81 16)       # sldBias1; its thumb starts in the middle (HN(1).Bias -.043)
label=60x16+544+244       # lblBias1
window=694x492+0+0

# session NAME [ARGUMENT...]: starts the program with the arguments, takes a screenshot, drags
# the thumb of sldBias1 from the middle of the bar far beyond its right end, takes another.
session() {
  local name=$1
  shift
  start_app "$app" -- "$@"
  sleep 0.3
  import -window root -crop $window +repage "$out/$name-start.png"
  local x=$((bar[0] + bar[2] / 2)) y=$((bar[1] + bar[3] / 2))
  xdotool mousemove --sync "$x" "$y" mousedown 1
  for step in 20 40 60 80 100; do xdotool mousemove --sync $((x + step)) "$y"; done
  xdotool mouseup 1
  wait_for_change "$out/$name-start.png" "$label" 10 "$out/$name-after.png" ||
    { echo "$name: the drag did not change lblBias1"; exit 1; }
  sleep 0.3
  import -window root -crop $window +repage "$out/$name-after.png"
  kill "$APP_PID"
  wait "$APP_PID" || true
}

session plain
session reversed -reverse
for shot in start after; do
  differ=$(region_difference "$out/plain-$shot.png" "$out/reversed-$shot.png" $window)
  echo "$shot: $differ pixels differ between the plain and the reversed window"
  [[ "$differ" == 0 ]] || { echo "under -reverse the window differs ($shot)"; exit 1; }
done
