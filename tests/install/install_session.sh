# Sourced first by the install and package tests:
#   source "$(dirname "${BASH_SOURCE[0]}")/install_session.sh"
# Sourcing it turns on strict mode and makes WORK, a scratch folder removed when the script
# exits. fail counts a failed check and the test goes on; end_checks (from expect.sh) reports the
# count at the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../expect.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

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

# check_documents ROOT: the README and the report format stand in ROOT/share/doc/quillmere as in
# the source, every link of the README leads to a file shipped beside it, and every file of that
# folder the manual page (ROOT/share/man/man1/quillmere.1.gz) names is there.
check_documents() {
  local root=$1 doc="$1/share/doc/quillmere" source="$DATA/.." link named
  cmp -s "$doc/README.md" "$source/README.md" || fail "$doc/README.md is not the README"
  cmp -s "$doc/docs/report-format.md" "$source/docs/report-format.md" ||
    fail "$doc/docs/report-format.md is not the report format"
  while read -r link; do
    [[ -f "$doc/$link" ]] || fail "the README's link $link leads to no file in $doc"
  done < <(grep -o '](\([^)#]*\))' "$source/README.md" | sed 's/^](\(.*\))$/\1/' | sort -u)
  # Without roff's escapes: "\&" (nothing) and font changes such as "\fR".
  named="$(zcat "$root/share/man/man1/quillmere.1.gz" | sed -e 's/\\&//g' -e 's/\\f[A-Z]//g' |
    grep -o '/usr/share/doc/quillmere/[^ ,]*' | sort -u)"
  [[ -n "$named" ]] || fail "the manual page names no document"
  while read -r file; do
    [[ -f "$root/${file#/usr/}" ]] || fail "the manual page names $file, which is not installed"
  done <<<"$named"
}
