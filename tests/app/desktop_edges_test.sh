#!/usr/bin/env bash
# The real app at the desktop's edges, driven through WebDriver as a user clicks: the media check
# records the session's microphone and plays it back, saves its report to Downloads twice under
# two names, and a web link and a target="_blank" link reach the desktop's browser while the app
# stays on its page. Run inside with-desktop.sh, under a window manager:
#
#   tests/display/with-display.sh --wm -- tests/desktop_edges/with-desktop.sh -- \
#     tests/app/desktop_edges_test.sh build/bin/tavrel
set -uo pipefail
app=$(realpath "${1:?usage: desktop_edges_test.sh PATH-TO-TAVREL}")
source "$(dirname "$0")/helpers.sh"
downloads=${TAVREL_TEST_DOWNLOADS:?run inside with-desktop.sh}
opened=${TAVREL_TEST_OPENED:?run inside with-desktop.sh}

start_webdriver
check "a WebDriver session drives the app" start_app_session '["-media-check"]'
click() { at POST "/element/$(element "$1")/click" '{}' >/dev/null; }
# Whether the JavaScript EXPRESSION is true in the page.
page_holds() { at POST /execute/sync '{"script":"return String('"$1"')","args":[]}' | grep -q '"value":"true"'; }
report_has() { page_holds "document.getElementById('status').textContent.split('\\\"$1\\\"').length > ${2:-1}"; }

at POST /url '{"url":"tavrel://app/desktop-media-check"}' >/dev/null
check "the media check opens" eventually report_has ready

echo "# recording and playback"
click '#mic'
check "the microphone records in chunks" eventually report_has audio-chunk 3
click '#stop'
check "the recording loads for playback" eventually page_holds "document.getElementById('playback').readyState >= 1"
at POST /execute/sync '{"script":"document.getElementById(\"playback\").play()","args":[]}' >/dev/null
check "the recording plays" eventually page_holds "document.getElementById('playback').currentTime > 0"

echo "# the report in Downloads"
click '#save'
check "the report is saved under its name" eventually test -s "$downloads/tavrel-media-check.json"
click '#save'
check "a second report gets a numbered name" eventually test -s "$downloads/tavrel-media-check (1).json"
check "the first report is kept" grep -q '"audio-chunk"' "$downloads/tavrel-media-check.json"

echo "# links to the web"
at POST /execute/sync '{"script":"document.body.insertAdjacentHTML(\"beforeend\", \"<a id=web href=https://example.com/web>web</a> <a id=blank target=_blank href=https://example.com/blank>blank</a>\")","args":[]}' >/dev/null
click '#web'
click '#blank'
check "a web link reaches the browser" eventually grep -qx 'https://example.com/web' "$opened"
check "a target=_blank link reaches the browser" eventually grep -qx 'https://example.com/blank' "$opened"
check "the app stays on its page" eventually bash -c "curl -s http://127.0.0.1:$driver_port/session/$session/url | grep -q '\"tavrel://app/desktop-media-check\"'"

finish_app_test
