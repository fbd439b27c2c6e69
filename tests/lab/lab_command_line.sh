#!/usr/bin/env bash
# quillmere-lab run as a user runs it: its options and exit statuses, the CSV the same for any
# number of threads and shards, the failure reports, the plots, and Ctrl+C.
# Usage: lab_command_line.sh LAB VERSION REPORT
set -euo pipefail
lab=$1
version=$2
report=$3  # a report whose table the lab can train
work="$(mktemp -d)"
trap 'umount "$work/full" 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../expect.sh"

# run ARGS...: sets STATUS, OUT and ERR.
run() {
  STATUS=0
  "$lab" "$@" >"$work/out" 2>"$work/err" || STATUS=$?
  OUT="$(cat "$work/out")"
  ERR="$(cat "$work/err")"
}

# The lines of a CSV after its header, sorted by start.
by_start() {
  local file
  for file; do tail -n +2 "$file"; done | sort -t, -k1,1n
}

run --help
expect "--help exits 0" test "$STATUS" -eq 0
expect "--help shows the usage" grep -q "^Usage: quillmere-lab \[OPTION\]" "$work/out"
expect "--help lists --shard" grep -q -- "--shard K/M" "$work/out"
run --version
expect "--version shows the project's version" test "$OUT" = "quillmere-lab $version"

for bad in "--bogus" "--starts 0" "--shard 4/3" "--preset xor" "--threads" "--plot p.gif"; do
  # shellcheck disable=SC2086  # the words are the options
  run $bad
  expect "'$bad' exits 2" test "$STATUS" -eq 2
  expect "'$bad' says what is wrong on stderr" grep -q "^quillmere-lab: " "$work/err"
  expect "'$bad' writes nothing on stdout" test -z "$OUT"
done

run --table "$work/no-such-report.txt"
expect "a missing table exits 1" test "$STATUS" -eq 1
expect "a missing table says so" \
  test "$ERR" = "quillmere-lab: $work/no-such-report.txt: cannot be read: there is no such file"
mkfifo "$work/table-fifo"
run --table "$work/table-fifo"
expect "a FIFO as the table is refused at once" test "$STATUS" -eq 1 -a "$ERR" = \
  "quillmere-lab: $work/table-fifo: cannot be read: it is a FIFO (named pipe), not a regular file"
printf 'Quillmere report 2\n' >"$work/later.txt"
run --table "$work/later.txt"
expect "a table that is not a report exits 1" test "$STATUS" -eq 1
expect "it says where the report goes wrong" grep -q "is not a report: line 1 (the first line)" \
  "$work/err"

run --table "$report" --starts 20 --max-runs 50
expect "a report's table trains" test "$STATUS" -eq 0
expect "the summary names the report" grep -q "^$(basename "$report"), window rule: 20 starts from seed 1" \
  "$work/out"
expect "nothing on stderr when it is not a terminal" test -z "$ERR"

# About half of XOR's starts learn within 260 runs.
common=(--starts 60 --max-runs 260 --seed 5)
run "${common[@]}" --threads 1 --csv "$work/one.csv" --failures "$work/fails"
expect "one thread exits 0" test "$STATUS" -eq 0
run "${common[@]}" --threads 8 --csv "$work/eight.csv"
expect "one thread and eight give the same CSV" cmp -s "$work/one.csv" "$work/eight.csv"
expect "the CSV has its header and a line per start" test "$(wc -l <"$work/one.csv")" -eq 61
expect "the CSV's header" test "$(head -1 "$work/one.csv")" = \
  "start,learnt,runs,steps,largest_error,class,HN(1).Weight(1),HN(1).Weight(2),HN(2).Weight(1),HN(2).Weight(2),ON.Weight(1),ON.Weight(2),HN(1).Bias,HN(2).Bias,ON.Bias"
unlearnt="$(awk -F, 'NR > 1 && $2 == 0' "$work/one.csv" | wc -l)"
expect "some starts are learnt and some not" test "$unlearnt" -gt 0 -a "$unlearnt" -lt 60
expect "a failure report per start not learnt" test "$(ls "$work/fails" | wc -l)" -eq "$unlearnt"
first_failed="$(awk -F, 'NR > 1 && $2 == 0 { print $1; exit }' "$work/one.csv")"
expect "a failure report says where it comes from" \
  test "$(head -1 "$work/fails/start-$first_failed.txt")" = "# XOR start $first_failed of seed 5, from the lab"
