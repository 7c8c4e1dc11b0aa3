#!/usr/bin/env bash
# The run modes on input an attacker or a damaged disk gives them, as a user
# starts them: a design whose item stream ends inside its last section is
# listed in part with a warning and a failing exit code, a device named as a
# program is refused at once, and running a program starts no "lpstat" found
# through PATH. Arguments: the program, the bundled sample design.
set -u
program="$1"
sample="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work" ZOREZA_DATA_DIR="$work" QT_QPA_PLATFORM=offscreen
fail() {
  echo "hostile_input: $*" >&2
  exit 1
}

# The sample's item stream (page-1 table entry 11) ends at 0x561; ending it
# at 0x542 loses the text of its last section.
cp "$sample" "$work/cut.xrq"
printf '\x05\x42' | dd of="$work/cut.xrq" bs=1 seek=$((0x27)) conv=notrunc status=none
"$program" --dump "$work/cut.xrq" > "$work/dump.out" 2> "$work/dump.err"
code=$?
[ "$code" -eq 1 ] || fail "a design read in part exits with $code"
grep -q "restored in part (status NICODW" "$work/dump.err" || fail "no warning: $(cat "$work/dump.err")"
grep -q "SECTION PANEL" "$work/dump.out" || fail "the part before the damage is not listed"
"$program" --dump "$sample" > /dev/null 2> "$work/whole.err" || fail "the whole sample fails: $(cat "$work/whole.err")"

# A stand-in "lpstat" first on PATH notes every start.
mkdir "$work/bin"
printf '#!/bin/sh\ntouch "%s/lpstat-ran"\n' "$work" > "$work/bin/lpstat"
chmod +x "$work/bin/lpstat"
printf 'SET A=1\r\n' > "$work/prog.cmd"
PATH="$work/bin:$PATH" "$program" --run "$work/prog.cmd" > "$work/run.out" 2>&1 || fail "the program failed: $(cat "$work/run.out")"
[ ! -e "$work/lpstat-ran" ] || fail "running a program started lpstat"

PATH="$work/bin:$PATH" timeout 60 "$program" --run /dev/zero > "$work/zero.out" 2>&1
code=$?
[ "$code" -eq 1 ] || fail "--run /dev/zero exits with $code"
grep -q "UIFACC" "$work/zero.out" || fail "--run /dev/zero: $(cat "$work/zero.out")"
exit 0
