# Shared set-up of the --run mode checks, sourced with the check's name:
#   . "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" NAME
# Expects $program. Makes a work folder removed at exit, keeps the program's
# settings and data inside it, and gives fail (message, exit 1) and run
# (writes its arguments as a command file with CR LF ends, runs it with
# --run; output in $work/out.txt and err.txt, exit status in $status).
check_name="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work" ZOREZA_DATA_DIR="$work" QT_QPA_PLATFORM=offscreen
fail() {
  echo "$check_name: $*" >&2
  exit 1
}
run() {
  local file="$work/$1"
  shift
  printf '%s\r\n' "$@" > "$file"
  "$program" --run "$file" > "$work/out.txt" 2> "$work/err.txt"
  status=$?
}