expect "the failure reports are reports" grep -q "^Quillmere report 1$" "$work/fails/start-$first_failed.txt"
printf 'mine\n' >"$work/fails/notes.txt"
run "${common[@]}" --failures "$work/fails"
expect "a failure folder of an earlier run is refused" test "$STATUS" -eq 1
expect "and says why" grep -q "holds $unlearnt report(s) of an earlier run" "$work/err"
expect "before any training: no summary" test -z "$OUT"
run "${common[@]}" --seed 6 --failures "$work/fails" --clear-failures --csv "$work/six.csv"
expect "--clear-failures exits 0" test "$STATUS" -eq 0
expect "the folder then holds this run's reports alone, and the user's own file" \
  test "$(ls "$work/fails" | grep -c '^start-')" -eq "$(awk -F, 'NR > 1 && $2 == 0' "$work/six.csv" | wc -l)" \
  -a "$(cat "$work/fails/notes.txt")" = mine

for k in 1 2 3; do
  run "${common[@]}" --shard "$k/3" --csv "$work/shard$k.csv"
  expect "shard $k/3 exits 0" test "$STATUS" -eq 0
done
expect "three shards merged by start are the whole run" \
  test "$(by_start "$work"/shard{1,2,3}.csv)" = "$(by_start "$work/one.csv")"

run --preset all --starts 4 --max-runs 30 --csv "$work/all.csv" --plot "$work/all.svg"
expect "--preset all exits 0" test "$STATUS" -eq 0
for preset in AND OR XOR NXOR; do
  expect "--preset all writes $preset's CSV" test -s "$work/all-$preset.csv"
  expect "--preset all sums up $preset" grep -q "^$preset, window rule: 4 starts" "$work/out"
done
expect "the SVG plot is SVG" grep -q "^<svg " "$work/all.svg"
# Every rule on every table, on one thread and on eight: the same CSVs, a summary each.
mkdir -p "$work/one" "$work/eight"
run --rule all --preset all --starts 6 --max-runs 40 --threads 1 --csv "$work/one/r.csv" \
  --plot "$work/rules.svg"
expect "--rule all --preset all exits 0" test "$STATUS" -eq 0
expect "a summary for every table and rule" test "$(grep -c ' rule' "$work/out")" -eq 28
expect "a rule's settings in its title" grep -q "^OR, online rule (eta 0.7, momentum 0): 6 starts" "$work/out"
run --rule all --preset all --starts 6 --max-runs 40 --threads 8 --csv "$work/eight/r.csv"
for preset in AND OR XOR NXOR; do
  for rule in window online batch fann-incremental fann-batch fann-rprop fann-quickprop; do
    expect "$preset by $rule: the same CSV on one thread and eight" \
      cmp -s "$work/one/r-$preset-$rule.csv" "$work/eight/r-$preset-$rule.csv"
  done
done
expect "the window's CSV counts runs" test "$(head -1 "$work/one/r-XOR-window.csv" | cut -d, -f3)" = runs
expect "the others count epochs" test "$(head -1 "$work/one/r-XOR-batch.csv" | cut -d, -f3)" = epochs
expect "the rules' plot counts row updates" grep -q ">steps to learn<" "$work/rules.svg"
run --rule fann-rprop --eta 0.5 --starts 2
expect "a rule that takes no rate names none" grep -q "^XOR, fann-rprop rule: 2 starts" "$work/out"

run --starts 8 --max-runs 300 --plot "$work/plot.png"
expect "the PNG plot is written" test "$(head -c 8 "$work/plot.png" | od -An -c | tr -d ' ')" = \
  '211PNG\r\n032\n'

run --starts 2 --csv "$work/no-such-dir/x.csv"
expect "a CSV that cannot be written exits 1" test "$STATUS" -eq 1
expect "and says which, and why" \
  test "$ERR" = "quillmere-lab: $work/no-such-dir/x.csv: cannot be written: No such file or directory"

