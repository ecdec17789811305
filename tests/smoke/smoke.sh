#!/usr/bin/env bash
# Starts numora under a virtual X server in a fresh demo working directory, checks that its main window
# comes up titled "Numora" and showing the first coin, ends it through File > Exit and checks that it
# exited with status 0. Usage: smoke.sh NUMORA NUMORA_INIT
set -euo pipefail

if [ "${1:-}" = --inside ]; then
  # Runs under xvfb-run, in the demo directory.
  numora=$2 expected=$3
  "$numora" &
  pid=$!
  fail() { echo "smoke: $*" >&2; kill "$pid" 2>/dev/null || true; exit 1; }

  wid=
  for _ in $(seq 1 100); do
    wid=$(xdotool search --onlyvisible --name '^Numora$' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    kill -0 "$pid" 2>/dev/null || fail "numora ended before its window appeared"
    sleep 0.2
  done
  [ -n "$wid" ] || fail "no window titled Numora appeared"
  title=$(xdotool getwindowname "$wid")
  [ "$title" = Numora ] || fail "window title is '$title'"

  # There is no window manager: give the window the input focus ourselves. The description box, first
  # in the tab order, holds the focus; selecting its text puts it into the primary selection.
  xdotool windowfocus --sync "$wid"
  sleep 0.5
  shown=
  for _ in $(seq 1 20); do
    xdotool key --clearmodifiers ctrl+a
    sleep 0.2
    shown=$(xclip -o -selection primary 2>/dev/null || true)
    [ "$shown" = "$expected" ] && break
  done
  [ "$shown" = "$expected" ] || fail "the description box shows '$shown', expected '$expected'"

  xdotool key --clearmodifiers alt+f
  sleep 0.3
  xdotool key x
  status=0
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$pid" 2>/dev/null && fail "numora did not end after File > Exit"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "numora exited with status $status"
  echo "smoke: numora started, showed '$shown' and ended cleanly"
  exit 0
fi

self=$(realpath "$0")
numora=$(realpath "$1")
init=$(realpath "$2")
for tool in xvfb-run xdotool xclip sqlite3; do
  if ! command -v "$tool" >/dev/null; then
    echo "smoke: $tool is not installed (scripts/install-deps installs it)" >&2
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$init" --demo "$work"
[ -f "$work/numora.mdb" ] || { echo "smoke: numora-init --demo made no numora.mdb" >&2; exit 1; }
# The first coin in description order, compared without regard to case as the program orders them.
expected=$(sqlite3 "$work/numora.mdb" "SELECT descr FROM Coin ORDER BY descr COLLATE NOCASE LIMIT 1")
[ -n "$expected" ] || { echo "smoke: the demo collection has no coins" >&2; exit 1; }

cd "$work"
export QT_QPA_PLATFORM=xcb
timeout 90 xvfb-run -a -s "-screen 0 1280x1024x24" "$self" --inside "$numora" "$expected"
