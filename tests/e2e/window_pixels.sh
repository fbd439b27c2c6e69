#!/usr/bin/env bash
# Runs one check of the window_pixels driver (see window_pixels.cpp) under a private Xvfb, once
# for each scale factor from FIRST to LAST hundredths in steps of STEP, each in a fresh process.
#
# usage: window_pixels.sh DRIVER CHECK FIRST LAST STEP
set -euo pipefail
driver=$1
check=$2
first=$3
last=$4
step=$5
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xvfb_session.sh"
trap stop_session EXIT

# Room for the window at the largest scale: 694 x 492 pixels times 3.3 is 2290 x 1624.
start_xvfb 2400x1700
failed=()
for ((hundredths = first; hundredths <= last; hundredths += step)); do
  scale=$(printf '%d.%02d' $((hundredths / 100)) $((hundredths % 100)))
  QT_SCALE_FACTOR=$scale "$driver" "$check" || failed+=("$scale")
done
if ((${#failed[@]} > 0)); then
  echo "FAIL: $check at scale ${failed[*]}"
  exit 1
fi
echo "$check: passed at every scale from $first to $last hundredths in steps of $step"
