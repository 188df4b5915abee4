#!/usr/bin/env bash
# The installed tree (files, modes, validators), its removal by the install manifest, and
# what the Debian package holds and needs. Usage: install_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
work=$(mktemp -d)
manifest="$build/install_manifest.txt"
# The test's own install must not replace the manifest of a real one.
if [ -f "$manifest" ]; then cp -p "$manifest" "$work/manifest.saved"; fi
restore() {
  if [ -f "$work/manifest.saved" ]; then cp -p "$work/manifest.saved" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap restore EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Each file under the prefix with its mode.
expected() {
  local p=$1
  {
    echo "$p/bin/ranuvelo 755"
    echo "$p/share/applications/org.ranuvelo.Ranuvelo.desktop 644"
    echo "$p/share/metainfo/org.ranuvelo.Ranuvelo.metainfo.xml 644"
    echo "$p/share/icons/hicolor/scalable/apps/ranuvelo.svg 644"
    for s in 16 32 48 64 128 256; do echo "$p/share/icons/hicolor/${s}x$s/apps/ranuvelo.png 644"; done
    echo "$p/share/man/man1/ranuvelo.1.gz 644"
    echo "$p/share/doc/ranuvelo/copyright 644"
  } | sort
}
listing() { (cd "$1" && find . -type f -printf '%P %m\n' | sort); }

# Checks an installed tree: root is the scratch root, p the prefix in it.
check_tree() {
  local root=$1 p=$2
  diff <(expected "$p") <(listing "$root") || fail "the files installed under $p"
  local desktop="$root/$p/share/applications/org.ranuvelo.Ranuvelo.desktop"
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
  appstreamcli validate --no-net "$root/$p/share/metainfo/org.ranuvelo.Ranuvelo.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate"
  appstreamcli validate-tree --no-net "$root/$p" >/dev/null || fail "appstreamcli validate-tree"
  grep -qx 'Exec=ranuvelo --user-data' "$desktop" || fail "the menu entry keeps one history a user"
  grep -qx 'Icon=ranuvelo' "$desktop" || fail "Icon"
  grep -qx 'StartupWMClass=ranuvelo' "$desktop" || fail "StartupWMClass"
  grep -qx 'Terminal=false' "$desktop" || fail "Terminal"
  grep -qx 'GenericName=Typing Tutor' "$desktop" || fail "GenericName"
  grep -q '^Categories=Education;' "$desktop" || fail "Categories"
  for s in 16 32 48 64 128 256; do
    local png="$root/$p/share/icons/hicolor/${s}x$s/apps/ranuvelo.png"
    # The PNG header's width and height, big-endian at bytes 16 and 20.
    [ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')" = "$(printf '%08x%08x' "$s" "$s")" ] ||
      fail "icon size $s"
  done
  local warnings
  warnings=$(gzip -dc "$root/$p/share/man/man1/ranuvelo.1.gz" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "the man page: $warnings"
  [ "$("$root/$p/bin/ranuvelo" --version)" = "ranuvelo $version" ] || fail "the installed binary's version"
}

# make install: a prefix of one's own, inside DESTDIR.
DESTDIR="$work/root" cmake --install "$build" --prefix /opt/rv >/dev/null
check_tree "$work/root" opt/rv
[ "$(grep -c "" "$manifest")" -eq 12 ] || fail "the manifest lists every file"
# make uninstall: everything the manifest names goes (its paths are without DESTDIR), and
# every folder the install made with it, but not the prefix.
"$(dirname "$0")/../../scripts/uninstall.sh" "$manifest" /opt/rv "$work/root" >/dev/null
[ -z "$(find "$work/root" -type f)" ] || fail "files left after uninstall: $(find "$work/root" -type f)"
left=$(find "$work/root/opt/rv" -mindepth 1)
[ -z "$left" ] || fail "folders left after uninstall: $left"
[ -d "$work/root/opt/rv" ] || fail "the prefix itself was removed"

# make deb: installed under /usr, needing the libraries and the fonts.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >/dev/null
deb=$(ls "$work"/pkg/ranuvelo_"$version"_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
# The package of every library the binary loads, and the fonts.
needs=(fonts-dejavu-core fonts-ipafont-gothic)
for lib in $(readelf -d "$build/ranuvelo" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  owner=$(dpkg -S "*/$(gcc -dumpmachine)/$lib" 2>/dev/null | head -1 | cut -d: -f1)
  [ -n "$owner" ] || fail "no package has $lib"
  needs+=("$owner")
done
for pkg in "${needs[@]}"; do
  grep -q "\(^\|, \)$pkg\( (\|,\|$\)" <<<"$depends" || fail "Depends lacks $pkg: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = ranuvelo ] || fail "Package"
[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "Section"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
case "$maintainer" in *localhost* | "") fail "Maintainer: $maintainer" ;; esac
dpkg-deb -c "$deb" | awk '$2 != "root/root" { bad = 1 } END { exit bad }' || fail "owned by root"
dpkg-deb -x "$deb" "$work/deb"
check_tree "$work/deb" usr
echo "install tree and package: ok"
