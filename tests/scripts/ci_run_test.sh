#!/usr/bin/env bash
# CI's run (.ci/run) fails on what the suite did outside its own folders, and on nothing else:
# here .ci/run runs in a checkout of its own whose scripts/test stands in for the suite and, case
# by case, leaves a file in the home, the temporary folder, the runtime folder (but ccache's empty
# temporary folder, which ccache makes there whatever it is told), the system's temporary folders
# (/tmp, /var/tmp, /dev/shm) or the real home, leaves a process running or a stale X lock, or
# leaves nothing while another program of the machine writes in the system's temporary folders, or
# makes a file in /tmp that it removes; a checkout that itself lies in /tmp runs as one elsewhere.
# The stand-in also fails unless it runs on a HiDPI desktop's
# settings (GDK_SCALE=2, GDK_DPI_SCALE=1.5), which the tests must prove they clear.
#     ci_run_test.sh SOURCE_FOLDER
# The system's temporary folders that .ci/run watches are folders of the test's own
# (RZ_CI_SYSTEM_TMP, RZ_CI_SYSTEM_VARTMP, RZ_CI_SYSTEM_SHM), and its real home too. The cases run
# twice where the machine allows namespaces: with the run in namespaces of its own, and watching
# the machine's folders (RZ_CI_ISOLATION=off).
set -euo pipefail
source=$(cd "$1" && pwd)
work=$(mktemp -d)
system_tmp="$work/system-tmp"
system_vartmp="$work/system-vartmp"
system_shm="$work/system-shm"
real_home="$work/real-home"
probe_name=rz2000-ci-probe
writer=
finish() {
  [ -z "$writer" ] || kill "$writer" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
mkdir -p "$work/checkout/.ci" "$work/checkout/scripts" "$work/cache/tmp" "$system_tmp" "$system_vartmp" \
  "$system_shm" "$real_home"
cp "$source/.ci/run" "$work/checkout/.ci/run"
# The stand-in reads the case and the folders from files: a variable of the environment that named
# them would make the run's processes look like a program outside it.
printf '%s\n' "$system_tmp" "$system_vartmp" "$system_shm" "$real_home" "$$" > "$work/checkout/folders"
cat > "$work/checkout/scripts/test" <<'STANDIN'
#!/usr/bin/env bash
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
{ read -r system_tmp; read -r system_vartmp; read -r system_shm; read -r real_home; read -r live_pid; } < "$here/folders"
probe=rz2000-ci-probe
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
  system-tmp) touch "$system_tmp/$probe" ;;
  system-tmp-removed) touch "$system_tmp/$probe"; rm "$system_tmp/$probe" ;;
  system-tmp-held) (exec 3>"$system_tmp/$probe"; exec sleep 60) & ;;
  process-left) setsid sleep 60 < /dev/null > /dev/null 2>&1 & ;;
  var-tmp) touch "$system_vartmp/$probe" ;;
  shared-memory) touch "$system_shm/$probe" ;;
  real-home) touch "$real_home/$probe" ;;
  stale-x-lock) printf '%10d\n' "$live_pid" > "$system_tmp/.X77-lock" ;;
  other-program) sleep 1 ;;
esac
STANDIN
printf '#!/bin/sh\n' > "$work/checkout/scripts/setup"
chmod +x "$work/checkout/.ci/run" "$work/checkout/scripts/test" "$work/checkout/scripts/setup"

failures=0
mode=
# check CASE STATUS [TEXT]: .ci/run ends with STATUS and, when given, says TEXT.
check() {
  local case=$1 expected=$2 text=${3:-} status=0 isolation=on
  [ "$mode" = isolated ] || isolation=off
  printf '%s' "$case" > "$work/checkout/case"
  HOME="$real_home" CCACHE_DIR="$work/cache" CCACHE_TEMPDIR="$work/cache/tmp" RZ_CI_SYSTEM_TMP="$system_tmp" \
    RZ_CI_SYSTEM_VARTMP="$system_vartmp" RZ_CI_SYSTEM_SHM="$system_shm" RZ_CI_ISOLATION=$isolation \
    "$work/checkout/.ci/run" > "$work/out" 2>&1 || status=$?
  if [ "$status" != "$expected" ] || { [ -n "$text" ] && ! grep -q -F -e "$text" "$work/out"; }; then
    echo "ci_run ($mode): the case $case ended with $status (expected $expected${text:+, saying \"$text\"}):" >&2
    cat "$work/out" >&2
    failures=$((failures + 1))
  else
    echo "ci_run ($mode): $case: $status"
  fi
  rm -rf "${system_tmp:?}"/* "$system_tmp"/.X* "${system_vartmp:?}"/* "${system_shm:?}"/* "${real_home:?}"/*
}
# check_checkout_in_tmp CASE STATUS [TEXT]: as check, with the checkout itself inside the system's
# temporary folder, which the run replaces with one of its own.
check_checkout_in_tmp() {
  mkdir -p "$system_tmp/clone"
  cp -a "$work/checkout" "$system_tmp/clone/"
  local saved=$work/checkout
  mv "$work/checkout" "$work/checkout-aside"
  ln -s "$system_tmp/clone/checkout" "$work/checkout"
  check "$@"
  rm "$work/checkout"
  mv "$work/checkout-aside" "$saved"
}
cases() {
  check_checkout_in_tmp nothing 0
  check_checkout_in_tmp system-tmp 1 "$system_tmp/$probe_name"
  check nothing 0
  check home 1 "wrote in the home folder"
  check tmpdir 1 "wrote in the tmp folder"
  check runtime 1 "rz2000-firebird"
  check compiler-cache 0
  check compiler-cache-file 1 "ccache-tmp/left"
  check system-tmp 1 "$system_tmp/$probe_name"
  check system-tmp-removed 0
  check system-tmp-held 1 "sleep 60"
  check process-left 1 "left these processes running"
  check var-tmp 1 "$system_vartmp/$probe_name"
  check shared-memory 1 "$system_shm/$probe_name"
  check stale-x-lock 1 "$system_tmp/.X77-lock"
  # Another program of the machine writes in the system's temporary folders as the suite runs.
  (while :; do
     for folder in "$system_tmp" "$system_vartmp" "$system_shm"; do
       touch "$folder/other-app-$RANDOM" "$folder/code-graph-$RANDOM" 2>/dev/null || true
     done
     sleep 0.1
   done) &
  writer=$!
  check other-program 0
  kill "$writer"; wait "$writer" 2>/dev/null || true; writer=
}
namespaces=(unshare --mount --pid --fork --mount-proc --propagation private)
[ "$(id -u)" = 0 ] || namespaces+=(--map-root-user)
if "${namespaces[@]}" sh -c 'mount --bind "$1" "$2"' probe "$system_tmp" "$system_shm" 2>/dev/null; then
  mode=isolated
  cases
  check real-home 1 "$real_home/$probe_name"
else
  echo "ci_run: this machine allows no namespaces: only the run that watches its folders is tried"
fi
mode=watching
cases
[ "$failures" -eq 0 ]
