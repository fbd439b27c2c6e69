# Sourced first by the install and package tests:
#   source "$(dirname "${BASH_SOURCE[0]}")/install_session.sh"
# Sourcing it turns on strict mode and makes WORK, a scratch folder removed when the script
# exits. fail counts a failed check and the test goes on; finish reports the count at the end.
set -euo pipefail
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
FAILURES=0

# start_build_test BUILD_DIR PROGRAM SOURCE_DATA_DIR APP_ID: the start of a test of what the
# build tree installs: BUILD, DATA and ID as given; ends the test at once when PROGRAM is not
# built.
start_build_test() {
  BUILD=$1
  DATA=$3
  ID=$4
  [[ -x "$2" ]] || { echo "the program is not built: $2"; exit 1; }
}

# fail MESSAGE...: one check failed.
fail() {
  echo "FAIL: $*"
  FAILURES=$((FAILURES + 1))
}

# finish MESSAGE...: exits with status 1 when a check failed, otherwise prints MESSAGE.
finish() {
  if ((FAILURES > 0)); then
    echo "$FAILURES check(s) failed"
    exit 1
  fi
  echo "$*"
}
