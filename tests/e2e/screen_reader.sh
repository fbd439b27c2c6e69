#!/usr/bin/env bash
# The shipped program as a screen reader meets it: on a private session bus with its own
# accessibility bus and a private X server, the program's accessible tree is read over at-spi
# (accessible_tree.py says what is checked).
# Usage: screen_reader.sh PROGRAM NAMES_FILE
set -euo pipefail
app=$1
names=$2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# A bus of our own, so that nothing of the machine's desktop is touched or listened to.
if [[ -z "${QUILLMERE_PRIVATE_BUS:-}" ]]; then
  exec env QUILLMERE_PRIVATE_BUS=1 dbus-run-session -- "$0" "$@"
fi
source "$here/xvfb_session.sh"
launcher_pid=
stop_all() {
  [[ -n "$launcher_pid" ]] && kill "$launcher_pid" 2>/dev/null || true
  stop_session
}
trap stop_all EXIT

start_xvfb
/usr/libexec/at-spi-bus-launcher --launch-immediately 2>/dev/null &
launcher_pid=$!
start_app "$app" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
/usr/bin/python3 "$here/accessible_tree.py" "$names"
