#!/usr/bin/env bash
# The whole program's share of one core while continuous training runs, measured from outside:
# starts PROGRAM on a private Xvfb, opens the windows that MODE names by their keys, starts
# continuous training (Ctrl+R), lets it settle for two seconds and reads the process's user and
# system time from /proc over SECONDS. Prints one line: the mode, the scale, the share in %.
#
# usage: continuous_cpu.sh PROGRAM [MODE] [SECONDS] [SCALE]
#   MODE   main (the main window alone), surface or learning (with the window of what the
#          network computes, or of how it learns, open) or both (the default)
#   SCALE  QT_SCALE_FACTOR, 1 by default
set -euo pipefail
program=$1
mode=${2:-both}
seconds=${3:-10}
scale=${4:-1}

displayfile="$(mktemp)"
screen=$((1600 * scale))x$((1200 * scale))
Xvfb -displayfd 7 -screen 0 "${screen}x24" -nolisten tcp -noreset 7>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "${app:-}" "$xvfb" 2>/dev/null || true; rm -f "$displayfile"' EXIT
for _ in $(seq 600); do [[ -s "$displayfile" ]] && break; sleep 0.05; done
export DISPLAY=":$(tr -d '[:space:]' <"$displayfile")"

QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$program" >/dev/null 2>&1 &
app=$!
xdotool search --sync --name '^Quillmere$' >/dev/null
sleep 1
xdotool mousemove $((680 * scale)) $((480 * scale)) click 1  # the window takes the keyboard
if [[ "$mode" == both || "$mode" == surface ]]; then
  xdotool key ctrl+d
  xdotool search --sync --name 'what the network computes' >/dev/null
fi
if [[ "$mode" == both || "$mode" == learning ]]; then
  xdotool key ctrl+l
  xdotool search --sync --name 'how it learns' >/dev/null
fi
sleep 1
xdotool key ctrl+r
sleep 2

ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
start=$(date +%s.%N)
sleep "$seconds"
after=$(ticks)
end=$(date +%s.%N)
awk -v t=$((after - before)) -v hz="$hz" -v s="$start" -v e="$end" -v m="$mode" -v k="$scale" \
  'BEGIN { printf "%s scale %s: %.1f %% of a core\n", m, k, 100 * t / hz / (e - s) }'
