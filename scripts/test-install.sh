#!/usr/bin/env bash
# Installs the game from a build folder (default build-release) as a player gets it and runs it
# there: `cmake --install` into a prefix, the prefix moved to another folder, and the installed
# binary started from a third one with nothing pointing back at the source tree: --version, a
# scenario headless, a few frames in the offscreen window. As root (CI) the runs see an empty
# folder where the source tree is, through a private mount namespace; elsewhere the source tree
# stays visible and the runs must still name the moved prefix's content as the one they read.
# Then the menu entry and metainfo pass their validators (the metainfo's screenshots are files of
# the tree), the man page names every option of --help, and `cpack -G DEB` builds a package
# holding all of it (its listing is kept beside the build as ringbound-deb-contents.txt) that
# lintian passes without an error or a warning.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)
build=$(cd "${1:-build-release}" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
app_id=io.github.ringbound.Ringbound
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "test-install: $*" >&2
  exit 1
}

echo "== install =="
cmake --install "$build" --prefix "$work/staged" > "$work/install.log"
mv "$work/staged" "$work/moved"
prefix=$work/moved
content=$prefix/share/ringbound/content
for file in games/ringbound share/ringbound/content/scenes share/applications/$app_id.desktop \
  share/metainfo/$app_id.metainfo.xml share/icons/hicolor/scalable/apps/$app_id.svg \
  share/icons/hicolor/48x48/apps/$app_id.png share/icons/hicolor/128x128/apps/$app_id.png \
  share/icons/hicolor/256x256/apps/$app_id.png share/man/man6/ringbound.6.gz \
  share/doc/ringbound/copyright share/doc/ringbound/changelog.gz share/doc/ringbound/CHANGELOG.md; do
  [ -e "$prefix/$file" ] || fail "the install has no $file"
done

# The player's folders are fresh ones in the work folder; no variable points at the source tree.
unset RINGBOUND_CONTENT_DIR
export XDG_DATA_HOME=$work/home/data XDG_STATE_HOME=$work/home/state XDG_CACHE_HOME=$work/home/cache
cp tests/scenarios/versus_match.scenario "$work/match.scenario"
mkdir -p "$work/elsewhere"
hide_source=0
if [ "$(id -u)" -eq 0 ] && unshare --mount true 2> /dev/null; then hide_source=1; fi
# Runs a command from another folder, with the source tree hidden when this machine allows it.
installed() {
  if [ $hide_source -eq 1 ]; then
    (cd "$work/elsewhere" &&
      unshare --mount -- sh -c 'mount -t tmpfs rb-gone "$1" && shift && exec "$@"' sh "$src" "$@")
  else
    (cd "$work/elsewhere" && "$@")
  fi
}
[ $hide_source -eq 1 ] && echo "the source tree is hidden from the installed game's runs"

echo "== the installed game =="
[ "$(installed "$prefix/games/ringbound" --version)" = "ringbound $version" ] ||
  fail "--version does not print 'ringbound $version'"
log=$work/headless.log
installed "$prefix/games/ringbound" --log-level debug --scenario "$work/match.scenario" > "$log" 2>&1 ||
  { cat "$log"; fail "the scenario failed in the installed game"; }
grep -q "reading content from $content" "$log" || { cat "$log"; fail "the scenario did not read $content"; }
log=$work/window.log
SDL_VIDEODRIVER=offscreen installed "$prefix/games/ringbound" --log-level debug --frames 5 \
  --screenshot "$work/window.png" > "$log" 2>&1 || { cat "$log"; fail "the offscreen window run failed"; }
[ -s "$work/window.png" ] || fail "the offscreen window wrote no screenshot"
state_log=$XDG_STATE_HOME/ringbound/ringbound.log
grep -q "reading content from $content" "$state_log" ||
  { cat "$log"; fail "the window run's log file does not say it read $content"; }
if grep -q "cannot open font" "$state_log"; then fail "the installed game found no font"; fi

echo "== desktop files =="
desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"
# The screenshots' addresses point into the repository's dist/screenshots/.
screenshots=$(grep -o '<image[^>]*>[^<]*' "$prefix/share/metainfo/$app_id.metainfo.xml" | sed 's/.*>//')
[ -n "$screenshots" ] || fail "the metainfo has no screenshot"
for url in $screenshots; do
  [ -f "dist/screenshots/${url##*/}" ] && [[ $url == */dist/screenshots/* ]] ||
    fail "the screenshot $url is not a file of dist/screenshots/"
done
man_page=$(zcat "$prefix/share/man/man6/ringbound.6.gz" | sed 's/\\-/-/g')
for option in $("$prefix/games/ringbound" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -q -- "$option" <<< "$man_page" || fail "the man page does not describe $option"
done

echo "== Debian package =="
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack could not build the package"; }
deb=$(ls "$work"/deb/ringbound_*.deb)
listing=$build/ringbound-deb-contents.txt
dpkg -c "$deb" > "$listing"
for file in ./usr/games/ringbound ./usr/share/ringbound/content/scenes/ \
  ./usr/share/applications/$app_id.desktop ./usr/share/metainfo/$app_id.metainfo.xml \
  ./usr/share/icons/hicolor/scalable/apps/$app_id.svg \
  ./usr/share/icons/hicolor/48x48/apps/$app_id.png ./usr/share/icons/hicolor/128x128/apps/$app_id.png \
  ./usr/share/icons/hicolor/256x256/apps/$app_id.png ./usr/share/man/man6/ringbound.6.gz \
  ./usr/share/doc/ringbound/copyright ./usr/share/doc/ringbound/changelog.gz; do
  awk '{print $6}' "$listing" | grep -qx -- "$file" || fail "the package has no $file"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package's section is not games"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-dejavu-core libsdl2 "libgl1 | libegl1"; do
  grep -q "$needed" <<< "$depends" || fail "the package does not depend on $needed ($depends)"
done
dpkg-deb -x "$deb" "$work/unpacked"
if readelf -S "$work/unpacked/usr/games/ringbound" | grep -q '\.symtab'; then
  fail "the packaged binary is not stripped"
fi
echo "$(basename "$deb"): $(wc -l < "$listing") entries, Depends: $depends"
grep -v '/usr/share/ringbound/content/.' "$listing" | awk '{print $6}'
echo "== lintian =="
# Every tag lintian prints at error or warning level fails the run; the output is kept beside the
# build as lintian.txt.
lintian_log=$build/lintian.txt
lintian --fail-on error,warning "$deb" > "$lintian_log" 2>&1 || { cat "$lintian_log"; fail "lintian failed"; }
cat "$lintian_log"
echo "lintian: no errors, no warnings"
