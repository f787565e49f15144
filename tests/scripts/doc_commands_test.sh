#!/usr/bin/env bash
# The commands that the README and the guide give to be run as they stand: each block of code
# that follows a line "<!-- run by the suite -->" runs, as written, from a checkout whose build
# folders (build/test, build/run) are the build under test, without the environment of ctest
# (no sanitizer options, no shared demo databases), and must succeed. A block that follows a line
# "<!-- quoted from FILE -->" is found in that file of the checkout, line after line (the lines'
# indentation aside).
#     doc_commands_test.sh SOURCE_FOLDER BUILD_FOLDER [--only TEXT | --except TEXT]
# --only runs just the blocks that hold TEXT (at least one must), and checks no quote; --except
# leaves them out: a command that the suite runs as a test of its own (the layers' script) runs
# once in a suite run. The blocks run with a temporary folder of their own (TMPDIR), removed at
# the end with what they left there (the database engine's lock folder...).
set -euo pipefail
source=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
only=""
except=""
case "${3:-}" in
  --only) only=${4:?--only takes a text} ;;
  --except) except=${4:?--except takes a text} ;;
  "") ;;
  *) echo "usage: doc_commands_test.sh SOURCE_FOLDER BUILD_FOLDER [--only TEXT | --except TEXT]" >&2; exit 2 ;;
esac
failures=0
ran=0

# The checkout as a user has it: the source's entries, and its build folders.
view=$(mktemp -d)
trap 'rm -rf "$view"' EXIT
mkdir "$view/.tmp"
shopt -s dotglob nullglob
for entry in "$source"/*; do
  name=$(basename "$entry")
  [ "$name" = build ] || [ "$name" = .git ] && continue
  ln -s "$entry" "$view/$name"
done
shopt -u dotglob nullglob
mkdir "$view/build"
ln -s "$build" "$view/build/test"
ln -s "$build" "$view/build/run"

# blocks FILE: each marked block of the file, as one record ending with a NUL: its first line
# is "run" or "quoted FILE", the block's lines (their indentation removed) follow.
blocks() {
  awk '
    /^ *<!-- run by the suite -->$/ { armed = 1; kind = "run"; next }
    /^ *<!-- quoted from [^ ]+ -->$/ { armed = 1; kind = "quoted " $4; next }
    armed && /^ *```/ { if (inside) { printf "%s\n%s%c", kind, text, 0; inside = 0; armed = 0; text = "" } else inside = 1; next }
    inside { sub(/^ +/, ""); text = text $0 "\n"; next }
    armed && NF { armed = 0 }
  ' "$1"
}
# stripped FILE: the file's lines without their indentation.
stripped() { sed 's/^[[:space:]]*//' "$1"; }

for doc in README.md HACKING.md; do
  count=0
  while IFS= read -r -d '' record; do
    kind=${record%%$'\n'*}
    block=${record#*$'\n'}
    if [ "${kind%% *}" = quoted ]; then
      [ -n "$only" ] && continue
      file=${kind#quoted }
      if [ -f "$source/$file" ] && python3 -c 'import sys; sys.exit(0 if sys.argv[1] in sys.argv[2] else 1)' \
        "$block" "$(stripped "$source/$file")"$'\n'; then
        echo "ok: $doc quotes $file"
      else
        echo "FAILED: $doc quotes $file, which does not hold:"
        printf '%s' "$block"
        failures=$((failures + 1))
      fi
      continue
    fi
    count=$((count + 1))
    if [ -n "$only" ] && [[ "$block" != *"$only"* ]]; then continue; fi
    if [ -n "$except" ] && [[ "$block" == *"$except"* ]]; then
      echo "== $doc, block $count: left to its own test ($except)"
      continue
    fi
    ran=$((ran + 1))
    echo "== $doc, block $count:"
    printf '%s' "$block"
    if (cd "$view" && env -u LSAN_OPTIONS -u ASAN_OPTIONS -u UBSAN_OPTIONS -u RZ_TEST_DB_DIR -u XDG_RUNTIME_DIR \
      TMPDIR="$view/.tmp" bash -euo pipefail -c "$block") > "$view/.output" 2>&1; then
      echo "ok"
    else
      echo "FAILED: $doc, block $count; its output ends with:"
      tail -n 30 "$view/.output"
      failures=$((failures + 1))
    fi
  done < <(blocks "$source/$doc")
  if [ "$count" -eq 0 ]; then
    echo "FAILED: $doc has no block marked to run"
    failures=$((failures + 1))
  fi
done
if [ -n "$only" ] && [ "$ran" -eq 0 ]; then
  echo "FAILED: no block marked to run holds $only"
  failures=$((failures + 1))
fi
echo "$failures failures"
[ "$failures" -eq 0 ]
