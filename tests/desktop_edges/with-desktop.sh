#!/usr/bin/env bash
# Runs a command as on a user's desktop session: a PulseAudio server whose default microphone
# plays a 440 Hz tone, an XDG Downloads folder, and a stand-in default browser and mail program
# that write each address they are given to a file. Run it inside with-display.sh; it exports
#
#   TAVREL_TEST_DOWNLOADS   the Downloads folder
#   TAVREL_TEST_OPENED      the file the stand-in handler appends each address to
set -euo pipefail

home=$(mktemp -d "${TMPDIR:-/tmp}/desktop.XXXXXX")
pulse=
stop_all() {
  [ -n "$pulse" ] && kill "$pulse" 2>/dev/null && wait "$pulse" 2>/dev/null
  rm -rf "$home"
}
trap stop_all EXIT
trap 'exit 130' INT TERM

export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run
export TAVREL_TEST_DOWNLOADS=$home/Downloads TAVREL_TEST_OPENED=$home/opened.txt
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/applications" "$TAVREL_TEST_DOWNLOADS"
mkdir -m 700 "$XDG_RUNTIME_DIR"
echo "XDG_DOWNLOAD_DIR=\"$TAVREL_TEST_DOWNLOADS\"" >"$XDG_CONFIG_HOME/user-dirs.dirs"

# The desktop's handler for web and mail addresses, as gio finds it.
cat >"$XDG_DATA_HOME/applications/stand-in-browser.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Stand-in browser
Exec=sh -c 'echo "\$1" >>"$TAVREL_TEST_OPENED"' sh %u
MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;
DESKTOP
cat >"$XDG_CONFIG_HOME/mimeapps.list" <<LIST
[Default Applications]
x-scheme-handler/http=stand-in-browser.desktop
x-scheme-handler/https=stand-in-browser.desktop
x-scheme-handler/mailto=stand-in-browser.desktop
LIST

# A sink's monitor is no microphone to WebKit (it lists sources that are not monitors), so the
# tone played into the null sink is remapped into a source of its own.
pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-level=error \
  -L module-native-protocol-unix -L "module-null-sink sink_name=speaker" \
  -L "module-sine sink=speaker frequency=440" \
  -L "module-remap-source master=speaker.monitor source_name=microphone" &
pulse=$!
for _ in $(seq 100); do
  pactl info >/dev/null 2>&1 && break
  kill -0 "$pulse" 2>/dev/null || { echo "with-desktop: pulseaudio did not start" >&2; exit 1; }
  sleep 0.1
done
pactl set-default-source microphone

"$@"
