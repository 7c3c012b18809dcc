#!/usr/bin/env bash
# run.sh settles where the season goes before it installs or builds anything: without HOME
# and SPREADWISE_DIR it stops at once and says what to set. It runs here on a copy whose
# package step is a stand-in that marks being reached and stops the script there.
set -uo pipefail
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$script" "$work/run.sh"
cat >"$work/scripts/deps.sh" <<'STUB'
#!/usr/bin/env bash
touch "$(dirname "$0")/../reached-build"
exit 42
STUB
chmod +x "$work/scripts/deps.sh"
failures=0

# expect NAME STATUS REACHED MESSAGE -- ENV...: runs the copy under env with ENV.
expect() {
  local name="$1" status="$2" reached="$3" message="$4"
  shift 5
  rm -f "$work/reached-build"
  local err got
  # RUN_ARGS, when among ENV, are the script's own arguments.
  local args=""
  for setting in "$@"; do [[ "$setting" == RUN_ARGS=* ]] && args="${setting#RUN_ARGS=}"; done
  # shellcheck disable=SC2086
  err="$(env "$@" bash "$work/run.sh" $args 2>&1 >/dev/null)"
  got=$?
  local built=no
  [ -e "$work/reached-build" ] && built=yes
  if [ "$got" != "$status" ] || [ "$built" != "$reached" ] || [[ "$err" != *"$message"* ]]; then
    echo "FAIL $name: status $got (expected $status), build reached: $built (expected $reached)"
    echo "  stderr: $err"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

expect "no HOME, no SPREADWISE_DIR" 1 no \
  "run.sh: HOME is not set, so there is no ~/spreadwise for the season; set HOME, or SPREADWISE_DIR to the season directory to use" \
  -- -u HOME -u SPREADWISE_DIR
expect "an empty HOME" 1 no "set HOME, or SPREADWISE_DIR" -- -u SPREADWISE_DIR HOME=
expect "no HOME, SPREADWISE_DIR set" 42 yes "" -- -u HOME SPREADWISE_DIR="$work/season"
expect "HOME set" 42 yes "" -- -u SPREADWISE_DIR HOME="$work/home"
expect "no HOME, an absolute XDG_DATA_HOME" 42 yes "" -- -u HOME -u SPREADWISE_DIR XDG_DATA_HOME="$work/data"
expect "no HOME, a relative XDG_DATA_HOME" 1 no "set HOME, or SPREADWISE_DIR" -- -u HOME -u SPREADWISE_DIR XDG_DATA_HOME=data
expect "a shipped season" 42 yes "" -- -u SPREADWISE_DIR HOME="$work/home" RUN_ARGS="--season 2024"
expect "a year not shipped" 2 no "run.sh: --season takes the year of a shipped season: 1990 to 2002, or 2024" \
  -- -u SPREADWISE_DIR HOME="$work/home" RUN_ARGS="--season 2010"
[ "$failures" -eq 0 ]
