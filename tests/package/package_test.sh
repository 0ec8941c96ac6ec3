#!/usr/bin/env bash
# The Debian packages as a user gets them: built from BUILD's CPack settings, checked by
# desktop-file-validate, appstreamcli and lintian, installed into a throwaway root with
# `dpkg --root`, started there (the app on the display, where its update state must say the
# package manager updates it; the service on loopback), and purged without a trace. Run on a
# display:
#
#   tests/display/with-display.sh -- tests/package/package_test.sh build
set -u
build=$(realpath "${1:?usage: package_test.sh BUILD-FOLDER}")
# shellcheck source=SCRIPTDIR/../app/helpers.sh
source "$(dirname "$0")/../app/helpers.sh"
root=$work/root
app_id=$(sed -n 's/^singleInstanceId:STRING=//p' "$build/CMakeCache.txt")
version=$(sed -n 's/^appVersion:STRING=//p' "$build/CMakeCache.txt")
app_deb=$work/tavrel_${version}_amd64.deb
service_deb=$work/tavrel-service_${version}_amd64.deb

# Every file the two packages put on the system, and nothing else.
expected_files() {
  local size
  echo usr/bin/tavrel
  echo usr/bin/tavrel-service
  echo "usr/share/applications/$app_id.desktop"
  for size in 16 22 24 32 48 64 128 256 512; do
    echo "usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
  done
  echo "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  echo "usr/share/metainfo/$app_id.metainfo.xml"
  echo usr/share/man/man1/tavrel.1.gz
  echo usr/share/man/man1/tavrel-service.1.gz
  echo usr/share/tavrel/package-managed
  echo usr/share/doc/tavrel/copyright
  echo usr/share/doc/tavrel/changelog.gz
  echo usr/share/doc/tavrel-service/copyright
  echo usr/share/doc/tavrel-service/changelog.gz
  echo usr/lib/systemd/user/tavrel-service.service
}

# Files and links under the root outside dpkg's own database.
installed_files() {
  (cd "$root" && find . -mindepth 1 -not -type d -not -path './var/lib/dpkg/*' | sed 's|^\./||')
}

in_root() { dpkg --root="$root" --log=/dev/null --force-not-root "$@" >>"$work/dpkg.log" 2>&1; }

# Every package a .deb depends on exists under that name here (Debian 12, set up by setup.sh).
dependencies_installed() {
  local name missing=0
  for name in $(dpkg-deb -f "$1" Depends | tr ',' '\n' | awk '{print $1}'); do
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' ||
      { echo "  $1 needs $name, which is not installed" >&2; missing=1; }
  done
  return $missing
}

lintian_errors() {
  lintian --no-cfg "$app_deb" "$service_deb" >"$work/lintian.txt" 2>/dev/null
  sed 's/^/  /' "$work/lintian.txt"
  ! grep -q '^E:' "$work/lintian.txt"
}

echo "# the packages build and pass their checks"
make_packages() { cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; }
check "cpack builds both packages" make_packages
check "tavrel_${version}_amd64.deb exists" test -s "$app_deb"
check "tavrel-service_${version}_amd64.deb exists" test -s "$service_deb"
for deb in "$app_deb" "$service_deb"; do
  check "$(basename "$deb") has dependencies from dpkg-shlibdeps" \
    bash -c "dpkg-deb -f '$deb' Depends | grep -q 'libc6 (>='"
  check "$(basename "$deb")'s dependencies exist on Debian 12" dependencies_installed "$deb"
done
check "tavrel needs WebKitGTK" bash -c "dpkg-deb -f '$app_deb' Depends | grep -q libwebkit2gtk-4.1"
check "tavrel-service needs the recogniser's model" \
  bash -c "dpkg-deb -f '$service_deb' Depends | grep -q pocketsphinx-en-us"
check "lintian reports no errors" lintian_errors

echo "# both install into a fresh root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The root holds no libraries: the dependencies are those of this machine, checked above.
check "dpkg installs both" in_root --force-depends -i "$app_deb" "$service_deb"
check "both are installed" bash -c "dpkg --root='$root' -l tavrel tavrel-service | grep -c '^ii' | grep -qx 2"
check "the files are where they belong, and only they" \
  diff <(expected_files | sort) <(installed_files | sort)
