#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12. Safe to run again: it installs
# only what is missing and reinstalls web packages only when the lock file changed.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # build
  cmake g++ make pkg-config clang-format
  # fuzzing (make fuzz): clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
  # libraries
  libgtk-3-dev libwebkit2gtk-4.1-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev
  libsodium-dev libarchive-dev libcpp-httplib-dev libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  # the local service: HTTP and WebSocket, storage, speech recognition, test speech, load
  libboost1.81-dev libsqlite3-dev libsqlitecpp-dev libpocketsphinx-dev pocketsphinx-en-us flite wrk
  # the local service: the text of documents (PDF, Office XML parts, OCR of images)
  libpoppler-cpp-dev libxml2-dev libtesseract-dev tesseract-ocr-eng
  # web client
  nodejs npm
  # capture in the web views: microphones of PulseAudio and PipeWire, screens through the portal,
  # and the recorder's AAC encoding, transcoding and decoding
  gstreamer1.0-pulseaudio gstreamer1.0-pipewire gstreamer1.0-plugins-bad gstreamer1.0-libav
  # a sound server with a virtual microphone in tests
  pulseaudio pulseaudio-utils
  # real windows and pages in tests
  iproute2 procps xvfb xauth openbox xcompmgr xdotool x11-xserver-utils x11-utils xserver-xorg-core
  xserver-xorg-video-dummy dbus dbus-x11 webkit2gtk-driver chromium fonts-dejavu-core fonts-noto-cjk
  # icons, screenshots, certificates, archives
  librsvg2-bin imagemagick ca-certificates curl openssl zip unzip
  # the Debian packages: their checks
  desktop-file-utils appstream lintian
)

missing=()
for package in "${packages[@]}"; do
  if [ "$package" = nodejs ] || [ "$package" = npm ]; then
    command -v "${package/nodejs/node}" >/dev/null && continue
  fi
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends \
    "${missing[@]}"
fi

for dir in web tests/e2e; do
  [ -f "$dir/package-lock.json" ] || continue
  stamp=$dir/node_modules/.tavrel-lock
  if [ ! -f "$stamp" ] || ! cmp -s "$dir/package-lock.json" "$stamp"; then
    echo "setup: npm ci in $dir/"
    (cd "$dir" && NEXT_TELEMETRY_DISABLED=1 npm ci --no-audit --no-fund)
    cp "$dir/package-lock.json" "$stamp"
  fi
done