# A CSV named through a symbolic link replaces the file the link points to and leaves the link; a
# dangling link makes the file it points to. Nothing planted beside the CSV is followed or touched.
printf 'old\n' >"$work/real.csv"
ln -s real.csv "$work/link.csv"
printf 'not the lab\x27s\n' >"$work/victim.txt"
ln -s victim.txt "$work/real.csv.part"
printf 'mine\n' >"$work/link.csv.part"
run --starts 3 --max-runs 20 --csv "$work/link.csv"
expect "a CSV through a link exits 0" test "$STATUS" -eq 0
expect "the link stays a link" test -L "$work/link.csv"
expect "the file it points to holds the CSV" test "$(wc -l <"$work/real.csv")" -eq 4
expect "a link planted at FILE.part is not followed" test "$(cat "$work/victim.txt")" = "not the lab's"
expect "a user's FILE.part stays" test "$(cat "$work/link.csv.part")" = mine
ln -s made-later.csv "$work/dangling.csv"
run --starts 3 --max-runs 20 --csv "$work/dangling.csv"
expect "a dangling link makes the file it points to" test -L "$work/dangling.csv" -a \
  "$(wc -l <"$work/made-later.csv")" -eq 4
printf 'kept\n' >"$work/private.csv"
chmod 600 "$work/private.csv"
run --starts 3 --max-runs 20 --csv "$work/private.csv"
expect "a replaced CSV keeps its mode" test "$(stat -c %a "$work/private.csv")" = 600
expect "no temporary file is left beside them" \
  test -z "$(find "$work" -maxdepth 1 -name '.*' -newer "$work/victim.txt")"

# What is not a regular file is refused before any training, with what it is.
mkfifo "$work/pipe"
ln -s /dev/null "$work/null-link"
for target in "$work/pipe" /dev/null "$work/null-link" "$work"; do
  run --starts 3 --max-runs 20 --csv "$target"
  expect "--csv $target is refused" test "$STATUS" -eq 1 -a -z "$OUT"
  expect "and says what it is" grep -q "cannot be written: is a .*, not a regular file" "$work/err"
done
run --starts 3 --max-runs 20 --plot "$work/null-link.svg"
ln -sf /dev/null "$work/plot-link.png"
run --starts 3 --max-runs 20 --plot "$work/plot-link.png"
expect "a plot onto a device is refused" test "$STATUS" -eq 1
expect "the device stays a device" test -c /dev/null
expect "the pipe stays a pipe" test -p "$work/pipe"

# A full disk: each kind of output fails with the system's reason and leaves the old file byte for
# byte, with no temporary file beside it. Needs root for a small file system of its own.
full="$work/full"
mkdir -p "$full"
if [[ "$(id -u)" == 0 ]] && mount -t tmpfs -o size=64k tmpfs "$full" 2>/dev/null; then
  for old in runs.csv plot.png plot.svg; do printf 'old %s\n' "$old" >"$full/$old"; done
  mkdir -p "$full/fails"
  head -c 100000 /dev/zero >"$full/filler" 2>/dev/null || true
  for output in "--csv $full/runs.csv" "--plot $full/plot.png" "--plot $full/plot.svg" \
    "--failures $full/fails"; do
    # shellcheck disable=SC2086  # the words are the options
    run --starts 40 --max-runs 40 $output
    expect "on a full disk, $output exits 1" test "$STATUS" -eq 1
    expect "and gives the system's reason" grep -q "No space left on device" "$work/err"
  done
  for old in runs.csv plot.png plot.svg; do
    expect "the old $old is as it was" test "$(cat "$full/$old")" = "old $old"
  done
  expect "no temporary file is left on the full disk" \
    test "$(ls -A "$full" | sort | tr '\n' ' ')" = "fails filler plot.png plot.svg runs.csv "
  umount "$full"
else
  echo "skipped: a full disk needs root and a tmpfs of its own"
fi

# The standard output and a pipe the shell opens are written as they stand.
run --starts 3 --max-runs 20 --csv -
expect "--csv - writes the CSV, then the summary, on standard output" \
  test "$(head -1 "$work/out" | cut -d, -f1)" = start -a "$(sed -n 5p "$work/out" | cut -d, -f1)" = "XOR"
STATUS=0
"$lab" --starts 3 --max-runs 20 --csv >(cat >"$work/from-pipe") >"$work/out" 2>"$work/err" || STATUS=$?
sleep 0.5
expect "--csv >(command) exits 0" test "$STATUS" -eq 0
expect "what comes out of the pipe is the CSV" test "$(wc -l <"$work/from-pipe")" -eq 4

# A pipe whose reader never reads: the CSV's writing waits, and Ctrl+C still ends the run at once
# with 130 and the summary of what was done.
"$lab" --starts 1000000 --max-runs 5 --threads 2 \
  --csv >(echo "$BASHPID" >"$work/reader.pid"; exec sleep 60) >"$work/out" 2>"$work/err" &
