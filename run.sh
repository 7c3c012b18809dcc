#!/usr/bin/env bash
# Builds Spreadwise (only the program's packages are installed: the compiler, CMake and
# ncurses) and starts it in the season directory, made from the shipped season (the real
# 1995 schedule and 1994 results) the first time. With --season YEAR first, the shipped real
# season of that year instead (1990 to 2002 or 2024). The season's data files are never
# overwritten once they exist; the help and opening-screen files are refreshed. Every other
# argument goes to the program.
set -euo pipefail
year=""
if [ "${1:-}" = "--season" ]; then
  year="${2:-}"
  if ! [[ "$year" =~ ^(199[0-9]|200[0-2]|2024)$ ]]; then
    echo "run.sh: --season takes the year of a shipped season: 1990 to 2002, or 2024" >&2
    exit 2
  fi
  shift 2
fi
# Where the season goes is settled before anything is installed or built, as the program
# settles it: $SPREADWISE_DIR, else ~/spreadwise when it is there, else
# $XDG_DATA_HOME/spreadwise (~/.local/share/spreadwise); ~/spreadwise-YEAR and
# $XDG_DATA_HOME/spreadwise-YEAR for another year's season.
suffix="${year:+-$year}"
data="${XDG_DATA_HOME:-}"
[[ "$data" == /* ]] || data="${HOME:+$HOME/.local/share}"
if [ -n "${SPREADWISE_DIR:-}" ]; then
  dir="$SPREADWISE_DIR"
elif [ -n "${HOME:-}" ] && [ -d "$HOME/spreadwise$suffix" ]; then
  dir="$HOME/spreadwise$suffix"
elif [ -n "$data" ]; then
  dir="$data/spreadwise$suffix"
else
  echo "run.sh: HOME is not set, so there is no ~/spreadwise for the season;" \
       "set HOME, or SPREADWISE_DIR to the season directory to use" >&2
  exit 1
fi
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/deps.sh"
echo "run.sh: building Spreadwise in $top/build (the first build takes a few minutes)" >&2
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ -n "$year" ]; then
  cmake --build "$top/build" -j"$(nproc)" --target spreadwise seasons
  shipped="$top/build/seasons/$year"
else
  cmake --build "$top/build" -j"$(nproc)" --target spreadwise season
  shipped="$top/build/season"
fi
mkdir -p "$dir"
for path in "$shipped"/*; do
  f="$(basename "$path")"
  case "$f" in
    SPW.IDX | SPW.TXT | SPW-OPN.DAT) cp -u "$path" "$dir/$f" ;;
    *) [ -e "$dir/$f" ] || cp "$path" "$dir/$f" ;;
  esac
done
cd "$dir"
exec "$top/build/spreadwise" "$@"
