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
source "$(dirname "${BASH_SOURCE[0]}")/../../expect.sh"

# run ARGS...: sets STATUS, OUT and ERR.
run() {
  STATUS=0
  { "$app" "$@" >"$work/out" 2>"$work/err"; } 2>/dev/null || STATUS=$?  # quiet about an abort
  OUT="$(cat "$work/out")"
  ERR="$(cat "$work/err")"
}

lines() { [[ -z "$1" ]] && echo 0 || printf '%s\n' "$1" | wc -l; }

for help in --help -h; do
  run "$help"
  expect "$help exits 0" test "$STATUS" -eq 0
  expect "$help shows the usage" grep -q "^Usage: quillmere \[options\] \[FILE\]$" "$work/out"
  expect "$help lists --version and FILE" grep -q -- "--version" "$work/out"
  expect "$help lists none of the toolkit's options" bash -c "! grep -q -e platform -e '-name' '$work/out'"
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
ln -s loop-b "$work/loop-a"
ln -s loop-a "$work/loop-b"
mkfifo "$work/fifo"
refuse missing.txt "cannot be read: there is no such file"
refuse folder "is not a report: it is not a regular file"
refuse fifo "is not a report: it is not a regular file"
refuse loop-a "cannot be read: its symbolic links go round in a loop"
refuse truncated.txt "is not a report: line 13 (the training table's title): missing"
refuse later.txt "is not a report: line 1 (the first line): a report of version 2"
refuse spoilt.txt "is not a report: line 11 (HN(2).Bias): not a number: \"none\""
refuse binary.png "is not a report: line 1: bytes that are not UTF-8 text"

run ""
expect "an empty name exits 1" test "$STATUS" -eq 1
expect "an empty name is refused as no file" \
  test "$ERR" = 'quillmere: "" cannot be read: there is no such file'

# A name reaches the terminal with its control characters and stray bytes as escapes: a line
# feed or the escape that begins a terminal's command never stands in it as it is.
run "$work/a"$'\n'"b"$'\e'"[31m"$'\xff'".txt"
expect "a strange name exits 1" test "$STATUS" -eq 1
expect "a strange name is refused in one line" test "$(lines "$ERR")" -eq 1
expect "a strange name is shown with escapes" \
  test "$ERR" = "quillmere: $work/a\\u{A}b\\u{1B}[31m\\xFF.txt cannot be read: there is no such file"
run $'--bo\e[2Jgus'
expect "an option with an escape is shown with it escaped" \
  test "$ERR" = "quillmere: Unknown option 'bo\\u{1B}[2Jgus'. See quillmere --help."

# A refusal says where a report goes wrong, but repeats nothing of a text that is none.
printf 'password=hunter2 and more\n' >"$work/secret.txt"
run "$work/secret.txt"
expect "another text is refused" test "$STATUS" -eq 1
expect "another text's words are not repeated" bash -c "! grep -q hunter2 '$work/err'"
QUILLMERE_SECRET=hunter2 run /proc/self/environ
expect "the environment is refused" test "$STATUS" -eq 1
expect "the environment is not repeated" bash -c "! grep -q hunter2 '$work/err'"

# Without a display the window cannot be shown: one line, status 1, not Qt's abort.
for args in "" "$work/kept.txt"; do
  STATUS=0
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$app" $args >"$work/out" 2>"$work/err" ||
    STATUS=$?
  OUT="$(cat "$work/out")"
  ERR="$(cat "$work/err")"
  expect "'$args' without a display exits 1" test "$STATUS" -eq 1
  expect "'$args' without a display says so in one line" \
    test "$ERR" = "quillmere: needs a display to show its window, and neither DISPLAY nor WAYLAND_DISPLAY is set."
done

# A good report goes on to the window, which the made-up platform then refuses; so do the
# toolkit's own options, which are let through to it.
cp "$report" "$work/r"$'\xe9'"sum"$'\xe9'".txt"  # a name in Latin-1, not UTF-8
for args in "$work/kept.txt" "-platform no-such-plugin $work/kept.txt" "-- $work/kept.txt" \
  "-name quill $work/kept.txt" "-style fusion -reverse -title t -display :0 $work/kept.txt" \
  "$work/r"$'\xe9'"sum"$'\xe9'".txt"; do
  # shellcheck disable=SC2086
  run $args
  expect "'$args' reaches the window system" grep -q "platform plugin" "$work/err"
done

end_checks
