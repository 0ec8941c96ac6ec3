# shellcheck shell=bash
# Shared steps of the real-app tests. Source it after setting $app to the app's path: it makes a
# scratch folder ($work), counts failed checks ($failures) and stops every process it launched
# when the script ends.
work=$(mktemp -d "${TMPDIR:-/tmp}/app-test.XXXXXX")
failures=0
started=()

stop_started() {
  for pid in "${started[@]}"; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap stop_started EXIT

check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok   $what"
  else
    echo "FAIL $what"
    failures=$((failures + 1))
  fi
}

# Polls a command for up to 30 s.
eventually() {
  local until=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$until" ]; do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Starts the app in the background with page-load logging; its id goes to $launched and its
# standard error to $work/NAME.log.
launch() {
  local name=$1
  shift
  (cd "$work" && TAVREL_LOG_LOAD=1 exec "${app:?set app before sourcing helpers.sh}" "$@") 2>"$work/$name.log" &
  launched=$!
  started+=("$launched")
}

loaded() { grep -qx "load-finished tavrel://app$2" "$work/$1.log"; }

# The visible top-level window of a process.
window_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_of "$1")" ]; }

wm_state() { xprop -id "$1" _NET_WM_STATE; }
# GTK marks a window without decorations with Motif hints whose decorations field is 0.
frameless() { xprop -id "$1" _MOTIF_WM_HINTS | grep -q '= 0x2, 0x0, 0x0'; }

exits_with() {
  local pid=$1 status=$2
  eventually bash -c "! kill -0 $pid 2>/dev/null" || return 1
  wait "$pid"
  [ $? -eq "$status" ]
}

free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 40000))
    ss -ltn | grep -q ":$port " || break
  done
  echo "$port"
}

# WebKitWebDriver on a free port ($driver_port, id in $driver), ready for sessions.
start_webdriver() {
  driver_port=$(free_port)
  TAVREL_AUTOMATION=1 WebKitWebDriver --port="$driver_port" >"$work/webdriver.log" 2>&1 &
  driver=$!
  started+=("$driver")
  eventually bash -c "curl -s http://127.0.0.1:$driver_port/status | grep -q ready"
}

# One WebDriver call: METHOD PATH [JSON BODY]; prints the reply.
webdriver() { curl -s -X "$1" "http://127.0.0.1:$driver_port$2" -H 'Content-Type: application/json' ${3:+-d "$3"}; }