pid=$!
sleep 2
kill -INT "$pid"
STATUS=0
wait "$pid" || STATUS=$?
OUT="$(cat "$work/out")"
ERR="$(cat "$work/err")"
expect "Ctrl+C with the CSV's reader stalled exits 130" test "$STATUS" -eq 130
expect "and prints the summary of what was done" grep -q "incomplete: stopped after" "$work/out"
kill "$(cat "$work/reader.pid")" 2>/dev/null || true

# A standard output that does not take the summary fails the run.
run --starts 3 --max-runs 20 >/dev/full
STATUS=0
"$lab" --starts 3 --max-runs 20 >/dev/full 2>"$work/err" || STATUS=$?
ERR="$(cat "$work/err")"
expect "a full standard output exits 1" test "$STATUS" -eq 1
expect "and says the summary is lost" grep -q "the summary cannot be written" "$work/err"
STATUS=0
"$lab" --starts 3 --max-runs 20 >&- 2>"$work/err" || STATUS=$?
ERR="$(cat "$work/err")"
expect "a closed standard output exits 1" test "$STATUS" -eq 1
expect "and says so" grep -q "standard output is closed" "$work/err"
STATUS=0
"$lab" --version >/dev/full 2>"$work/err" || STATUS=$?
expect "--version onto a full device exits 1" test "$STATUS" -eq 1

# Every number within its range; the ends of the ranges run.
for bad in "--max-runs 9223372036854775807" "--max-runs 1000000001" "--eta 0" "--momentum 1" \
  "--rule textbook" "--shard 1/100000001"; do
  # shellcheck disable=SC2086  # the words are the options
  run $bad --starts 1
  expect "'$bad' exits 2" test "$STATUS" -eq 2
done
run --max-runs 1000000000 --starts 1 --preset OR --seed 18446744073709551615 --range 1000000 \
  --threads 1024 --shard 1/100000000 --eta 100 --momentum 0.999999
expect "the ends of every range are taken" test "$STATUS" -eq 0

# On a terminal a progress line shows on stderr.
if script -qec "\"$lab\" --starts 300 --max-runs 300 --threads 2" /dev/null >"$work/tty" 2>&1; then
  STATUS=0
else
  STATUS=$?
fi
expect "on a terminal it shows its progress" grep -q "XOR, window rule: [0-9]* of 300 starts" "$work/tty"

# Ctrl+C: a run far too long to finish stops at once, writes what is done, exits 130.
"$lab" --starts 1000000 --max-runs 300 --threads 2 --csv "$work/stopped.csv" >"$work/out" 2>"$work/err" &
pid=$!
sleep 1
kill -INT "$pid"
STATUS=0
wait "$pid" || STATUS=$?
OUT="$(cat "$work/out")"
ERR="$(cat "$work/err")"
expect "Ctrl+C exits 130" test "$STATUS" -eq 130
expect "the summary says it is incomplete" grep -q "incomplete: stopped after [0-9]* of 1000000" \
  "$work/out"
done_lines="$(($(wc -l <"$work/stopped.csv") - 1))"
expect "the CSV holds the starts that were done" test "$done_lines" -gt 0 -a "$done_lines" -lt 1000000
expect "in start order" test "$(tail -n +2 "$work/stopped.csv" | cut -d, -f1)" = \
  "$(tail -n +2 "$work/stopped.csv" | cut -d, -f1 | sort -n)"
expect "the summary counts them" grep -q "starts         $done_lines$" "$work/out"

# SIGTERM in the longest loop there is: a start of a billion runs, on a table whose target of
# 1e300 blows the network up, so that it is never learnt. It ends within a second.
sed -E '0,/^0( +0){2} +0\.1 /s//0    0        0        1e300 /' "$report" >"$work/never.txt"
"$lab" --table "$work/never.txt" --starts 1 --max-runs 1000000000 --csv "$work/term.csv" \
  >"$work/out" 2>"$work/err" &
pid=$!
sleep 1
started=$(date +%s%N)
kill -TERM "$pid"
STATUS=0
wait "$pid" || STATUS=$?
ended=$(date +%s%N)
expect "SIGTERM exits 143" test "$STATUS" -eq 143
expect "within a few seconds, even on a busy machine" test $(((ended - started) / 1000000)) -lt 5000
expect "the CSV of no start finished is its header" test "$(wc -l <"$work/term.csv")" -eq 1

end_checks
