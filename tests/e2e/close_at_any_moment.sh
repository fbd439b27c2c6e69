#!/usr/bin/env bash
# Closing at any moment: the program is started under a real X server, set training (a batch
# or continuous training, chosen by a seeded random draw), and asked to close by the window
# system after a seeded random delay. Every process must end within LIMIT seconds of the close
# request, with exit status 0.
#
# usage: close_at_any_moment.sh PROGRAM [COUNT] [SEED] [LIMIT]
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
app=$1
count=${2:-50}
seed=${3:-20261220}
limit=${4:-0.2}

RANDOM=$seed
start_xvfb
slowest=0
for ((i = 1; i <= count; i++)); do
  start_app "$app"
  mode=$((RANDOM % 3))
  case $mode in
    0) click_at 131 289 ;;  # Train 400 times
    1) click_at 444 21 ;;   # Continuous
    2) click_at 444 21; click_at 131 289 ;;  # both
  esac
  delay=$(printf '0.%03d' $((RANDOM % 400)))
  sleep "$delay"
  if ! close_app "$limit"; then
    echo "close $i (mode $mode, after ${delay}s): the process did not end within ${limit}s"
    exit 1
  fi
  if ((APP_STATUS != 0)); then
    echo "close $i (mode $mode, after ${delay}s): exit status $APP_STATUS"
    exit 1
  fi
  slowest=$(awk -v a="$CLOSE_SECONDS" -v b="$slowest" 'BEGIN { print (a + 0 > b + 0) ? a : b }')
done
echo "$count closes, every one ended with status 0; the slowest took ${slowest}s (limit ${limit}s)"
