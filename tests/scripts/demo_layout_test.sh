#!/usr/bin/env bash
# scripts/demo on a copy of the checkout's scripts and demo/: the installation is laid out where
# it is missing, keeps what the program wrote there, takes in what changed under demo/, and makes
# the databases again only when their scripts changed.
#     demo_layout_test.sh CHECKOUT RZ_MAKEDB
set -euo pipefail
checkout=$1
makedb=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/root/scripts"
cp "$checkout/scripts/demo" "$work/root/scripts/"
cp -R "$checkout/demo" "$work/root/demo"
demo="$work/root/build/demo"
passes=0
failures=0
check() { # check DESCRIPTION COMMAND...
  if "${@:2}"; then
    echo "ok: $1"
    passes=$((passes + 1))
  else
    echo "FAILED: $1"
    failures=$((failures + 1))
  fi
}
# When a file was last written, to the nanosecond, and which file it is.
stamp() { stat -c '%.9Y %i' "$1"; }

"$work/root/scripts/demo" "$makedb" "$demo"
check "the setup is laid out" test -f "$demo/setup.ini"
check "the database scripts stay out" test ! -e "$demo/db"
for folder in "$work/root/demo/db/"*/; do
  check "$(basename "$folder").FDB is made" test -s "$demo/BASES/$(basename "$folder").FDB"
done

# What the program writes, and a file of the demo that it changed.
mkdir -p "$demo/TRACES"
echo "a stored trace" > "$demo/TRACES/mine.xml"
echo "changed by the program" > "$demo/setup.ini.user"
cp "$demo/setup.ini" "$work/setup.before"
echo "; changed by the technician" >> "$demo/setup.ini"
touch -d '+1 minute' "$demo/setup.ini"
databases_before=$(for f in "$demo/BASES/"*.FDB; do stamp "$f"; done)

"$work/root/scripts/demo" "$makedb" "$demo"
check "a file the program wrote is kept" grep -q "a stored trace" "$demo/TRACES/mine.xml"
check "another one too" test -f "$demo/setup.ini.user"
check "a demo file the program changed is kept" grep -q "changed by the technician" "$demo/setup.ini"
check "the databases are not made again" test "$databases_before" = "$(for f in "$demo/BASES/"*.FDB; do stamp "$f"; done)"

# The README's real mode, set by hand: the next layout puts the demo's simulated mode back, and
# keeps the rest of what was changed.
sed -i 's/^ModeSIMU=1/ModeSIMU=0/' "$demo/setup.ini"
touch -d '+1 minute' "$demo/setup.ini"
"$work/root/scripts/demo" "$makedb" "$demo"
check "the simulated mode is back" grep -qx 'ModeSIMU=1' "$demo/setup.ini"
check "no real mode is left" test "$(grep -c '^ModeSIMU=' "$demo/setup.ini")" = 1
check "the technician's change is still kept" grep -q "changed by the technician" "$demo/setup.ini"

# A change under demo/: a file comes in again, a new one comes in, and changed database scripts
# make the databases again.
echo "; a new line of the demo" >> "$work/root/demo/launcher.txt"
touch -d '+2 minutes' "$work/root/demo/launcher.txt"
echo "new" > "$work/root/demo/NEW.TXT"
first_script=$(find "$work/root/demo/db" -type f -name '*.sql' | sort | head -n 1)
printf '\n' >> "$first_script"
"$work/root/scripts/demo" "$makedb" "$demo"
check "a changed demo file comes in" grep -q "a new line of the demo" "$demo/launcher.txt"
check "a new demo file comes in" test -f "$demo/NEW.TXT"
check "what the program wrote is still there" grep -q "a stored trace" "$demo/TRACES/mine.xml"
check "changed scripts make the databases again" test "$databases_before" != "$(for f in "$demo/BASES/"*.FDB; do stamp "$f"; done)"

# A database file that went missing is made again.
rm -f "$demo/BASES/"*.FDB
"$work/root/scripts/demo" "$makedb" "$demo"
for folder in "$work/root/demo/db/"*/; do
  check "a missing $(basename "$folder").FDB is made again" test -s "$demo/BASES/$(basename "$folder").FDB"
done

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
