#!/usr/bin/env bash
# `cmake --install` of the build tree, once with the prefix /usr as a package installs it, once
# with a prefix of its own: the program, the three desktop files and the documents land in the
# standard places of that prefix and nowhere else, unchanged, and the launcher they form holds
# together (its command and icon are installed, and the software-centre entry finds its
# launcher); the README's links and the manual page's SEE ALSO lead to installed files.
# Usage: install_tree.sh CMAKE BUILD_DIR PROGRAM SOURCE_DATA_DIR APP_ID
source "$(dirname "${BASH_SOURCE[0]}")/install_session.sh"
cmake=$1
start_build_test "$2" "$3" "$4" "$5"

# check_tree ROOT: ROOT is what the prefix became on disk.
check_tree() {
  local root=$1
  local desktop="$root/share/applications/$ID.desktop"
  local icon="$root/share/icons/hicolor/scalable/apps/$ID.svg"
  local metainfo="$root/share/metainfo/$ID.metainfo.xml"
  local binary="$root/bin/quillmere"

  [[ -f "$binary" && -x "$binary" ]] || fail "no executable $binary"
  file -b "$binary" | grep -q '^ELF .* executable' || fail "$binary is not an ELF executable"
  local lab="$root/bin/quillmere-lab"
  [[ -f "$lab" && -x "$lab" ]] || fail "no executable $lab"
  [[ -f "$root/share/man/man1/quillmere-lab.1.gz" ]] || fail "no manual page of quillmere-lab"
  for f in "$desktop" "$icon" "$metainfo"; do
    if [[ ! -f "$f" ]]; then
      fail "missing $f"
    elif [[ -x "$f" ]]; then
      fail "$f is installed executable"
    fi
  done
  [[ -f "$desktop" ]] && ! cmp -s "$desktop" "$DATA/$ID.desktop" && fail "$desktop differs from its source"
  [[ -f "$icon" ]] && ! cmp -s "$icon" "$DATA/$ID.svg" && fail "$icon differs from its source"
  [[ -f "$metainfo" ]] && ! cmp -s "$metainfo" "$DATA/$ID.metainfo.xml" && fail "$metainfo differs from its source"
  check_documents "$root"
  [[ -f "$desktop" ]] || return 0

  desktop-file-validate "$desktop" || fail "the installed desktop file does not validate"
  # The launcher runs a command that is installed beside it and shows an icon that is too.
  local exec icon_name
  exec="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
  icon_name="$(sed -n 's/^Icon=//p' "$desktop")"
  [[ -x "$root/bin/$exec" ]] || fail "Exec=$exec is not in $root/bin"
  [[ -f "$root/share/icons/hicolor/scalable/apps/$icon_name.svg" ]] ||
    fail "Icon=$icon_name is not an installed icon"
  # validate-tree also checks that the metainfo's launchable names an installed desktop file.
  appstreamcli validate-tree --no-net --strict "$root" || fail "the installed tree does not validate"
}

# install_under PREFIX: installs into a fresh DESTDIR and checks what PREFIX became there. A
# DESTDIR also for a private prefix keeps a rule with an absolute destination off this system.
install_under() {
  local prefix=$1 stage
  stage="$(mktemp -d "$WORK/stage.XXXX")"
  echo "== prefix $prefix"
  DESTDIR="$stage" "$cmake" --install "$BUILD" --prefix "$prefix"
  check_tree "$stage$prefix"
  local outside
  outside="$(cd "$stage" && find . -type f ! -path ".$prefix/*")"
  [[ -z "$outside" ]] || fail "installed outside the prefix $prefix: $outside"
}

install_under /usr
install_under /opt/quillmere

end_checks "all installed files are in place"
