#!/usr/bin/env bash
# The Debian package as a player gets it: built by scripts/package.sh, unpacked into an empty folder and started
# from there, away from the source tree. Checks the package's name and version against the project's, that the
# unpacked program reports the same version, checks the unpacked content and lets the bot win all thirty missions
# on it, that without that content it names the places it looked in and stops (it falls back on no other), that
# every shared library it links and the font it reads belong to a declared dependency, and that the menu entry
# starts the packaged program with an icon drawn at each size.
#   tests/package/package_test.sh VERSION
set -euo pipefail
cd "$(dirname "$0")/../.."
version=$1
fail() { echo "package test: $*" >&2; exit 1; }

jobs=$(nproc)
[ "$jobs" -le 4 ] || jobs=4  # ctest runs other tests beside this build
read -r deb _ < <(scripts/package.sh -j "$jobs" | tail -1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ "$(dpkg-deb -f "$deb" Package)" = beamstrike ] || fail "the package is named $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), project's $version"
root=$work/root
mkdir "$root"
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/beamstrike
content=$root/usr/share/beamstrike/content

[ "$("$program" --version)" = "beamstrike $version" ] || fail "--version says $("$program" --version)"

(cd / && "$program" --check) 2>"$work/check" || fail "--check failed: $(cat "$work/check")"
grep -qxF "beamstrike: content in $content is sound" "$work/check" || fail "--check read other content: $(cat "$work/check")"
(cd / && "$program" --headless --autoplay --store :memory:) >"$work/autoplay" 2>"$work/autoplay.err" ||
  fail "the bot lost: $(tail -3 "$work/autoplay")"
grep -q '^autoplay: 30 of 30 missions won' "$work/autoplay" || fail "the bot's summary: $(tail -2 "$work/autoplay")"

mv "$content" "$work/elsewhere"
status=0
"$program" --check 2>"$work/missing" || status=$?
[ "$status" -ne 0 ] || fail "without its content the program still passed --check: $(cat "$work/missing")"
for place in "$root/usr/bin/content" "$content"; do
  grep -qxF "  $place" "$work/missing" || fail "without its content the program did not name $place: $(cat "$work/missing")"
done
mv "$work/elsewhere" "$content"

# Depends, as words: "libc6 (>= 2.35), libgles2" -> "libc6 libgles2".
depends=" $(dpkg-deb -f "$deb" Depends | sed -E 's/ \([^)]*\)//g; s/[,|]/ /g') "
owner() { dpkg -S "$1" | grep -v '^diversion' | head -1 | cut -d: -f1; }
needed=$(readelf -d "$program" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "readelf found no shared library in $program"
font=$(sed -n 's/.*kDefaultFontPath = "\(.*\)";/\1/p' app/render/font.h)
[ -n "$font" ] || fail "no font path in app/render/font.h"
for file in $needed $font; do
  [ "${file:0:1}" = / ] || file="*/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/$file"  # not another architecture's
  package=$(owner "$file")
  [[ "$depends" = *" $package "* ]] || fail "$file is in $package, which the package does not depend on:$depends"
done

entry=$root/usr/share/applications/beamstrike.desktop
[ "$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")" = beamstrike ] || fail "the menu entry does not start beamstrike"
[ "$(sed -n 's/^Icon=//p' "$entry")" = beamstrike ] || fail "the menu entry's icon is not beamstrike"
sizes=0
for icon in "$root"/usr/share/icons/hicolor/*/apps/beamstrike.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  file "$icon" | grep -qF "PNG image data, ${size/x/ x }, 8-bit/color RGBA" || fail "$icon: $(file -b "$icon")"
  sizes=$((sizes + 1))
done
[ "$sizes" -ge 5 ] || fail "icons at $sizes sizes"

echo "package test: $(basename "$deb") unpacked, checked and played: $(grep '^autoplay: 30' "$work/autoplay")"
