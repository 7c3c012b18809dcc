#!/usr/bin/env bash
# Installs the Debian packages that are missing: those the program needs to build, and with
# --tests those the tests need as well. Usage: deps.sh [--tests]
set -euo pipefail
# The compiler, CMake and ncurses: all the program and spw-season need.
packages=(g++ cmake make pkg-config libncurses-dev)
# The tests: GoogleTest, libvterm (the end-to-end screens), clang and its runtime libraries
# (libFuzzer and the sanitizers for the fuzz targets), tmux (an end-to-end test runs the
# program inside it), the headless Chromium (the report page rendered once).
test_packages=(libgtest-dev libvterm-dev clang libclang-rt-dev tmux chromium-headless-shell)
[ "${1:-}" = "--tests" ] && packages+=("${test_packages[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update </dev/null
$sudo apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
