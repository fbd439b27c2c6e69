#!/usr/bin/env bash
# The shipped program under a real X server: when another program destroys the main window (as
# `xdotool windowclose` does) during continuous training, the process ends within LIMIT seconds
# with exit status 0, also while the window of what the network computes is open. Destroying
# only that second window leaves the program running, and Ctrl+D shows that window again.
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

# open_surface: Ctrl+D from the main window; sets SURFACE_WINDOW.
open_surface() {
  click_at 680 480  # the window's background: the window takes the keyboard
  xdotool key ctrl+d
  SURFACE_WINDOW="$(x11_window find "$surface_title" 30)" ||
    { echo "Ctrl+D showed no surface window"; exit 1; }
}

start_xvfb

start_app "$app"
click_at 444 21  # Continuous
sleep 0.3
destroy_and_check "during continuous training" "$APP_WINDOW"

start_app "$app"
open_surface
click_at 444 21
sleep 0.3
destroy_and_check "with the surface window open" "$APP_WINDOW"

# The surface window alone: the program goes on, and the window comes back.
start_app "$app"
open_surface
x11_window destroy "$SURFACE_WINDOW" || { echo "cannot destroy the surface window"; exit 1; }
sleep 0.5
kill -0 "$APP_PID" 2>/dev/null || { echo "destroying the surface window ended the program"; exit 1; }
open_surface
echo "the surface window destroyed: the program ran on and Ctrl+D showed it again"
close_app 5 || { echo "closing: $CLOSE_SECONDS"; exit 1; }
((APP_STATUS == 0)) || { echo "exit status $APP_STATUS"; exit 1; }
