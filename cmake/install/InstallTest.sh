#!/usr/bin/env bash
# Installs the build into a scratch prefix and plays the installed game from elsewhere:
# it must find its own data, write only to the data directory, and play the same game
# as the build tree's binary. Then the menu entry, the icons and the metainfo.
#   InstallTest.sh BUILD_DIR APP_ID "ICON SIZES"
set -euo pipefail
build="$1" app_id="$2" sizes="$3"
unset ZP_ASSETS ZP_AUDIO_DIR
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix" work="$scratch/work"
mkdir -p "$work" "$scratch/data-build" "$scratch/data-installed"
fail() {
  echo "FAIL: $*"
  [ -f "$scratch/console.txt" ] && tail -20 "$scratch/console.txt"
  exit 1
}

if ! cmake --install "$build" --prefix "$prefix" >"$scratch/install.txt" 2>&1; then
  # Like the picture tests: a machine without OpenGL off screen cannot draw the icons.
  # Any other reason the icon was not drawn is a fault of the game, and fails the test.
  if grep -q "needs OpenGL 3.3" "$scratch/install.txt"; then
    echo "no OpenGL off screen, so no icons: skipping"
    exit 77
  fi
  cat "$scratch/install.txt"
  fail "cmake --install failed"
fi
game="$prefix/bin/zippity"
[ -x "$game" ] || fail "no $game"
(cd "$prefix" && find . | sort) >"$scratch/before.txt"

run=(--headless --seed 7 --fixed-step --autopilot --seconds 120 --report -)
(cd "$work" && "$build/zippity" "${run[@]}" --data-dir "$scratch/data-build") >"$scratch/build.json" 2>>"$scratch/console.txt"
(cd "$work" && "$game" "${run[@]}" --data-dir "$scratch/data-installed") >"$scratch/installed.json" 2>>"$scratch/console.txt"
cmp -s "$scratch/build.json" "$scratch/installed.json" ||
  fail "the installed game's report differs from the build tree's: $(diff "$scratch/build.json" "$scratch/installed.json" | head -20)"
grep -q '"score"' "$scratch/installed.json" || fail "the installed game's report has no score"

log="$scratch/data-installed/zippity.log"
grep -qF "Assets from $prefix/share/zippity/assets" "$log" || fail "the installed game did not use its own assets: $(grep -m1 'Assets from' "$log")"
grep -qF "Sounds from $prefix/share/zippity/audio" "$log" || fail "the installed game did not use its own sounds: $(grep -m1 'Sounds from' "$log")"
[ -z "$(ls -A "$work")" ] || fail "the game wrote into its working directory: $(ls -A "$work")"
(cd "$prefix" && find . | sort) | cmp -s - "$scratch/before.txt" || fail "the game wrote into its install prefix"

desktop="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
exec_line="$(sed -n 's/^Exec=//p' "$desktop")"
[ "$exec_line" = "$game" ] || fail "the menu entry starts '$exec_line', not the installed game $game"
(cd "$work" && $exec_line --headless --frames 2 --data-dir "$scratch/data-exec" 2>>"$scratch/console.txt") || fail "the menu entry's command does not start"
grep -qx "Icon=$app_id" "$desktop" || fail "the menu entry names another icon"
for size in $sizes; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # PNG signature, then the IHDR width and height (big-endian) at bytes 16..23
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $desktop"
else
  echo "desktop-file-validate is not installed; the menu entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refuses $metainfo"
else
  echo "appstreamcli is not installed; the metainfo is not validated"
fi
echo "ok: installed to $prefix and played the same game"
