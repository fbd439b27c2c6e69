#!/usr/bin/env bash
# SIGTERM and SIGINT end the program as a close of its window does: at once and with exit
# status 0, also in the middle of a batch or of continuous training.
# usage: stop_signals.sh PROGRAM
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
app=$1
start_xvfb

# stop_with SIGNAL WHAT: sends the signal to the program and waits at most 10 s for its end.
stop_with() {
  local signal=$1 what=$2 status=0
  kill -s "$signal" "$APP_PID"
  for _ in $(seq 200); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$APP_PID" 2>/dev/null; then
    echo "$what: still running 10 s after $signal"
    exit 1
  fi
  wait "$APP_PID" || status=$?
  APP_PID=
  ((status == 0)) || { echo "$what: exit status $status after $signal"; exit 1; }
  echo "ok: $what ends with status 0 on $signal"
}

for signal in TERM INT; do
  start_app "$app"
  stop_with "$signal" "the idle window"
  start_app "$app"
  click_at 131 289  # Train 400 times
  stop_with "$signal" "a batch"
  start_app "$app"
  click_at 444 21  # Continuous
  sleep 0.2
  stop_with "$signal" "continuous training"
done
