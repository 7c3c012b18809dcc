#!/usr/bin/env bash
# Runs the fuzz targets, each for SECONDS (default 60), or only the targets named.
#   tools/fuzz.sh [SECONDS] [TARGET...]
# Builds them with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz, seeds each from the shipped season and its sources, keeps what each run found
# in build-fuzz/corpus/TARGET for the next run, and puts a crashing input in
# build-fuzz/crashes/TARGET. Exits 1 when any target crashed.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(season_files bets_picks help opening_screen season_sources keys mouse config import)
jobs="$(nproc)"
out="$top/build-fuzz"

# The shipped season the targets read and seed from.
if [ ! -f "$top/build/season/SCHED95P.DAT" ]; then
  cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$top/build" -j"$jobs" --target season >/dev/null
fi
cmake -S "$top/fuzz" -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSPW_SHIPPED_DIR="$top/build/season" >/dev/null
cmake --build "$out" -j"$jobs" >/dev/null

season="$top/build/season"
sources="$top/tools/season/data"
seeds="$out/seeds"
rm -rf "$seeds"
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
record() { for v in "$@"; do le16 "$v"; done; }
mkdir -p "$seeds"/{season_files,bets_picks,help,opening_screen,season_sources,keys,mouse,config,import}
for k in 0 1 2; do
  f=(SCHED95P.DAT SPW1994.DAT TEAMS95P.DAT)
  { printf "\\x0$k\\x2d"; cat "$season/${f[$k]}"; } >"$seeds/season_files/$k"
done
# A side bet, a totals bet, a deleted one, a graded one; a play and a withdrawn pick.
{ record 8 -1 0 26 0 16 0 -1 -35 100 100; record 8 2 0 26 0 16 0 1 415 50 100
  record 8 0 0 3 0 7 0 0 70 20 100; record 7 -1 -1 12 24 9 10 -1 -60 40 100; } >"$seeds/bets.tmp"
{ record 8 -1 26 16 -35 0 0 11 0 0; record 8 1 26 16 -35 0 -1 6 0 0; } >"$seeds/picks.tmp"
{ le16 "$(stat -c %s "$seeds/bets.tmp")"; printf '\x08'; cat "$seeds/bets.tmp" "$seeds/picks.tmp"; } >"$seeds/bets_picks/week8"
rm "$seeds/"*.tmp
size=$(stat -c %s "$season/SPW.IDX")
{ le16 "$size"; printf '\x05'; cat "$season/SPW.IDX" "$season/SPW.TXT"; } >"$seeds/help/shipped"
cp "$season/SPW-OPN.DAT" "$seeds/opening_screen/shipped"
k=0
for f in teams.csv weeks.csv schedule.csv playoffs.csv lastseason_weeks.csv lastseason.csv help.txt opening.txt; do
  { printf "\\x$(printf %02x $k)"; cat "$sources/$f"; } >"$seeds/season_sources/$f"
  k=$((k + 1))
done
# Arrows, function keys in their several forms, Alt letters, a keypad digit, UTF-8, mouse.
printf '\x19\x00\x03\x1b[A\x05\x06\x1b[15~a\x00\x03\x1bOP\x01\x02\x1bm\x40\x01\x1b\x02\x03\xc3\xa9z\x00\x0b\x1b[<0;12;3M\x00\x0b\x1b[<0;12;3m\x00\x03\x1bOq' \
  >"$seeds/keys/mixed"
printf '0;12;3\xff1;12;3\xff32;14;5\xff2;40;20\xff64;1;1\xff65;80;25' >"$seeds/mouse/clicks"
record 3 100 0 11 0 >"$seeds/config/defaults"
record 5 70 -1 6 -1 >"$seeds/config/auto"
# A week's statistics and a week's lines in the importer's columns, and the help's example.
{ printf '\x00'; printf 'week,visitor,home,visitor_points,visitor_rush,visitor_pass,visitor_turnovers,'
  printf 'home_points,home_rush,home_pass,home_turnovers\r\n1,2,19,17,150,200,2,24,95,250,1\r\n'
  printf '"1","Arizona","Washington",10,80,"1,000",1,"27",120,220,0\r\n'; } >"$seeds/import/statistics"
{ printf '\x01'; printf 'week,visitor,home,spread\r\n5,1,8,-3.5\r\n5,Seattle,Buffalo,NL\r\n18,3,16,pick\r\n'; } \
  >"$seeds/import/lines"
# Every input that once crashed a target seeds it again.
for t in "${targets[@]}"; do
  [ -d "$top/tests/fixtures/fuzz/$t" ] && cp "$top/tests/fixtures/fuzz/$t/"* "$seeds/$t/" 2>/dev/null || true
done

# The targets' scratch directories, here rather than in /tmp: a crash leaves its own behind.
export TMPDIR="$out/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
status=0
passed=0
failed=0
for t in "${targets[@]}"; do
  corpus="$out/corpus/$t"
  crashes="$out/crashes/$t"
  mkdir -p "$corpus" "$crashes"
  log="$out/$t.log"
  set +e
  ASAN_OPTIONS=detect_leaks=0 "$out/fuzz-$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "$seeds/$t" </dev/null >"$log" 2>&1
  rc=$?
  set -e
  runs="$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -1)"
  if [ $rc -ne 0 ]; then
    status=1
    failed=$((failed + 1))
    echo "fuzz $t: CRASHED after ${runs:-?} runs; input in $crashes, log in $log"
    grep -m5 -E 'ERROR|runtime error|fuzz:' "$log" || true
  else
    passed=$((passed + 1))
    echo "fuzz $t: ${runs:-0} runs in ${seconds} s, no crash"
  fi
done
echo "fuzz: $passed passed, $failed failed"
exit $status
