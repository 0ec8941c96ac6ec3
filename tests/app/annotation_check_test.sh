#!/usr/bin/env bash
# The annotation check page drives the real drawing windows: its open button shows the
# transparent overlay over the whole display and the toolbox centred below the display's top, its
# stop button closes both (even after a second open, which must leave no stray window), they open
# again afterwards, and the app ends with status 0 when its main window closes with them open.
# Run under a window manager and a compositor:
#
#   tests/display/with-display.sh --wm --compositor -- \
#     tests/app/annotation_check_test.sh build/bin/tavrel
set -u
app=$(realpath "${1:?usage: annotation_check_test.sh PATH-TO-TAVREL}")
# shellcheck source=SCRIPTDIR/helpers.sh
source "$(dirname "$0")/helpers.sh"

read -r screen_width screen_height < <(xwininfo -root |
  awk '/^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print w, h}')
overlay_place="${screen_width}x${screen_height}+0+0"
toolbox_place="480x42+$(((screen_width - 480) / 2))+24"

# Visible windows of the app with exactly this title, other than the main window.
windows_titled() {
  xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" 2>/dev/null | grep -vx "$main"
}
# Size and place on the screen, as WIDTHxHEIGHT+X+Y.
place_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x = $NF} /Absolute upper-left Y:/ {y = $NF}
    /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print w "x" h "+" x "+" y}'
}
one_window_at() {
  local ids
  ids=$(windows_titled "$1")
  [ "$(wc -w <<<"$ids")" -eq 1 ] && [ "$(place_of "$ids")" = "$2" ]
}
drawing_windows_open() {
  one_window_at "Tavrel overlay" "$overlay_place" && one_window_at Tavrel "$toolbox_place"
}
drawing_windows_closed() { [ -z "$(windows_titled "Tavrel overlay")$(windows_titled Tavrel)" ]; }

active() { [ "$(xdotool getactivewindow)" = "$1" ]; }
above() { wm_state "$1" | grep -q _NET_WM_STATE_ABOVE; }
# A 32-bit visual gives the window an alpha channel, so the compositor shows what lies beneath.
see_through() { xwininfo -id "$1" | grep -q 'Depth: 32'; }

# The open button is the page's first element, 12 px from the top-left corner. The click also
# gives it the keyboard focus, from which two tabs reach the stop button.
press_open() {
  xdotool windowactivate --sync "$main" mousemove --window "$main" 30 22 click 1
}
press_stop() {
  press_open
  eventually active "$main"
  xdotool key --clearmodifiers Tab Tab space
}

launch check -annotation-check
app_pid=$launched
check "the check page loads" eventually loaded check /desktop-annotation/check.html
check "the main window appears" eventually has_window "$app_pid"
main=$(window_of "$app_pid")
check "no drawing window before open" drawing_windows_closed

echo "# open shows the overlay over the display and the toolbox centred below its top"
press_open
check "overlay $overlay_place and toolbox $toolbox_place" eventually drawing_windows_open
check "the overlay page loads" eventually loaded check /desktop-annotation/overlay.html
check "the toolbox page loads in Vietnamese" eventually loaded check "/desktop-annotation/toolbox.html?lang=vi"
for title in "Tavrel overlay" Tavrel; do
  window=$(windows_titled "$title" | head -n 1)
  check "$title: frameless" frameless "$window"
  check "$title: stays above" above "$window"
  check "$title: see-through" see_through "$window"
done

echo "# open again, then stop: both close and nothing stays behind"
press_stop
check "overlay and toolbox closed" eventually drawing_windows_closed
check "the main window stays" has_window "$app_pid"

echo "# open after stop, then close the main window with the drawing windows open"
press_open
check "overlay and toolbox open again" eventually drawing_windows_open
xdotool windowactivate --sync "$main" key --clearmodifiers alt+F4
check "the app ends with status 0" exits_with "$app_pid" 0

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
