#!/usr/bin/env bash
# The shipped program under a real X server: when another program destroys the main window (as
# `xdotool windowclose` does) during continuous training, the process ends within LIMIT seconds
# with exit status 0, also while the window of what the network computes is open. Destroying
# only a second window (that one, or the window of how it learns), also during a batch started
# from it, leaves the program running, and its key (Ctrl+D, Ctrl+L) shows that window again.
# The lab window destroyed during a long run stops the run, as closing it does: the lab's threads
# end, and Ctrl+Shift+L shows a new lab window. Each window's key closes the new window again.
#
# usage: destroyed_window.sh PROGRAM [LIMIT]
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
app=$1
limit=${2:-1}
surface_title="Quillmere: what the network computes"
lab_title="Quillmere: the lab"

# destroy_and_check WHEN WINDOW: destroys WINDOW and waits for the program's end.
destroy_and_check() {
  local when=$1 window=$2 seconds status=0
  if ! seconds=$(x11_window destroy-and-time "$window" "$APP_PID" "$limit"); then
    echo "main window destroyed $when: $seconds"
    exit 1
  fi
  wait "$APP_PID" || status=$?
  echo "main window destroyed $when: the program ended after ${seconds}s with status $status"
  ((status == 0)) || exit 1
}

# open_window KEYS TITLE: the keys in the main window; sets OPENED_WINDOW to the window titled
# TITLE that they show.
open_window() {
  click_at 680 480  # the window's background: the window takes the keyboard
  xdotool key "$1"
  OPENED_WINDOW="$(x11_window find "$2" 30)" || { echo "$1 showed no \"$2\""; exit 1; }
}

# closes_again KEYS TITLE: the keys, pressed where the keyboard is, close the window titled TITLE
# again: its command follows the window that it showed last.
closes_again() {
  xdotool key "$1"
  wait_gone "$2" && return 0
  echo "$1 did not close \"$2\" again"
  return 1
}

# lab_threads PID: the number of the process's threads that are the lab's (named "lab ..."), not
# the toolkit's, whose pools come and go as they like.
lab_threads() {
  local count=0 task name
  for task in /proc/"$1"/task/*; do
    name=$(cat "$task/comm" 2>/dev/null) || continue
    [[ "$name" == lab\ * ]] && count=$((count + 1))
  done
  echo "$count"
}

# wait_lab_threads PID TEST COUNT SECONDS: waits until the number of the lab's threads passes the
# test (-gt, -eq, ...) against COUNT; fails when it has not within SECONDS.
wait_lab_threads() {
  local pid=$1 test=$2 count=$3 deadline
  deadline=$(($(date +%s) + $4))
  until [ "$(lab_threads "$pid")" "$test" "$count" ]; do
    (($(date +%s) >= deadline)) && return 1
    sleep 0.1
  done
}

start_xvfb

start_app "$app"
click_at 444 21  # Continuous
sleep 0.3
destroy_and_check "during continuous training" "$APP_WINDOW"

start_app "$app"
open_window ctrl+d "$surface_title"
click_at 444 21
sleep 0.3
destroy_and_check "with the surface window open" "$APP_WINDOW"

# A second window alone, also during a batch started from it: the program goes on, and its key
# shows the window again.
# second_window_comes_back KEYS TITLE
second_window_comes_back() {
  local keys=$1 title=$2 window
  start_app "$app"
  open_window "$keys" "$title"
  window=$OPENED_WINDOW
  xdotool key ctrl+b  # from the new window, which has the keyboard: a batch that yields
  sleep 0.05
  x11_window destroy "$window" || { echo "cannot destroy \"$title\""; exit 1; }
  sleep 0.5
  kill -0 "$APP_PID" 2>/dev/null || { echo "destroying \"$title\" ended the program"; exit 1; }
  open_window "$keys" "$title"
  echo "\"$title\" destroyed: the program ran on and $keys showed it again"
  closes_again "$keys" "$title" || exit 1
  close_app 5 || { echo "closing: $CLOSE_SECONDS"; exit 1; }
  ((APP_STATUS == 0)) || { echo "exit status $APP_STATUS"; exit 1; }
}
second_window_comes_back ctrl+d "$surface_title"
second_window_comes_back ctrl+l "Quillmere: how it learns"

start_app "$app"
open_window ctrl+shift+l "$lab_title"
lab_window=$OPENED_WINDOW
# A run of a million starts, which takes minutes on every core: the starts by the field's
# mnemonic, then Run by its own.
xdotool key alt+s ctrl+a
xdotool type 1000000
xdotool key alt+r
wait_lab_threads "$APP_PID" -gt 0 30 || { echo "the lab's run never started"; exit 1; }
running_threads=$(lab_threads "$APP_PID")
x11_window destroy "$lab_window" || { echo "cannot destroy \"$lab_title\""; exit 1; }
if ! wait_lab_threads "$APP_PID" -eq 0 20; then
  echo "the lab window destroyed: its run goes on ($(lab_threads "$APP_PID") of the lab's threads)"
  exit 1
fi
kill -0 "$APP_PID" 2>/dev/null || { echo "destroying the lab window ended the program"; exit 1; }
open_window ctrl+shift+l "$lab_title"
[[ "$OPENED_WINDOW" != "$lab_window" ]] || { echo "Ctrl+Shift+L showed the old lab window"; exit 1; }
echo "the lab window destroyed during its run: its $running_threads threads ended, and" \
  "Ctrl+Shift+L showed a new lab window"
closes_again ctrl+shift+l "$lab_title" || exit 1
close_app 5 || { echo "closing: $CLOSE_SECONDS"; exit 1; }
((APP_STATUS == 0)) || { echo "exit status $APP_STATUS"; exit 1; }
