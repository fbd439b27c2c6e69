#!/usr/bin/env bash
# The shipped program under a real X server started with a report file: its window shows the
# report's network (a diagram unlike the one of a plain start, the same at every such start) and
# closes with status 0.
# usage: start_with_file.sh PROGRAM OUT REPORT
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
start_test "$1" "$2"
report=$3  # a report whose network differs from the one of a plain start
cp "$report" "$OUT/kept.txt"

window=694x492+0+0
diagram=389x199+8+11
shot() {  # shot NAME [ARG...]: starts the program, takes a screenshot, closes it with status 0
  local name=$1
  shift
  start_app "$APP" -- "$@"
  sleep 0.3
  import -window root "$OUT/$name.png"
  close_app 5 || { echo "$name: closing: $CLOSE_SECONDS"; exit 1; }
  ((APP_STATUS == 0)) || { echo "$name: status $APP_STATUS"; exit 1; }
}
shot plain
shot kept "$OUT/kept.txt"
shot again "$OUT/kept.txt"

changed=$(region_difference "$OUT/plain.png" "$OUT/kept.png" "$diagram")
same=$(region_difference "$OUT/kept.png" "$OUT/again.png" "$window")
echo "diagram pixels unlike a plain start: $changed; window pixels unlike the first start with it: $same"
[[ "$changed" =~ ^[0-9]+$ && "$changed" -gt 0 ]] || { echo "the report's network is not shown"; exit 1; }
[[ "$same" == 0 ]] || { echo "two starts with one report differ"; exit 1; }
