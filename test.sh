#!/usr/bin/env bash
# Builds everything and runs every test, then does both again with AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs each fuzz target for 20 seconds.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/deps.sh" --tests
jobs="$(nproc)"
for variant in build:OFF build-asan:ON; do
  dir="$top/${variant%%:*}"
  cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPW_SANITIZE="${variant##*:}" -DBUILD_TESTING=ON >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" </dev/null
done
"$top/tools/fuzz.sh" 20 </dev/null
