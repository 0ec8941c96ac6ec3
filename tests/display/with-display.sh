#!/usr/bin/env bash
# Runs a command on a private X display inside a private D-Bus session, then stops everything it
# started and returns the command's exit status.
#
#   with-display.sh [--screens 2] [--wm] [--compositor] -- CMD...
#
#   --screens 2    two monitors side by side (Xorg with the dummy driver; Xvfb always has one)
#   --wm           run openbox (keep-above, focus, moves and resizes need a window manager)
#   --compositor   run xcompmgr (transparent windows need a compositor)
#
# Exits 1 when a part cannot start, 2 on a usage error, 77 when two screens cannot be had here.
set -euo pipefail
export NO_AT_BRIDGE=1  # no accessibility bus in test sessions

screens=1
wm=false
compositor=false
while [ $# -gt 0 ]; do
  case "$1" in
    --screens) screens="${2:?--screens needs a number}"; shift 2 ;;
    --wm) wm=true; shift ;;
    --compositor) compositor=true; shift ;;
    --) shift; break ;;
    *) echo "with-display: unknown option $1" >&2; exit 2 ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "usage: with-display.sh [--screens 2] [--wm] [--compositor] -- CMD..." >&2
  exit 2
fi
case "$screens" in
  1|2) ;;
  *) echo "with-display: --screens takes 1 or 2" >&2; exit 2 ;;
esac

work=$(mktemp -d "${TMPDIR:-/tmp}/with-display.XXXXXX")
pids=()
stop_all() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop_all EXIT
trap 'exit 130' INT TERM

fail() {
  echo "with-display: $1" >&2
  [ -f "$work/server.log" ] && tail -n 20 "$work/server.log" >&2
  exit 1
}

# Waits up to 20 s for a condition; gives up early when the process it depends on died.
wait_for() {
  local pid=$1 what=$2
  shift 2
  for _ in $(seq 200); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || fail "$what exited early"
    sleep 0.1
  done
  fail "$what did not start"
}

display_file_ready() { [ -s "$work/display" ] && grep -q '^[0-9]' "$work/display"; }

# The server picks a free display number itself and writes it to the given descriptor.
if [ "$screens" = 1 ]; then
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset +extension RANDR \
    3>"$work/display" >"$work/server.log" 2>&1 &
  pids+=($!)
  wait_for "$!" Xvfb display_file_ready
else
  if [ "$(id -u)" -ne 0 ]; then
    echo "with-display: --screens 2 starts Xorg and needs root; skipped" >&2
    exit 77
  fi
  cat >"$work/xorg.conf" <<'CONF'
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 3840 1080
  EndSubSection
EndSection
CONF
  mkdir -p "$work/xorg.conf.d"
  /usr/lib/xorg/Xorg -noreset -nolisten tcp -config "$work/xorg.conf" \
    -configdir "$work/xorg.conf.d" -logfile "$work/xorg.log" -displayfd 3 \
    3>"$work/display" >"$work/server.log" 2>&1 &
  pids+=($!)
  wait_for "$!" Xorg display_file_ready
fi
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY
export GDK_BACKEND=x11

if [ "$screens" = 2 ]; then
  # DUMMY0 1920x1080 primary at 0,0; DUMMY1 1280x1024 at 1920,0.
  xrandr --output DUMMY0 --mode 1920x1080 --primary --pos 0x0 >/dev/null ||
    fail "xrandr could not set DUMMY0"
  xrandr --addmode DUMMY1 1280x1024 >/dev/null && \
    xrandr --output DUMMY1 --mode 1280x1024 --right-of DUMMY0 >/dev/null ||
    fail "xrandr could not add DUMMY1"
  # Querying the monitors also settles the layout that later clients read.
  xrandr --listmonitors | grep -q '^Monitors: 2' || fail "the server does not report two monitors"
fi

if $wm; then
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  wait_for "$!" openbox wm_ready
fi

if $compositor; then
  xcompmgr >"$work/xcompmgr.log" 2>&1 &
  pids+=($!)
  compositor_ready() { xwininfo -root -tree 2>/dev/null | grep -q '"xcompmgr"'; }
  wait_for "$!" xcompmgr compositor_ready
fi

set +e
dbus-run-session -- "$@"
status=$?
set -e
exit "$status"
