#!/usr/bin/env bash
# The packages as users get them, and the project's style and lint checks:
#  - cmake --install into a temporary root, with the desktop entry and the AppStream metainfo
#    checked by their own validators;
#  - the .deb: its contents and dependencies, a real install with apt-get, the installed program
#    started as an unprivileged user under Xvfb and closed twice, its slots kept in
#    ~/.local/share/harumo/date.ini across the restart, then the package removed;
#  - the Windows zip: its contents, the DLLs it needs, and the unpacked exe started under Wine,
#    keeping its slot file beside itself;
#  - clang-format over every C++ source, clang-tidy over store/ and window/.
# Reuses build/native and build/win64 when the earlier stages left them; builds what is missing
# in build/pkg-*. Any failed check ends the stage with a message saying which.
set -euo pipefail
jobs=${1:-$(nproc)}
root=$(pwd)
work=$root/build/pkg-check
rm -rf "$work"
mkdir -p "$work"

fail() {
  echo "40-package: FAILED: $*" >&2
  exit 1
}
step() { echo "--- $*"; }

# Installing the package needs root: CI is root, a developer goes through sudo.
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# --- background processes and the installed package, cleaned up however the stage ends
pids=()
installed_package=no
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -z "${WINEPREFIX:-}" ] || wineserver -k 2>/dev/null || true
  [ -z "${home:-}" ] || rm -rf "$home"
  if [ "$installed_package" = yes ]; then
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq harumo >/dev/null 2>&1 ||
      true
  fi
}
trap cleanup EXIT

# waitFor <seconds> <command...>: retries the command until it succeeds or the time is up.
waitFor() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
}

# waitWindow <seconds> <pid> <xdotool search arguments...>: waits for the window while the process
# that should show it lives, and prints the window's id.
waitWindow() {
  local deadline=$((SECONDS + $1)) pid=$2 found
  shift 2
  until found=$(xdotool search "$@" 2>/dev/null | head -n1) && [ -n "$found" ]; do
    kill -0 "$pid" 2>/dev/null || return 1
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
  echo "$found"
}

# waitExit <seconds> <pid>: waits for a process that is not our child to end.
waitExit() {
  local deadline=$((SECONDS + $1))
  while kill -0 "$2" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
}

# closeWindow <window id>: what the close box does, WM_DELETE_WINDOW, without a window manager.
closeWindow() {
  python3 - "$1" <<'EOF'
import ctypes, ctypes.util, sys

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                           ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = int(sys.argv[1])
event = ClientMessage(type=33, window=window, format=32,  # 33: ClientMessage
                      message_type=x11.XInternAtom(display, b"WM_PROTOCOLS", 0))
event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
event.data[1] = 0  # CurrentTime
if not x11.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
    sys.exit("XSendEvent failed")
x11.XFlush(display)
x11.XCloseDisplay(display)
EOF
}

# checkSlotFile <file>: K0..K19 in section DATA, in that order.
checkSlotFile() {
  [ -f "$1" ] || fail "no slot file at $1"
  local keys
  keys=$(sed -n 's/^\(K[0-9]*\)=.*/\1/p' "$1" | tr -d '\r' | tr '\n' ' ')
  [ "$keys" = "K0 K1 K2 K3 K4 K5 K6 K7 K8 K9 K10 K11 K12 K13 K14 K15 K16 K17 K18 K19 " ] ||
    fail "$1 does not hold K0..K19 in order: $keys"
  grep -q '^\[DATA\]' "$1" || fail "$1 has no [DATA] section"
}

# --- a display for the programs
step "starting Xvfb"
exec 5>"$work/xvfb-display"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -ac >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 5>&-
waitFor 10 test -s "$work/xvfb-display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=":$(head -n1 "$work/xvfb-display")"
export DISPLAY

# --- Linux: the native build, from stage 10 when it is there
native=build/native
if [ ! -f "$native/CMakeCache.txt" ]; then
  native=build/pkg-native
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHARUMO_TESTS=OFF \
    -DHARUMO_BENCH=OFF >/dev/null
