# Sourced first by the window tests: starts a private Xvfb and the program on it.
#   source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
# Sourcing it turns on strict mode and ends the session when the script exits. Sets DISPLAY,
# APP_PID and APP_WINDOW; stop_session ends the program and Xvfb.
set -euo pipefail

# start_xvfb [WIDTHxHEIGHT]: a screen of that size (1024x768 when not given), 24 bits deep, on
# the first free display. The server does not reset when its last client leaves (-noreset):
# a reset refuses new connections for a moment, and on a busy machine a test that starts the
# program again right after closing it, or a helper that connects just after another left,
# would meet that moment ("cannot open the display").
start_xvfb() {
  local screen=${1:-1024x768} displayfile
  displayfile="$(mktemp)"
  Xvfb -displayfd 7 -screen 0 "${screen}x24" -nolisten tcp -noreset 7>"$displayfile" \
    >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 600); do
    [[ -s "$displayfile" ]] && break
    sleep 0.05
  done
  [[ -s "$displayfile" ]] || { echo "Xvfb did not start"; return 1; }
  export DISPLAY=":$(tr -d '[:space:]' <"$displayfile")"
  rm -f "$displayfile"
}

# The X11 helper (x11_window) comes from the test's environment: QUILLMERE_X11_WINDOW.
x11_window() {
  "${QUILLMERE_X11_WINDOW:?the test sets QUILLMERE_X11_WINDOW to the x11_window helper}" "$@"
}

# start_app BINARY [env assignments...] [-- ARGUMENT...]: starts the program, with the arguments
# after "--" on its command line, and waits for its window's first paint (the background's white
# corner on the screen).
start_app() {
  local binary=$1 assignments=()
  shift
  while (($# > 0)) && [[ "$1" != -- ]]; do
    assignments+=("$1")
    shift
  done
  (($# > 0)) && shift
  env QT_QPA_PLATFORM=xcb "${assignments[@]}" "$binary" "$@" &
  APP_PID=$!
  APP_WINDOW="$(x11_window find Quillmere 60)" || { echo "no Quillmere window appeared"; return 1; }
  x11_window wait-painted "$APP_WINDOW" 60 || { echo "the window was never painted"; return 1; }
}

# close_app SECONDS: asks the window to close, as its close box does, and waits for the program
# to end. Sets CLOSE_SECONDS to the seconds that took (or the helper's complaint) and APP_STATUS
# to the program's exit status; fails when it still runs SECONDS after the request.
close_app() {
  local limit=$1
  APP_STATUS=0
  if ! CLOSE_SECONDS=$(x11_window close-and-time "$APP_WINDOW" "$APP_PID" "$limit"); then
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
    return 1
  fi
  wait "$APP_PID" || APP_STATUS=$?
}

# wait_gone TITLE: waits up to ten seconds until no window is titled TITLE; fails when one still
# is.
wait_gone() {
  for _ in $(seq 100); do
    x11_window find "$1" 0 >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

stop_session() {
  [[ -n "${APP_PID:-}" ]] && kill "$APP_PID" 2>/dev/null || true
  [[ -n "${XVFB_PID:-}" ]] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap stop_session EXIT

# start_test PROGRAM OUT [WIDTHxHEIGHT]: the start of a test that keeps screenshots: APP is the
# program, OUT the folder for the screenshots (made if missing), and a private Xvfb runs.
start_test() {
  APP=$1
  OUT=$2
  mkdir -p "$OUT"
  start_xvfb "${3:-}"
}

# Centre of a control, from its place in the window (pixels).
click_at() {
  x11_window click "$1" "$2"
}

# Pixels that differ between the same region of two screenshots: REGION is WxH+X+Y.
region_difference() {
  local a=$1 b=$2 region=$3 dir
  dir="$(mktemp -d)"
  convert "$a" -crop "$region" +repage "$dir/a.png"
  convert "$b" -crop "$region" +repage "$dir/b.png"
  compare -metric AE "$dir/a.png" "$dir/b.png" null: 2>&1 || true
  rm -rf "$dir"
}

# wait_for_change BEFORE REGION SECONDS AFTER: takes screenshots into AFTER until REGION differs
# from the screenshot BEFORE, for at most SECONDS; fails when it never does. The window may be
# slow to repaint on a busy machine, so no fixed pause is trusted.
wait_for_change() {
  local before=$1 region=$2 seconds=$3 after=$4 deadline
  deadline=$(($(date +%s) + seconds))
  while :; do
    import -window root "$after"
    [[ "$(region_difference "$before" "$after" "$region")" != 0 ]] && return 0
    (($(date +%s) >= deadline)) && return 1
    sleep 0.1
  done
}
