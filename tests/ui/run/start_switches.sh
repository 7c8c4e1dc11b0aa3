#!/usr/bin/env bash
# The application's start switches as a user types them: a batch switch
# (which this edition cannot carry out) ends at once with its message and a
# failure status instead of waiting without a window; a server registration
# ends at once and successfully; an unknown mode is still refused.
# Argument: the program.
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export XDG_CONFIG_HOME="$work" ZOREZA_DATA_DIR="$work" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen
fail() {
  echo "start_switches: $*" >&2
  exit 1
}

timeout 60 "$program" -rr "$work/BOX.XRQ" > "$work/out.txt" 2> "$work/err.txt"
status=$?
[ "$status" -eq 1 ] || fail "a batch switch ended with status $status"
grep -q "batch runs are not part of this edition" "$work/err.txt" || fail "no batch message: $(cat "$work/err.txt")"

timeout 60 "$program" /REGSERVER > "$work/out.txt" 2> "$work/err.txt"
status=$?
[ "$status" -eq 0 ] || fail "a server registration ended with status $status: $(cat "$work/err.txt")"

timeout 60 "$program" --nothing > "$work/out.txt" 2> "$work/err.txt"
[ $? -eq 2 ] || fail "an unknown mode was not refused"
echo "start_switches: batch and registration starts end at once"
