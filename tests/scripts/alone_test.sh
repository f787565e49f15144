#!/usr/bin/env bash
# A test program started alone, as a developer starts it from a terminal, passes wherever it runs:
# here in the time zone of Paris and in the first locale of the machine that is not C (French when
# there is one), with a folder of the caller's own locales (LOCPATH, here an empty one) and the
# language settings of a German desktop, without what ctest gives the tests (their environment,
# the shared demo databases). The program sets the environment its tests assume itself
# (tests/support/program_environment.cpp).
#     alone_test.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
locale=$(locale -a 2>/dev/null | grep -i '^fr_FR\.utf-\?8$' | head -n 1 || true)
[ -n "$locale" ] || locale=$(locale -a 2>/dev/null | grep -iv '^\(C\|POSIX\)$' | head -n 1 || true)
[ -n "$locale" ] || locale=C.UTF-8
locales=$(mktemp -d)
trap 'rm -rf "$locales"' EXIT
echo "alone: $* in the time zone Europe/Paris, the locale $locale and the locales' folder $locales"
env -u RZ_TEST_DB_DIR -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX TZ=Europe/Paris LC_ALL="$locale" LANG="$locale" \
  LOCPATH="$locales" LANGUAGE=de_DE:de LC_MESSAGES=de_DE.UTF-8 LC_CTYPE=de_DE.UTF-8 "$@"
