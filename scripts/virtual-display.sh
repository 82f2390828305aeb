#!/usr/bin/env bash
# Runs a command on a virtual display (Xvfb) with a window manager (openbox)
# inside its own D-Bus session bus:
#   scripts/virtual-display.sh [--size WIDTHxHEIGHT] [--if-needed] <command> [arguments...]
# The screen is 1280x800 unless --size names another. With --if-needed, a
# command is run as it is when a display is already there (DISPLAY set);
# only without one does it get the virtual display.
# Without a window manager, full-screen and focus requests go unanswered.
set -euo pipefail

if [[ "${1:-}" == "--inside" ]]; then
  shift
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  trap 'kill "$wm" 2>/dev/null || true' EXIT
  for _ in $(seq 1 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  status=0
  "$@" || status=$?
  exit "$status"
fi

size=1280x800
if [[ "${1:-}" == "--size" ]]; then
  if [[ ! "${2:-}" =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]]; then
    echo "virtual-display.sh: --size wants WIDTHxHEIGHT, such as 1920x1080" >&2
    exit 2
  fi
  size=$2
  shift 2
fi

if [[ "${1:-}" == "--if-needed" ]]; then
  shift
  if [[ -n "${DISPLAY:-}" ]]; then
    exec "$@"
  fi
  echo "no display: running on a virtual display (Xvfb)" >&2
fi

# No accessibility bus on a display nobody reads.
export NO_AT_BRIDGE=1
exec xvfb-run -a -s "-screen 0 ${size}x24 -nolisten tcp" \
  dbus-run-session -- "$0" --inside "$@"