fi
step "building harumo in $native"
cmake --build "$native" -j "$jobs" --target harumo

expected_files="usr/bin/harumo
usr/share/applications/harumo.desktop
usr/share/doc/harumo/copyright
usr/share/icons/hicolor/128x128/apps/harumo.png
usr/share/icons/hicolor/16x16/apps/harumo.png
usr/share/icons/hicolor/22x22/apps/harumo.png
usr/share/icons/hicolor/24x24/apps/harumo.png
usr/share/icons/hicolor/256x256/apps/harumo.png
usr/share/icons/hicolor/32x32/apps/harumo.png
usr/share/icons/hicolor/48x48/apps/harumo.png
usr/share/icons/hicolor/64x64/apps/harumo.png
usr/share/icons/hicolor/scalable/apps/harumo.svg
usr/share/metainfo/org.harumo.harumo.metainfo.xml"

step "cmake --install into a temporary root"
DESTDIR="$work/root" cmake --install "$native" --prefix /usr >"$work/install.log" ||
  fail "cmake --install: $(cat "$work/install.log")"
actual=$(cd "$work/root" && find . -type f -printf '%P\n' | LC_ALL=C sort)
[ "$actual" = "$expected_files" ] ||
  fail "cmake --install laid out other files than expected:
$(diff <(echo "$expected_files") <(echo "$actual") || true)"

step "desktop-file-validate, appstreamcli validate"
desktop-file-validate "$work/root/usr/share/applications/harumo.desktop" ||
  fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net --pedantic "$work/root/usr/share/metainfo/org.harumo.harumo.metainfo.xml" ||
  fail "appstreamcli rejects the metainfo"
appstreamcli validate-tree --no-net "$work/root" || fail "appstreamcli rejects the installed tree"

step "building the .deb"
rm -rf build/pkg-deb
cpack --config "$native/CPackConfig.cmake" -G DEB -B build/pkg-deb >"$work/cpack-deb.log" ||
  fail "cpack DEB: $(cat "$work/cpack-deb.log")"
deb=$(echo build/pkg-deb/harumo_*_amd64.deb)
[ -f "$deb" ] || fail "cpack made no harumo_*_amd64.deb: $(ls build/pkg-deb)"
echo "$deb: $(stat -c %s "$deb") bytes"

step "checking the .deb's contents and dependencies"
deb_files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort)
[ "$deb_files" = "$expected_files" ] ||
  fail "the .deb holds other files than expected:
$(diff <(echo "$expected_files") <(echo "$deb_files") || true)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6; do
  grep -q "\b$lib\b" <<<"$depends" || fail "the .deb's Depends lacks $lib: $depends"
done
dpkg-deb -x "$deb" "$work/deb-tree"
file -b "$work/deb-tree/usr/bin/harumo" | grep -q ', stripped' ||
  fail "the packaged program is not stripped"

step "apt-get install ./$(basename "$deb")"
if dpkg-query -W -f='${Status}' harumo 2>/dev/null | grep -q 'install ok installed'; then
  fail "harumo is already installed on this machine; remove it before running this stage"
fi
cp "$deb" "$work/"
installed_package=yes
(cd "$work" && "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$(basename "$deb")") \
  >"$work/apt.log" 2>&1 || fail "apt-get install: $(cat "$work/apt.log")"
[ -x /usr/bin/harumo ] || fail "/usr/bin/harumo is not there after the install"
desktop-file-validate /usr/share/applications/harumo.desktop ||
  fail "the installed desktop entry does not validate"

# The installed program as a user would run it: unprivileged, /usr/bin not writable, a fresh home.
# Root may write anywhere, so CI runs it as nobody; anyone else runs it as themselves. The home is
# made under the temporary folder: the checkout may sit in a folder nobody cannot enter, as /root.
home=$(mktemp -d "${TMPDIR:-/tmp}/harumo-home.XXXXXX")
chmod 755 "$home"
as_user=()
user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  user=nobody
  chown "$user" "$home"
  as_user=(setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups --)
