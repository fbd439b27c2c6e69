#!/usr/bin/env bash
# The shipped program under a real X server: when another program destroys the main window (as
# `xdotool windowclose` does) during continuous training, the process ends within LIMIT seconds
# with exit status 0, also while the window of what the network computes is open. Destroying
# only a second window (that one, or the window of how it learns), also during a batch started
# from it, leaves the program running, and its key (Ctrl+D, Ctrl+L) shows that window again.
#
# usage: destroyed_window.sh PROGRAM [LIMIT]
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
app=$1
limit=${2:-1}
surface_title="Quillmere: what the network computes"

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
  close_app 5 || { echo "closing: $CLOSE_SECONDS"; exit 1; }
  ((APP_STATUS == 0)) || { echo "exit status $APP_STATUS"; exit 1; }
}
second_window_comes_back ctrl+d "$surface_title"
second_window_comes_back ctrl+l "Quillmere: how it learns"
