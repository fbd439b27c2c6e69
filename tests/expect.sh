# Sourced by the command-line tests: a check that counts its failures and says what it saw.
#   source "$(dirname "${BASH_SOURCE[0]}")/<the way up to tests/>/expect.sh"
# A test sets STATUS, OUT and ERR for each run of its program; FAILURES counts the checks that
# failed (expect's, or a test's own), and end_checks ends the test with them.
FAILURES=0

# expect WHAT CONDITION...: counts a failure when the condition does not hold.
expect() {
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what (status $STATUS, stdout '$OUT', stderr '$ERR')"
    FAILURES=$((FAILURES + 1))
  fi
}

# end_checks [MESSAGE...]: fails the test when a check failed, otherwise prints MESSAGE ("every
# check passed" when none is given).
end_checks() {
  if ((FAILURES > 0)); then
    echo "$FAILURES check(s) failed"
    exit 1
  fi
  echo "${*:-every check passed}"
}
