# Sourced by the window tests: starts a private Xvfb and the program on it.
# Sets DISPLAY, APP_PID and APP_WINDOW; stop_session ends both.

# start_xvfb [WIDTHxHEIGHT]: a screen of that size (1024x768 when not given), 24 bits deep.
start_xvfb() {
  local screen=${1:-1024x768} displayfile
  displayfile="$(mktemp)"
  Xvfb -displayfd 7 -screen 0 "${screen}x24" -nolisten tcp 7>"$displayfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [[ -s "$displayfile" ]] && break
    sleep 0.05
  done
  [[ -s "$displayfile" ]] || { echo "Xvfb did not start"; return 1; }
  export DISPLAY=":$(tr -d '[:space:]' <"$displayfile")"
  rm -f "$displayfile"
}

# start_app BINARY [env assignments...]: starts the program and waits for its window.
start_app() {
  local binary=$1
  shift
  env QT_QPA_PLATFORM=xcb "$@" "$binary" &
  APP_PID=$!
  APP_WINDOW="$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillmere$' | head -n 1)"
  [[ -n "$APP_WINDOW" ]] || { echo "no Quillmere window appeared"; return 1; }
  # The first paint has landed once the background's white corner shows.
  local deadline=$(($(date +%s) + 20))
  until [[ "$(import -window root -crop 1x1+2+2 +repage -depth 8 txt:- | awk 'NR == 2 {print $3}')" == "#FFFFFF" ]]; do
    (($(date +%s) >= deadline)) && { echo "the window was never painted"; return 1; }
    sleep 0.05
  done
  sleep 0.1
}

# wait_exit SECONDS: waits for the program to end; prints the elapsed seconds; fails on a timeout.
wait_exit() {
  local limit=$1 start now
  start=$(date +%s.%N)
  while kill -0 "$APP_PID" 2>/dev/null; do
    now=$(date +%s.%N)
    if (($(echo "$now - $start > $limit" | bc -l))); then
      echo "still running after ${limit}s"
      return 1
    fi
    sleep 0.005
  done
  now=$(date +%s.%N)
  echo "$now - $start" | bc -l
}

stop_session() {
  [[ -n "${APP_PID:-}" ]] && kill "$APP_PID" 2>/dev/null || true
  [[ -n "${XVFB_PID:-}" ]] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
}

# Centre of a control, from its place in the window (pixels).
click_at() {
  xdotool mousemove --sync "$1" "$2" click 1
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
