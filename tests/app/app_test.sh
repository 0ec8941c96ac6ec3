#!/usr/bin/env bash
# The real app on a private display: start pages and title bars, the maximised main window with
# a painted page, single instance, a check window beside a running instance, ending with the
# main window, and no listening socket. Run under a window manager:
#
#   tests/display/with-display.sh --wm -- tests/app/app_test.sh build/bin/tavrel
set -u
app=$(realpath "${1:?usage: app_test.sh PATH-TO-TAVREL}")
# shellcheck source=SCRIPTDIR/helpers.sh
source "$(dirname "$0")/helpers.sh"

maximised() { wm_state "$1" | grep -q MAXIMIZED_VERT && wm_state "$1" | grep -q MAXIMIZED_HORZ; }
hidden() { wm_state "$1" | grep -q _NET_WM_STATE_HIDDEN; }
shown_and_active() {
  ! hidden "$1" &&
    [ "$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')" = "$(printf '0x%x' "$1")" ]
}
titled() { ! frameless "$1"; }

# Many colours on screen: the page has painted (a blank window has one or two).
page_painted() {
  import -window root "$work/screen.png" 2>/dev/null &&
    [ "$(convert "$work/screen.png" -format %k info:)" -gt 16 ]
}

# The app's process and every process it started (the web engine's helpers).
process_tree() {
  local pids=("$1") i=0
  while [ $i -lt ${#pids[@]} ]; do
    for child in $(pgrep -P "${pids[$i]}"); do pids+=("$child"); done
    i=$((i + 1))
  done
  echo "${pids[@]}"
}

no_listening_socket() {
  local listening
  listening=$(ss -lntuxp 2>/dev/null)
  for pid in $(process_tree "$1"); do
    if grep -q "pid=$pid," <<<"$listening"; then
      grep "pid=$pid," <<<"$listening" >&2
      return 1
    fi
  done
}

echo "# check modes open their start pages with the standard title bar"
for flags in "-annotation-check:/desktop-annotation/check.html" \
  "-media-check:/desktop-media-check" \
  "-annotation-check -media-check:/desktop-annotation/check.html"; do
  args=${flags%%:*}
  url=${flags#*:}
  # shellcheck disable=SC2086 # the flags are separate words
  launch check $args
  check "$args loads $url" eventually loaded check "$url"
  check "$args window appears" eventually has_window "$launched"
  check "$args has a title bar" titled "$(window_of "$launched")"
  kill "$launched" && wait "$launched" 2>/dev/null
done

echo "# WebDriver drives the app's own window (automation on)"
# True once one of the session's windows shows the media check page, which loads after the
# session starts.
shows_media_check() {
  local handle
  for handle in $(webdriver GET "/session/$session/window/handles" | grep -o '"page-[A-Za-z0-9-]*"'); do
    webdriver POST "/session/$session/window" "{\"handle\":$handle}" >/dev/null
    webdriver GET "/session/$session/url" | grep -q 'tavrel://app/desktop-media-check' && return 0
  done
  return 1
}
check "WebDriver starts" start_webdriver
check "a WebDriver session starts the app" start_app_session '["-media-check"]'
check "a WebDriver session reaches the start page" eventually shows_media_check
webdriver DELETE "/session/$session" >/dev/null
[ "$failures" -eq 0 ] || tail -20 "$work/webdriver.log"
kill "$driver" && wait "$driver" 2>/dev/null

echo "# the main window"
launch main
main=$launched
check "main window loads /" eventually loaded main /
check "main window appears" eventually has_window "$main"
window=$(window_of "$main")
check "main window is maximised" eventually maximised "$window"
check "main window draws its own title bar" frameless "$window"
check "the page is painted" eventually page_painted
check "no listening socket in the app's processes" no_listening_socket "$main"

echo "# single instance"
xdotool windowminimize --sync "$window"
check "main window minimised" eventually hidden "$window"
(cd / && exec "$app") 2>"$work/second.log" &
second=$!
check "second launch exits 0" exits_with "$second" 0
check "second launch opened no page" bash -c "! grep -q load-finished '$work/second.log'"
check "first instance restored and focused" eventually shown_and_active "$window"

echo "# a check window beside the running instance"
launch beside -media-check
check "media check loads beside the main instance" eventually loaded beside /desktop-media-check
check "media check keeps running" kill -0 "$launched"
kill "$launched" && wait "$launched" 2>/dev/null
check "main instance keeps running" kill -0 "$main"

echo "# closing the main window ends the app"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
check "the app ends with status 0" exits_with "$main" 0

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
