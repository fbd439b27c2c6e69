#!/usr/bin/env bash
# The shipped program under a real X server saving the maps over a file that exists: the
# question whether to replace it holds up no window, so a close request ends the program at once,
# also while the question is up and while a large image is being encoded, and the old file stays
# as it was unless the whole new image replaced it.
# usage: save_maps.sh PROGRAM OUT CLOSE_LIMIT
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
start_test "$1" "$2"
limit=$3
target="$OUT/maps.png"

# ask_to_replace [WIDTHxHEIGHT]: starts the program, opens the maps (Ctrl+D), at that size when
# given, chooses the old file in the save dialog (Ctrl+S) and waits for the question.
ask_to_replace() {
  echo "an older picture" >"$target"
  start_app "$APP"
  click_at 680 480  # the window's background takes the keyboard
  sleep 0.5
  xdotool key ctrl+d
  surface="$(x11_window find "Quillmere: what the network computes" 30)" ||
    { echo "the maps did not open"; exit 1; }
  sleep 1
  if [[ -n "${1:-}" ]]; then
    xdotool windowsize "$surface" "${1%x*}" "${1#*x}"
    sleep 3  # the maps drawn at that size: nothing but the save is under way at the close
  fi
  xdotool mousemove --sync 200 200 key ctrl+s  # the keyboard follows the pointer: no manager
  local dialog
  dialog="$(x11_window find "Save the maps as an image" 30)" || { echo "no save dialog"; exit 1; }
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  # The name field, at the dialog's bottom left: its text replaced by the old file's name.
  xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT - 54)) click 1
  xdotool key ctrl+a type --delay 5 "$target"
  xdotool key Return
  sleep 1
  question="$(xdotool search --onlyvisible --name "Save the maps as an image" | tail -1)"
  [[ -n "$question" ]] || { echo "no question"; exit 1; }
}

close_and_check() {
  local when=$1
  close_app "$limit" || { echo "closing $when: $CLOSE_SECONDS"; exit 1; }
  echo "closed $when after ${CLOSE_SECONDS}s with status $APP_STATUS"
  ((APP_STATUS == 0)) || exit 1
}

ask_to_replace
import -window root "$OUT/question.png"
close_and_check "while the question is up"
[[ "$(cat "$target")" == "an older picture" ]] || { echo "replaced without an answer"; exit 1; }

# Yes, then a close while a large image is encoded: the program ends at once, and the file is
# the old one or the whole new image.
ask_to_replace 2400x1800
eval "$(xdotool getwindowgeometry --shell "$question")"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key Return
close_and_check "while the image is encoded"
if [[ "$(cat "$target")" != "an older picture" ]]; then
  identify "$target" >/dev/null || { echo "a broken image was left"; exit 1; }
fi
leftovers=$(find "$OUT" -maxdepth 1 -name 'maps.png?*' | wc -l)
((leftovers == 0)) || { echo "temporary files were left"; exit 1; }
echo "the file after the close: $(head -c 16 "$target" | tr -c '[:print:]' '.')"
