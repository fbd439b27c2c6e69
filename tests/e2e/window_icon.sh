#!/usr/bin/env bash
# The shipped program under a real X server, run from where it was built: its window hands the
# window system (the taskbar, Alt+Tab) the program's own icon, at every size it was rendered in
# up to 128, the largest that Qt passes on.
set -euo pipefail
app=$1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xvfb_session.sh"
trap stop_session EXIT

start_xvfb
start_app "$app"
sizes="$(xprop -id "$APP_WINDOW" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr -dc '0-9x \n')"
echo "_NET_WM_ICON holds:" $sizes
for size in 16 22 24 32 48 64 128; do
  grep -qx " $size x $size" <<<"$sizes" || { echo "no $size x $size icon"; exit 1; }
done