fi
slot_file="$home/.local/share/harumo/date.ini"

# runInstalled: starts /usr/bin/harumo as the user and leaves its pid in $app and its window in
# $window.
runInstalled() {
  "${as_user[@]}" env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    QT_QPA_PLATFORM=xcb /usr/bin/harumo >>"$work/installed.log" 2>&1 &
  app=$!
  pids+=("$app")
  window=$(waitWindow 20 "$app" --all --onlyvisible --pid "$app" --name 'Ver.1.0') ||
    fail "the installed harumo showed no window within 20 s: $(cat "$work/installed.log")"
  [ "$(xdotool getwindowname "$window")" = "ハルモ Ver.1.0" ] ||
    fail "the installed harumo's title is \"$(xdotool getwindowname "$window")\""
}

step "starting the installed program as $user, closing it by its close box"
runInstalled
[ ! -e "$slot_file" ] || fail "the slot file was written before the program closed"
closeWindow "$window" || fail "could not send WM_DELETE_WINDOW"
waitExit 20 "$app" ||
  fail "the installed harumo did not end after WM_DELETE_WINDOW (a failed save asks what to do;" \
    "its windows now: $(xdotool search --onlyvisible --pid "$app" --name . getwindowname %@ 2>/dev/null | tr '\n' '|'))"
checkSlotFile "$slot_file"
[ "$(stat -c %U "$slot_file")" = "$user" ] || fail "$slot_file is not owned by $user"
[ ! -e /usr/bin/date.ini ] || fail "the installed program wrote /usr/bin/date.ini"

step "restarting it: the slots come back, SIGTERM saves them again"
sed -i 's/^K3=.*/K3=Rkept across restarts/' "$slot_file"
runInstalled
kill -TERM "$app"
waitExit 20 "$app" ||
  fail "the installed harumo did not end after SIGTERM: $(cat "$work/installed.log")"
checkSlotFile "$slot_file"
grep -qx 'K3=Rkept across restarts' <(tr -d '\r' <"$slot_file") ||
  fail "slot 3 did not survive the restart: $(grep '^K3=' "$slot_file")"

step "removing the package"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq harumo \
  >"$work/apt-remove.log" 2>&1 ||
  fail "apt-get remove: $(cat "$work/apt-remove.log")"
installed_package=no
[ ! -e /usr/bin/harumo ] || fail "/usr/bin/harumo is still there after the removal"

# --- Windows: the cross build, from stage 30 when it is there
windows=build/win64
if [ ! -f "$windows/CMakeCache.txt" ]; then
  windows=build/pkg-win64
  cmake -S . -B "$windows" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DHARUMO_TESTS=OFF -DHARUMO_BENCH=OFF >/dev/null
fi
step "building harumo.exe in $windows"
cmake --build "$windows" -j "$jobs" --target harumo

step "building the Windows zip"
rm -rf build/pkg-zip
cpack --config "$windows/CPackConfig.cmake" -G ZIP -B build/pkg-zip >"$work/cpack-zip.log" ||
  fail "cpack ZIP: $(cat "$work/cpack-zip.log")"
zip=build/pkg-zip/harumo-1.0-win64.zip
[ -f "$zip" ] || fail "cpack made no $zip: $(ls build/pkg-zip)"
echo "$zip: $(stat -c %s "$zip") bytes"

step "checking the zip's contents"
entries=$(unzip -Z1 "$zip" | LC_ALL=C sort)
[ "$entries" = "$(printf 'LICENSE.txt\nREADME.txt\nharumo.exe')" ] ||
  fail "the zip holds other files than harumo.exe, README.txt and LICENSE.txt: $entries"