desktop=$root/usr/share/applications/$app_id.desktop
check "the desktop entry validates" desktop-file-validate "$desktop"
check "the desktop entry starts /usr/bin's tavrel" grep -qx 'Exec=tavrel' "$desktop"
check "the desktop entry names its icon" grep -qx "Icon=$app_id" "$desktop"
metainfo_validates() {
  appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" >"$work/appstream.log" ||
    { cat "$work/appstream.log" && return 1; }
}
check "the metainfo validates" metainfo_validates
for size in 16 48 256; do
  check "the ${size}px icon is ${size}x$size" bash -c \
    "[ \"\$(identify -format %wx%h '$root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png')\" = ${size}x$size ]"
done
for name in -media-check -inspect -annotation-check -annotation-no-protect TAVREL_AUTOMATION \
  TAVREL_LOG_LOAD; do
  check "the man page names $name" bash -c \
    "zcat '$root/usr/share/man/man1/tavrel.1.gz' | sed 's/\\\\-/-/g' | grep -q -- '$name'"
done
unit=$root/usr/lib/systemd/user/tavrel-service.service
check "the user unit serves loopback only" \
  grep -qx 'ExecStart=/usr/bin/tavrel-service --api 127.0.0.1:8001 --stream 127.0.0.1:8002' "$unit"
# systemd checks the unit's keys and its program; the program is the one in the root.
unit_verifies() {
  mkdir -p "$work/unit" "$work/run" && chmod 700 "$work/run"
  sed "s|=/usr/bin/|=$root/usr/bin/|" "$unit" >"$work/unit/tavrel-service.service"
  XDG_RUNTIME_DIR=$work/run systemd-analyze verify --man=no --user \
    "$work/unit/tavrel-service.service" >"$work/unit.log" 2>&1 && ! grep . "$work/unit.log"
}
if command -v systemd-analyze >/dev/null; then
  check "the user unit verifies" unit_verifies
fi

echo "# the installed programs run"
app=$root/usr/bin/tavrel
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
launch installed
check "the installed app loads its start page" eventually loaded installed /
window_class() { xprop -id "$(window_of "$launched")" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p'; }
check "the main window appears" eventually has_window "$launched"
check "the desktop entry's StartupWMClass is the main window's class" \
  grep -qx "StartupWMClass=$(window_class)" "$desktop"
check "the installed app leaves updates to the package manager" \
  grep -q ' updater off: the package manager updates this installation$' "$work/installed.log"
kill "$launched" 2>/dev/null && wait "$launched" 2>/dev/null
# What the web client reads: the update API's state in the installed app's own page.
update_state() {
  at POST /execute/async '{"script":"const done = arguments[0]; fetch(\"/desktop-api/update/state\", {method: \"POST\", headers: {\"X-Tavrel-Desktop\": \"1\"}}).then((r) => r.text()).then(done, (e) => done(String(e)))","args":[]}'
}
start_webdriver
check "a WebDriver session starts the installed app" start_app_session
at POST /url '{"url":"tavrel://app/"}' >/dev/null
# The reply is a JSON text inside WebDriver's JSON, its quotes escaped.
package_managed() { update_state | grep -q '\\"packageManaged\\":true}'; }
check "its update state says the package manager updates it" package_managed
webdriver DELETE "/session/$session" >/dev/null
"$root/usr/bin/tavrel-service" --data "$work/service" --api 127.0.0.1:0 --stream 127.0.0.1:0 \
  >"$work/service.log" 2>&1 &
service_pid=$!
started+=("$service_pid")
check "the installed service listens on loopback" \
  eventually grep -q '^stream listening on ws://127.0.0.1:' "$work/service.log"
api=$(sed -n 's|^api listening on \(http://127.0.0.1:[0-9]*\).*|\1|p' "$work/service.log")
check "the installed service answers (401 before sign-in)" bash -c \
  "[ \"\$(curl -s -o /dev/null -w '%{http_code}' '$api/api/v1/auth/me')\" = 401 ]"
kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null

echo "# purging leaves nothing behind"
check "dpkg purges both" in_root -P tavrel tavrel-service
check "no file is left" bash -c "[ -z \"\$(cd '$root' && find . -mindepth 1 -not -path './var*')\" ]"

if [ "$failures" -ne 0 ]; then
  for log in cpack dpkg unit installed service; do
    [ -f "$work/$log.log" ] && { echo "--- $log log"; tail -20 "$work/$log.log"; }
  done
fi
exit $((failures > 0))
