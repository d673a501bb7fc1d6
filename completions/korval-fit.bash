# bash completion for korval-fit

# One line per option: its names, then what follows it: the values offered, FILE for a file
# name, TEXT for free text, or nothing for an option that takes no value.
_korval_fit_options='
-f --form       A B C D E F G H I J
-d --degree     1 2 3 4 5
-n --notation   D S
-t --table
--table-format  text csv
--json
--jsonl
--weights       classic relative absolute
--eval          TEXT
--lenient
--plain
-x --x-column   TEXT
-y --y-column   TEXT
-w --weight-column TEXT
-j --jobs       TEXT
--png           FILE
--svg           FILE
--title         TEXT
--horizontal    A B
--adapter       cga ega vga hercules att pc3270
-h --help
--version
'

_korval_fit() {
  local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD - 1]}
  # --form=B: bash splits the word at the equals sign.
  if [[ $current == = ]]; then
    current=
  elif [[ $previous == = ]]; then
    previous=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  local line names=() values=() word
  COMPREPLY=()
  while read -r line; do
    [[ -n $line ]] || continue
    local option_names=() option_values=()
    for word in $line; do
      if [[ $word == -* ]]; then option_names+=("$word"); else option_values+=("$word"); fi
    done
    names+=("${option_names[@]}")
    for word in "${option_names[@]}"; do
      [[ $word == "$previous" ]] && values=("${option_values[@]}")
    done
  done <<<"$_korval_fit_options"

  if [[ ${#values[@]} -gt 0 ]]; then
    case ${values[0]} in
      FILE) COMPREPLY=($(compgen -f -- "$current")) ;;
      TEXT) ;;
      *) COMPREPLY=($(compgen -W "${values[*]}" -- "$current")) ;;
    esac
  elif [[ $current == -* ]]; then
    COMPREPLY=($(compgen -W "${names[*]}" -- "$current"))
  else
    # The data file.
    COMPREPLY=($(compgen -f -- "$current"))
  fi
}

complete -o filenames -F _korval_fit korval-fit
