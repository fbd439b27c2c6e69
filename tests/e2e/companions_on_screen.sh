#!/usr/bin/env bash
# The shipped program under a real X server of 1600 x 1000 pixels, at scale 1 and at scale 2
# (800 x 500 of the program's own): with the main window at the screen's right edge, each
# companion window (Ctrl+D, Ctrl+L, Ctrl+Shift+L) opens wholly on the screen, never larger than
# it; where its least size is larger than the screen (the lab at scale 2), at the screen's corner.
# A window the user has resized, closed and opened again, keeps the user's size and place.
#
# usage: companions_on_screen.sh PROGRAM
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
app=$1
screen_width=1600
screen_height=1000

# geometry WINDOW: sets X, Y, WIDTH and HEIGHT to the window's place and size on the screen.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9-]+$')"
}

# open_from_main KEYS TITLE: the keys in the main window; sets OPENED_WINDOW to the window titled
# TITLE that they show.
open_from_main() {
  xdotool windowfocus --sync "$APP_WINDOW"
  xdotool key "$1"
  OPENED_WINDOW="$(x11_window find "$2" 30)" || { echo "$1 showed no \"$2\""; exit 1; }
}

# close_with KEYS TITLE WINDOW: the keys in the window close it again.
close_with() {
  xdotool windowfocus --sync "$3"
  xdotool key "$1"
  wait_gone "$2" && return 0
  echo "$1 did not close \"$2\""
  exit 1
}

# expect_on_screen SCALE TITLE WINDOW: the window is wholly on the screen, or, the lab at scale
# 2, at its corner.
expect_on_screen() {
  geometry "$3"
  local at="at $X,$Y, ${WIDTH}x$HEIGHT"
  if [[ "$2" == "Quillmere: the lab" && $1 == 2 ]]; then
    ((X == 0 && Y == 0)) || { echo "scale $1: \"$2\" $at, not at the screen's corner"; exit 1; }
  elif ((X < 0 || Y < 0 || X + WIDTH > screen_width || Y + HEIGHT > screen_height)); then
    echo "scale $1: \"$2\" $at, not wholly on the ${screen_width}x$screen_height screen"
    exit 1
  fi
  echo "scale $1: \"$2\" opened $at"
}

start_xvfb "${screen_width}x$screen_height"
for scale in 1 2; do
  start_app "$app" QT_SCALE_FACTOR=$scale
  geometry "$APP_WINDOW"
  xdotool windowmove --sync "$APP_WINDOW" $((screen_width - WIDTH)) 0
  for companion in "ctrl+d|Quillmere: what the network computes" "ctrl+l|Quillmere: how it learns" \
    "ctrl+shift+l|Quillmere: the lab"; do
    keys=${companion%%|*}
    title=${companion#*|}
    open_from_main "$keys" "$title"
    expect_on_screen "$scale" "$title" "$OPENED_WINDOW"
    close_with "$keys" "$title" "$OPENED_WINDOW"
  done

  # The user makes the window of how it learns smaller and moves it; opened again, it is there.
  open_from_main ctrl+l "Quillmere: how it learns"
  xdotool windowsize --sync "$OPENED_WINDOW" 900 600
  xdotool windowmove --sync "$OPENED_WINDOW" 30 40
  close_with ctrl+l "Quillmere: how it learns" "$OPENED_WINDOW"
  open_from_main ctrl+l "Quillmere: how it learns"
  geometry "$OPENED_WINDOW"
  ((X == 30 && Y == 40 && WIDTH == 900 && HEIGHT == 600)) ||
    { echo "scale $scale: resized by the user, opened again at $X,$Y, ${WIDTH}x$HEIGHT"; exit 1; }
  echo "scale $scale: resized by the user, opened again where the user left it"
  close_app 5 || { echo "closing: $CLOSE_SECONDS"; exit 1; }
  ((APP_STATUS == 0)) || { echo "exit status $APP_STATUS"; exit 1; }
done
