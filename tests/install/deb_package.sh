#!/usr/bin/env bash
# `cpack -G DEB` in the build tree makes quillmere_<version>_<arch>.deb whose control fields name
# the package, its version, this machine's architecture and the libraries the binary links
# (found by dpkg-shlibdeps), and whose files are the stripped program and lab (which runs), the
# three desktop files, the manual pages, the changelog and the copyright under /usr, as they are in
# the source tree and valid where they land; and Debian's own checker, lintian, finds no error and
# no warning in it.
# Usage: deb_package.sh CPACK BUILD_DIR PROGRAM SOURCE_DATA_DIR APP_ID VERSION
source "$(dirname "${BASH_SOURCE[0]}")/install_session.sh"
cpack=$1
start_build_test "$2" "$3" "$4" "$5"
version=$6

"$cpack" -G DEB -B "$WORK/out" --config "$BUILD/CPackConfig.cmake"

arch="$(dpkg --print-architecture)"
deb="$WORK/out/quillmere_${version}_${arch}.deb"
if [[ ! -f "$deb" ]]; then
  echo "no $deb; made:"
  ls "$WORK/out"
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
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6 qt6-qpa-plugins libfann2; do
  printf '%s\n' "${names[@]}" | grep -qx -- "$lib" || fail "Depends does not name $lib: $depends"
done
# Versions from the shared-library files, not names typed by hand.
[[ "$depends" =~ libqt6widgets6\ \(\>=\ [0-9] ]] || fail "libqt6widgets6 has no minimum version: $depends"

contents="$(dpkg-deb --contents "$deb" | awk '{print $NF}')"
for f in ./usr/bin/quillmere \
         ./usr/bin/quillmere-lab \
         "./usr/share/applications/$ID.desktop" \
         "./usr/share/icons/hicolor/scalable/apps/$ID.svg" \
         "./usr/share/metainfo/$ID.metainfo.xml" \
         ./usr/share/man/man1/quillmere.1.gz \
         ./usr/share/man/man1/quillmere-lab.1.gz \
         ./usr/share/doc/quillmere/changelog.gz \
         ./usr/share/doc/quillmere/copyright \
         ./usr/share/doc/quillmere/README.md \
         ./usr/share/doc/quillmere/docs/report-format.md; do
  grep -qxF -- "$f" <<<"$contents" || fail "the package lacks $f"
done
outside="$(grep -v -e '^\./$' -e '^\./usr/' <<<"$contents" || true)"
[[ -z "$outside" ]] || fail "files outside /usr: $outside"

dpkg-deb --extract "$deb" "$WORK/root"
root="$WORK/root/usr"
binary="$root/bin/quillmere"
[[ -x "$binary" ]] || fail "the packaged program is not executable"
description="$(file -b "$binary")"
[[ "$description" == *ELF*executable* && "$description" == *", stripped"* ]] ||
  fail "the packaged program is not a stripped executable: $description"
[[ "$(file -b "$root/bin/quillmere-lab")" == *ELF*executable*", stripped"* ]] ||
  fail "the packaged lab is not a stripped executable"
"$root/bin/quillmere-lab" --starts 3 --max-runs 5 >/dev/null || fail "the packaged lab does not run"
cmp -s "$root/share/applications/$ID.desktop" "$DATA/$ID.desktop" || fail "the packaged desktop file differs"
cmp -s "$root/share/icons/hicolor/scalable/apps/$ID.svg" "$DATA/$ID.svg" || fail "the packaged icon differs"
cmp -s "$root/share/metainfo/$ID.metainfo.xml" "$DATA/$ID.metainfo.xml" || fail "the packaged metainfo differs"
desktop-file-validate "$root/share/applications/$ID.desktop" || fail "the packaged desktop file does not validate"
appstreamcli validate-tree --no-net --strict "$root" || fail "the packaged tree does not validate"
# The changelog's newest entry is this version. The package is built by its own developers, so it
# is what Debian calls native, and its Debian-format changelog is named changelog.gz.
zcat "$root/share/doc/quillmere/changelog.gz" >"$WORK/changelog"
logged="$(dpkg-parsechangelog -l "$WORK/changelog" -S Version)"
[[ "$logged" == "$version" ]] || fail "the changelog's newest version is $logged, not $version"
cmp -s "$WORK/changelog" "$DATA/changelog" || fail "the packaged changelog differs"
cmp -s "$root/share/doc/quillmere/copyright" "$DATA/copyright" || fail "the packaged copyright differs"
check_documents "$root"

# lintian: no error and no warning, and no tag suppressed. The informational tags it prints
# (hardening-no-bindnow, hardening-no-fortify-functions, binary-has-unneeded-section) concern how
# the release build links and strips the program; they are notes, not faults.
lintian_status=0
lintian --fail-on error,warning --display-info "$deb" >"$WORK/lintian.txt" 2>&1 || lintian_status=$?
grep -v 'with root privileges' "$WORK/lintian.txt" || true
((lintian_status == 0)) || fail "lintian found an error or a warning"

end_checks "package $(basename "$deb") is complete"