# Unpacked inside the cross build, where the Wine harness finds its build directory.
unpacked=$windows/unpacked-zip
rm -rf "$unpacked"
unzip -q "$zip" -d "$unpacked"
[ "$(head -c3 "$unpacked/README.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
  fail "README.txt does not start with the UTF-8 byte order mark"
grep -q 'ハルモ' "$unpacked/README.txt" || fail "README.txt lacks its Japanese part"
grep -q 'How to use it' "$unpacked/README.txt" || fail "README.txt lacks its English part"
file -b "$unpacked/harumo.exe" | grep -q 'PE32+ executable (GUI) x86-64' ||
  fail "harumo.exe is not a 64-bit Windows GUI program: $(file -b "$unpacked/harumo.exe")"
# Every DLL that is not part of Windows must travel in the zip.
for dll in $(x86_64-w64-mingw32-objdump -p "$unpacked/harumo.exe" | sed -n 's/^\s*DLL Name: //p'); do
  case "${dll,,}" in
    lib*.dll) [ -f "$unpacked/$dll" ] || fail "harumo.exe needs $dll, which the zip lacks" ;;
  esac
done

step "starting the unpacked harumo.exe under Wine, closing it by its close box"
# Through the Windows tests' own harness when it is there: a Japanese locale, so that the ANSI
# code page is 932 as on the systems the program is made for, and a prefix cloned from theirs.
if [ -x tests/wine/run_in_wine.sh ]; then
  mkdir -p "$windows/wine"
  (cd "$unpacked" && HARUMO_BUILD_DIR="$root/$windows" WINEPREFIX="$root/$windows/wine/package" \
    exec "$root/tests/wine/run_in_wine.sh" ./harumo.exe) >"$work/wine.log" 2>&1 &
  export WINEPREFIX=$root/$windows/wine/package
else
  export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  { wineboot -i && wineserver -w; } >"$work/wineboot.log" 2>&1 ||
    fail "wineboot: $(cat "$work/wineboot.log")"
  (cd "$unpacked" && exec wine ./harumo.exe) >"$work/wine.log" 2>&1 &
fi
wine_pid=$!
pids+=("$wine_pid")
window=$(waitWindow 60 "$wine_pid" --onlyvisible --name 'Ver.1.0') ||
  fail "harumo.exe showed no window under Wine within 60 s: $(cat "$work/wine.log")"
if [ -x tests/wine/run_in_wine.sh ]; then
  [ "$(xdotool getwindowname "$window")" = "ハルモ Ver.1.0" ] ||
    fail "harumo.exe's title under code page 932 is \"$(xdotool getwindowname "$window")\""
fi
closeWindow "$window" || fail "could not send WM_DELETE_WINDOW to harumo.exe"
wait "$wine_pid" || fail "harumo.exe under Wine ended with status $?: $(cat "$work/wine.log")"
checkSlotFile "$unpacked/date.ini"
wineserver -k 2>/dev/null || true
unset WINEPREFIX

# --- style and lint
step "clang-format over every C++ source"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror ||
  fail "clang-format: the sources above do not follow .clang-format"

step "clang-tidy over store/ and window/"
mapfile -t tidy_sources < <(python3 - "$native/compile_commands.json" "$root" <<'EOF'
import json, os, re, sys

root = sys.argv[2]
wanted = re.compile(r"^(store|window)/[a-z0-9_]+\.cpp$")
seen = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
    if wanted.match(path) and path not in seen:
        seen.add(path)
        print(path)
EOF
)
[ ${#tidy_sources[@]} -gt 0 ] || fail "no store/ or window/ sources in $native/compile_commands.json"
printf '%s\0' "${tidy_sources[@]}" |
  xargs -0 -n1 -P "$jobs" clang-tidy -p "$native" --quiet >"$work/clang-tidy.log" 2>&1 || {
  grep -E 'error:|warning:' "$work/clang-tidy.log" >&2 || cat "$work/clang-tidy.log" >&2
  fail "clang-tidy found the faults above"
}

echo "40-package: all package and style checks passed"
