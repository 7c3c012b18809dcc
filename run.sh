#!/usr/bin/env bash
# Builds Spreadwise and starts it in the season directory ($SPREADWISE_DIR, by default
# ~/spreadwise), made from the shipped season (the real 1995 schedule and 1994 results) the
# first time. The season's data files are never overwritten once they exist; the help and
# opening-screen files are refreshed.
set -euo pipefail
# Where the season goes is settled before anything is installed or built.
if [ -z "${SPREADWISE_DIR:-}" ] && [ -z "${HOME:-}" ]; then
  echo "run.sh: HOME is not set, so there is no ~/spreadwise for the season;" \
       "set HOME, or SPREADWISE_DIR to the season directory to use" >&2
  exit 1
fi
dir="${SPREADWISE_DIR:-$HOME/spreadwise}"
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/deps.sh"
echo "run.sh: building Spreadwise in $top/build (the first build takes a few minutes)" >&2
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target spreadwise season
mkdir -p "$dir"
for f in SCHED95P.DAT SPW1994.DAT TEAMS95P.DAT; do
  [ -e "$dir/$f" ] || cp "$top/build/season/$f" "$dir/$f"
done
for f in SPW.IDX SPW.TXT SPW-OPN.DAT; do
  cp -u "$top/build/season/$f" "$dir/$f"
done
cd "$dir"
exec "$top/build/spreadwise" "$@"
