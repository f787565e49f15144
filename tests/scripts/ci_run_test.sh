#!/usr/bin/env bash
# CI's run (.ci/run) fails on what the suite leaves outside its own folders, and on nothing else:
# here .ci/run runs in a checkout of its own whose scripts/test stands in for the suite and, case
# by case, leaves a file in the home, the temporary folder, the runtime folder (but ccache's empty
# temporary folder, which ccache makes there whatever it is told) or the system's
# temporary folder (/tmp), or leaves nothing, or makes a file in /tmp that it removes, or one that
# a program still running holds. The stand-in also fails unless it runs on a HiDPI desktop's
# settings (GDK_SCALE=2, GDK_DPI_SCALE=1.5), which the tests must prove they clear.
#     ci_run_test.sh SOURCE_FOLDER
# The system's temporary folder that .ci/run watches is a folder of the test's own
# (RZ_CI_SYSTEM_TMP), which no other program of the machine writes in meanwhile.
set -euo pipefail
source=$(cd "$1" && pwd)
work=$(mktemp -d)
system_tmp="$work/system-tmp"
probe="$system_tmp/rz2000-ci-probe"
holder=
finish() {
  [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
mkdir -p "$work/checkout/.ci" "$work/checkout/scripts" "$work/cache/tmp" "$system_tmp"
cp "$source/.ci/run" "$work/checkout/.ci/run"
# The stand-in reads the case and the probe's path from files: a variable of the environment that
# named the probe would make .ci/run take it for a file that a running program uses.
printf '%s' "$probe" > "$work/checkout/probe"
cat > "$work/checkout/scripts/test" <<'STANDIN'
#!/usr/bin/env bash
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
probe=$(cat "$here/probe")
if [ "${GDK_SCALE:-}" != 2 ] || [ "${GDK_DPI_SCALE:-}" != 1.5 ]; then
  echo "stand-in: not run on a HiDPI desktop's settings" >&2
  exit 1
fi
case "$(cat "$here/case")" in
  nothing) ;;
  home) touch "$HOME/left" ;;
  tmpdir) touch "$TMPDIR/left" ;;
  runtime) mkdir "$XDG_RUNTIME_DIR/rz2000-firebird" ;;
  compiler-cache) mkdir "$XDG_RUNTIME_DIR/ccache-tmp" ;;
  compiler-cache-file) mkdir "$XDG_RUNTIME_DIR/ccache-tmp"; touch "$XDG_RUNTIME_DIR/ccache-tmp/left" ;;
  system-tmp) touch "$probe" ;;
  system-tmp-removed) touch "$probe"; rm "$probe" ;;
  system-tmp-held) (exec 3>"$probe"; exec sleep 600) & echo $! > "$here/holder" ;;
esac
STANDIN
printf '#!/bin/sh\n' > "$work/checkout/scripts/setup"
chmod +x "$work/checkout/.ci/run" "$work/checkout/scripts/test" "$work/checkout/scripts/setup"

failures=0
# check CASE STATUS [TEXT]: .ci/run ends with STATUS and, when given, says TEXT.
check() {
  local case=$1 expected=$2 text=${3:-} status=0
  printf '%s' "$case" > "$work/checkout/case"
  CCACHE_DIR="$work/cache" CCACHE_TEMPDIR="$work/cache/tmp" RZ_CI_SYSTEM_TMP="$system_tmp" "$work/checkout/.ci/run" \
    > "$work/out" 2>&1 || status=$?
  if [ -f "$work/checkout/holder" ]; then
    holder=$(cat "$work/checkout/holder")
    rm -f "$work/checkout/holder"
  fi
  if [ "$status" != "$expected" ] || { [ -n "$text" ] && ! grep -q -F -e "$text" "$work/out"; }; then
    echo "ci_run: the case $case ended with $status (expected $expected${text:+, saying \"$text\"}):" >&2
    cat "$work/out" >&2
    failures=$((failures + 1))
  else
    echo "ci_run: $case: $status"
  fi
  if [ -n "$holder" ]; then
    kill "$holder" 2>/dev/null || true
    holder=
  fi
  rm -f "$probe"
}
check nothing 0
check home 1 "wrote in the home folder"
check tmpdir 1 "wrote in the tmp folder"
check runtime 1 "rz2000-firebird"
check compiler-cache 0
check compiler-cache-file 1 "ccache-tmp/left"
check system-tmp 1 "$probe"
check system-tmp-removed 0
check system-tmp-held 0
[ "$failures" -eq 0 ]
