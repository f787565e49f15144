#!/usr/bin/env bash
# The layers hold: every include of a folder of platform/ or src/ names its own folder or a folder
# below it (what its library's include folder holds), and a folder above is out of reach.
#     layers_test.sh LAYERS_FOLDER CXX
set -euo pipefail
layers=$1
cxx=$2
failures=0
# reads LIBRARY INCLUDE: 0 when the preprocessor reads the include through the library's folder.
reads() { printf '#include "%s"\n' "$2" | "$cxx" -std=c++20 -E -x c++ -I "$layers/$1" -o /dev/null - 2>/dev/null; }
expect() { # expect reads|misses LIBRARY INCLUDE
  local got=misses
  reads "$2" "$3" && got=reads
  if [ "$got" = "$1" ]; then
    echo "ok: $2 $1 $3"
  else
    echo "FAILED: $2 should have $1 $3"
    failures=$((failures + 1))
  fi
}
# Every include of a folder's files names a folder that its library sees. The build compiles the
# sources this way; this also holds the headers that no source of their own folder includes.
for view in "$layers"/*/; do
  library=$(basename "$view")
  folder=${library#rz_src_}
  folder=${folder#rz_platform_}
  for file in "$view$folder"/*.h "$view$folder"/*.cpp; do
    [ -e "$file" ] || continue
    while IFS= read -r included; do
      top=${included%%/*}
      [ "$top" = "$included" ] && continue
      [ -e "$view$top" ] && continue
      # Only the folders of platform/ and src/ are layers.
      [ -d "$view$folder/../../platform/$top" ] || [ -d "$view$folder/../../src/$top" ] || continue
      echo "FAILED: $folder/$(basename "$file") includes $included, above $library"
      failures=$((failures + 1))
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
expect misses rz_platform_display base/Key.h
echo "$failures failures"
[ "$failures" -eq 0 ]
