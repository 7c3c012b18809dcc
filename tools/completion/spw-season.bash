# bash completion for spw-season, the Spreadwise season tool.
_spw_season() {
  local cur prev command i
  COMPREPLY=()
  cur="${COMP_WORDS[COMP_CWORD]}"
  prev="${COMP_WORDS[COMP_CWORD - 1]}"
  command=""
  for ((i = 1; i < COMP_CWORD; i++)); do
    case "${COMP_WORDS[i]}" in
      build | dump | import | export | check | board | backtest) command="${COMP_WORDS[i]}"; break ;;
    esac
  done
  if [ -z "$command" ]; then
    COMPREPLY=($(compgen -W "build dump import export check board backtest --help --version" -- "$cur"))
    return
  fi
  # An option's value: a number, a file or on/off.
  case "$prev" in
    --week | --games | --from-week | --vig) return ;;
    --last-year) COMPREPLY=($(compgen -W "on off" -- "$cur")); return ;;
    --totals | --csv | --season-csv) COMPREPLY=($(compgen -f -- "$cur")); return ;;
    --under) COMPREPLY=($(compgen -d -- "$cur")); return ;;
    --totals-each) return ;;
  esac
  if [[ "$cur" == -* ]]; then
    local options="--help"
    case "$command" in
      build) options+=" --force" ;;
      dump) options+=" --force --strict" ;;
      import) options+=" --lines" ;;
      export) options+=" --force" ;;
      board) options+=" --week" ;;
      backtest) options+=" --under --games --last-year --from-week --totals --totals-each --vig --csv --season-csv --force" ;;
    esac
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi
  # import takes a CSV file, then the season directory; every other argument is a directory.
  if [ "$command" = import ]; then
    COMPREPLY=($(compgen -f -- "$cur"))
  else
    COMPREPLY=($(compgen -d -- "$cur"))
  fi
}
complete -o filenames -F _spw_season spw-season
