#!/usr/bin/env bash
# The program's command line, run as a user runs it: quillmere [--help] [--version] [FILE].
# Usage: command_line.sh PROGRAM VERSION REPORT
# Everything refused is refused before the window system is reached: the platform is set to one
# that does not exist, so a program that tried to open a window would fail with Qt's complaint
# instead of ours.
set -euo pipefail
app=$1
version=$2
report=$3  # a report the program reads
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=no-such-platform
failures=0

# run ARGS...: sets STATUS, OUT and ERR.
run() {
  STATUS=0
  { "$app" "$@" >"$work/out" 2>"$work/err"; } 2>/dev/null || STATUS=$?  # quiet about an abort
  OUT="$(cat "$work/out")"
  ERR="$(cat "$work/err")"
}

# expect WHAT CONDITION...: counts a failure when the condition does not hold.
expect() {
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what (status $STATUS, stdout '$OUT', stderr '$ERR')"
    failures=$((failures + 1))
  fi
}

lines() { [[ -z "$1" ]] && echo 0 || printf '%s\n' "$1" | wc -l; }

for help in --help -h; do
  run "$help"
  expect "$help exits 0" test "$STATUS" -eq 0
  expect "$help shows the usage" grep -q "^Usage: quillmere \[options\] \[FILE\]$" "$work/out"
  expect "$help lists --version and FILE" grep -q -- "--version" "$work/out"
  expect "$help writes nothing on stderr" test -z "$ERR"
done

for option in --version -v; do
  run "$option"
  expect "$option exits 0" test "$STATUS" -eq 0
  expect "$option shows the project's version" test "$OUT" = "quillmere $version"
done

run --bogus
expect "an unknown option exits 2" test "$STATUS" -eq 2
expect "an unknown option says so in one line" \
  test "$ERR" = "quillmere: Unknown option 'bogus'. See quillmere --help."
expect "an unknown option writes nothing on stdout" test -z "$OUT"

run one.txt two.txt
expect "two files exit 2" test "$STATUS" -eq 2
expect "two files are refused in one line" test "$(lines "$ERR")" -eq 1

# A report the program can read, and ways of spoiling it.
cp "$report" "$work/kept.txt"
head -n 12 "$work/kept.txt" >"$work/truncated.txt"
sed 's/^Quillmere report 1$/Quillmere report 2/' "$work/kept.txt" >"$work/later.txt"
sed 's/^HN(2).Bias .*/HN(2).Bias  none/' "$work/kept.txt" >"$work/spoilt.txt"
printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR' >"$work/binary.png"
mkdir "$work/folder"

refuse() {
  local name=$1 words=$2
  run "$work/$name"
  expect "$name exits 1" test "$STATUS" -eq 1
  expect "$name is refused in one line on stderr" test "$(lines "$ERR")" -eq 1
  expect "$name: the message names the file and the problem" \
    grep -qF "quillmere: $work/$name $words" "$work/err"
  expect "$name: no window was tried" bash -c "! grep -q 'platform' '$work/err'"
  expect "$name writes nothing on stdout" test -z "$OUT"
}
refuse missing.txt "cannot be read: there is no such file"
refuse folder "is not a report: it is not a regular file"
refuse truncated.txt "is not a report: line 13 (the training table's title): missing"
refuse later.txt "is not a report: line 1 (the first line): a report of version 2"
refuse spoilt.txt "is not a report: line 11 (HN(2).Bias): not a number: \"none\""
refuse binary.png "is not a report: line 1: bytes that are not UTF-8 text"

# A good report goes on to the window, which the made-up platform then refuses; so do the
# toolkit's own options, which are let through to it.
for args in "$work/kept.txt" "-platform no-such-plugin $work/kept.txt" "-- $work/kept.txt"; do
  # shellcheck disable=SC2086
  run $args
  expect "'$args' reaches the window system" grep -q "platform plugin" "$work/err"
done

((failures == 0)) || { echo "$failures checks failed"; exit 1; }
