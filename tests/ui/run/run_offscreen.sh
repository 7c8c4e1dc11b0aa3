#!/usr/bin/env bash
# The program started as scripts/run starts it, on Qt's offscreen platform:
# the application comes up with its main window, which then takes a file
# that a second start hands over to it. Arguments: the program, the design
# the second start names.
set -u
program="$1"
design="$2"
home="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  rm -rf "$home"
}
trap cleanup EXIT
mkdir -m 700 "$home/run"
export XDG_CONFIG_HOME="$home" ZOREZA_DATA_DIR="$home" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen
socket="$home/run/Zoreza.open"

"$program" &
pid=$!
# The running program listens for hand-overs once its main window exists.
for _ in $(seq 1 1200); do
  [ -S "$socket" ] && break
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "run_offscreen: the program ended before its main window opened" >&2
    exit 1
  fi
  sleep 0.1
done
if [ ! -S "$socket" ]; then
  echo "run_offscreen: no main window after 120 seconds" >&2
  exit 1
fi
# A second start hands the design to the running program's main window and
# ends at once; a start that cannot hand it over would run on (and time out).
if ! timeout 60 "$program" --app "$design"; then
  echo "run_offscreen: the running program did not take the design" >&2
  exit 1
fi
if ! kill -0 "$pid" 2>/dev/null; then
  echo "run_offscreen: the program ended after taking the design" >&2
  exit 1
fi
echo "run_offscreen: the main window opened and took the design"
