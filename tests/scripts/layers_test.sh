#!/usr/bin/env bash
# The layers hold: every include of a folder of the layer map (cmake/layers.txt) names a file that
# its include folder shows (its own folder and the layers listed before it), a folder above is out
# of reach, and the guide's table of layers (HACKING.md) lists the map's folders in the map's order.
#     layers_test.sh LAYERS_FOLDER CXX SOURCE_FOLDER
set -euo pipefail
layers=$1
cxx=$2
source=$3
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
# reads LIBRARY INCLUDE: 0 when the preprocessor reads the include through the library's folder.
reads() { printf '#include "%s"\n' "$2" | "$cxx" -std=c++20 -E -x c++ -I "$layers/$1" -o /dev/null - 2>/dev/null; }
expect() { # expect reads|misses LIBRARY INCLUDE
  local got=misses
  reads "$2" "$3" && got=reads
  if [ "$got" = "$1" ]; then
    echo "ok: $2 $1 $3"
  else
    fail "$2 should have $1 $3"
  fi
}
mapfile -t map < <(grep -E '^(platform|src)/' "$source/cmake/layers.txt")
[ "${#map[@]}" -gt 0 ] || fail "cmake/layers.txt lists no folder"

# Every folder of platform/ and src/ that holds code is in the map, and every folder of the map
# has its include folder in the build.
while IFS= read -r folder; do
  printf '%s\n' "${map[@]}" | grep -qx "$folder" || fail "$folder holds code but is not in cmake/layers.txt"
done < <(cd "$source" && find platform/ src/ -name '*.cpp' -o -name '*.h' | sed 's|//*|/|g; s|/[^/]*$||' | sort -u)
for entry in "${map[@]}"; do
  [ -d "$layers/rz_${entry//\//_}" ] || fail "$entry has no include folder in $layers"
done

# Every include of a folder's files names a file that its include folder shows. The build
# compiles the sources this way; this also holds the headers that no source of their own folder
# includes.
for entry in "${map[@]}"; do
  view="$layers/rz_${entry//\//_}"
  for file in "$source/$entry"/*.h "$source/$entry"/*.cpp; do
    [ -e "$file" ] || continue
    while IFS= read -r included; do
      top=${included%%/*}
      [ "$top" = "$included" ] && continue
      # Only the folders of platform/ and src/ are layers.
      [ -d "$source/platform/$top" ] || [ -d "$source/src/$top" ] || continue
      [ -e "$view/$included" ] || fail "$entry/$(basename "$file") includes $included, out of its reach"
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  done
done

# Down the map, and never up it.
expect reads rz_src_cards base/Key.h
expect reads rz_src_engine tree/Tree.h
expect reads rz_src_shell screens/TEvMainWindow.h
expect reads rz_src_base runtime/text.h
expect misses rz_src_base cards/IdCard.h
expect misses rz_src_tree com/COM_Manager.h
expect misses rz_src_engine dispatch/VOQ_Manager.h
expect misses rz_src_cards tree/TreeTextualMethods.h
expect misses rz_src_cards tree/Contexte.h
expect misses rz_src_com download/CTelechargementVeh.h
expect misses rz_src_download managers/COM_Manager_SIMU.h
expect reads rz_src_managers download/CTelechargementVeh.h
expect misses rz_src_download shell/mirvanApp.h
expect misses rz_src_screens shell/mirvanApp.h
expect misses rz_platform_runtime forms/t2kwindow.h
expect misses rz_platform_forms tracelib/tracelib.h
# Beside the layers: a display sees the platform, not the system nor the other display; the
# database tool sees the databases and what is below them; no layer sees either.
expect reads rz_platform_display_headless runtime/display.h
expect reads rz_platform_display_gtk forms/dialogs.h
expect misses rz_platform_display_headless base/Key.h
expect misses rz_platform_display_gtk base/Key.h
expect misses rz_platform_display_headless display/gtk/gtk_display.h
expect misses rz_platform_display_gtk display/headless/headless_display.h
expect reads rz_platform_db_tool db/firebird.h
expect misses rz_platform_db_tool forms/dialogs.h
expect misses rz_src_shell display/headless/headless_display.h
expect misses rz_platform_report display/gtk/gtk_display.h

# The guide's table of layers: its rows name the map's folders, in the map's order.
mapfile -t table < <(sed -n 's/^| `\(\(platform\|src\)\/[^`]*\)` |.*/\1/p' "$source/HACKING.md")
if [ "${table[*]}" = "${map[*]}" ]; then
  echo "ok: the guide's table of layers follows cmake/layers.txt"
else
  fail "the guide's table of layers differs from cmake/layers.txt:"
  diff <(printf '%s\n' "${map[@]}") <(printf '%s\n' "${table[@]}") || true
fi
echo "$failures failures"
[ "$failures" -eq 0 ]
