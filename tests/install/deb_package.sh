#!/usr/bin/env bash
# `cpack -G DEB` in the build tree makes quillmere_<version>_<arch>.deb whose control fields name
# the package, its version, this machine's architecture and the libraries the binary links
# (found by dpkg-shlibdeps), and whose files are the stripped program, the three desktop files,
# the manual page, the changelog and the copyright under /usr, as they are in the source tree and
# valid where they land; and Debian's own checker, lintian, finds no error and no warning in it.
# Usage: deb_package.sh CPACK BUILD_DIR PROGRAM SOURCE_DATA_DIR APP_ID VERSION
set -euo pipefail
cpack=$1
build=$2
program=$3
data=$4
id=$5
version=$6

[[ -x "$program" ]] || { echo "the program is not built: $program"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

"$cpack" -G DEB -B "$work/out" --config "$build/CPackConfig.cmake"

arch="$(dpkg --print-architecture)"
deb="$work/out/quillmere_${version}_${arch}.deb"
if [[ ! -f "$deb" ]]; then
  echo "no $deb; made:"
  ls "$work/out"
  exit 1
fi
dpkg-deb --info "$deb"

# field NAME: the value of one control field.
field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == quillmere ]] || fail "Package is '$(field Package)'"
[[ "$(field Version)" == "$version" ]] || fail "Version is '$(field Version)', not $version"
[[ "$(field Architecture)" == "$arch" ]] || fail "Architecture is '$(field Architecture)', not $arch"
[[ "$(field Section)" == education ]] || fail "Section is '$(field Section)'"
[[ "$(field Maintainer)" == "Quillmere developers <quillmere@users.noreply.github.io>" ]] ||
  fail "Maintainer is '$(field Maintainer)'"
[[ -n "$(field Homepage)" ]] || fail "no Homepage"
[[ "$(field Description | head -n 1)" =~ [a-z] ]] || fail "no summary in Description"

# Depends: one entry per package, each maybe with a version in brackets.
depends="$(field Depends)"
mapfile -t names < <(tr ',' '\n' <<<"$depends" | sed -e 's/(.*)//' -e 's/[[:space:]]//g' | grep -v '^$')
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6 qt6-qpa-plugins; do
  printf '%s\n' "${names[@]}" | grep -qx -- "$lib" || fail "Depends does not name $lib: $depends"
done
# Versions from the shared-library files, not names typed by hand.
[[ "$depends" =~ libqt6widgets6\ \(\>=\ [0-9] ]] || fail "libqt6widgets6 has no minimum version: $depends"

contents="$(dpkg-deb --contents "$deb" | awk '{print $NF}')"
for f in ./usr/bin/quillmere \
         "./usr/share/applications/$id.desktop" \
         "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
         "./usr/share/metainfo/$id.metainfo.xml" \
         ./usr/share/man/man1/quillmere.1.gz \
         ./usr/share/doc/quillmere/changelog.gz \
         ./usr/share/doc/quillmere/copyright; do
  grep -qxF -- "$f" <<<"$contents" || fail "the package lacks $f"
done
outside="$(grep -v -e '^\./$' -e '^\./usr/' <<<"$contents" || true)"
[[ -z "$outside" ]] || fail "files outside /usr: $outside"

dpkg-deb --extract "$deb" "$work/root"
root="$work/root/usr"
binary="$root/bin/quillmere"
[[ -x "$binary" ]] || fail "the packaged program is not executable"
description="$(file -b "$binary")"
[[ "$description" == *ELF*executable* && "$description" == *", stripped"* ]] ||
  fail "the packaged program is not a stripped executable: $description"
cmp -s "$root/share/applications/$id.desktop" "$data/$id.desktop" || fail "the packaged desktop file differs"
cmp -s "$root/share/icons/hicolor/scalable/apps/$id.svg" "$data/$id.svg" || fail "the packaged icon differs"
cmp -s "$root/share/metainfo/$id.metainfo.xml" "$data/$id.metainfo.xml" || fail "the packaged metainfo differs"
desktop-file-validate "$root/share/applications/$id.desktop" || fail "the packaged desktop file does not validate"
appstreamcli validate-tree --no-net --strict "$root" || fail "the packaged tree does not validate"
# The changelog's newest entry is this version. The package is built by its own developers, so it
# is what Debian calls native, and its Debian-format changelog is named changelog.gz.
zcat "$root/share/doc/quillmere/changelog.gz" >"$work/changelog"
logged="$(dpkg-parsechangelog -l "$work/changelog" -S Version)"
[[ "$logged" == "$version" ]] || fail "the changelog's newest version is $logged, not $version"
cmp -s "$work/changelog" "$data/changelog" || fail "the packaged changelog differs"
cmp -s "$root/share/doc/quillmere/copyright" "$data/copyright" || fail "the packaged copyright differs"

# lintian: no error and no warning, and no tag suppressed. The informational tags it prints
# (hardening-no-bindnow, hardening-no-fortify-functions, binary-has-unneeded-section) concern how
# the release build links and strips the program; they are notes, not faults.
lintian_status=0
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.txt" 2>&1 || lintian_status=$?
grep -v 'with root privileges' "$work/lintian.txt" || true
((lintian_status == 0)) || fail "lintian found an error or a warning"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package $(basename "$deb") is complete"
