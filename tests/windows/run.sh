#!/usr/bin/env bash
# The Windows build's tests, under Wine (Debian's wine64), in a fresh Wine
# prefix made in a temporary folder:
#   1. the native GoogleTest suite (vora_native_tests.exe);
#   2. vora-request.exe on a store in a folder named in Greek and Chinese;
#   3. parity: the fuzzer's seeds through the Linux and the Windows tool give
#      byte-identical answers (parity_test.py);
#   4. two writers and a lock held from outside lose nothing (the Linux
#      reliability test of concurrent writers, run on vora-request.exe);
#   5. vora-location.exe without WebView2's runtime (Wine has none): its
#      message box, read on an X server of its own (Xvfb), and its exit status
#      (runtime_missing_test.py);
#   6. vora-location.exe on the WebView2 stand-in (webview2_standin/, in
#      place of WebView2's loader): the page, the bridge, the printed
#      document's window, downloads, crashed processes, a second start and the
#      close, against WebView2's rules (webview2_standin_test.py);
#   7. the setup program: silent install, the installed tool, silent
#      uninstall (installer_test.py).
# Steps 5 to 7 need vora-location.exe and the setup program, which are built
# only where the dotnet client restored the WebView2 SDK: without them they
# are skipped, and say so.
#
#   tests/windows/run.sh [LINUX_BUILD] [WINDOWS_BUILD]   (default: build, build-windows)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
linux_build=$(cd "${1:-$root/build}" && pwd)
windows_build=$(cd "${2:-$root/build-windows}" && pwd)
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

work=$(mktemp -d /tmp/vora-wine.XXXXXX)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid=
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

seconds() { date +%s.%N; }
elapsed() { python3 -c "import sys; print(f'{float(sys.argv[2]) - float(sys.argv[1]):.1f} s')" "$1" "$(seconds)"; }

# An X server of this run's own for the programs' windows: the first free
# display from :150 to :199, or of VORA_X_DISPLAY's range ("370-379", ":370"). Xvfb writes the display's number to -displayfd once it
# accepts connections. -noreset: a server resetting as its last client leaves
# drops a client connecting at that moment.
start_display() {
  local number ready first=150 last=199 range=${VORA_X_DISPLAY:-}; range=${range#:}
  if [[ $range =~ ^([0-9]+)(-([0-9]+))?$ ]]; then
    first=${BASH_REMATCH[1]}
    last=${BASH_REMATCH[3]:-$first}
  fi
  for number in $(seq "$first" "$last"); do
    [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]] && continue
    exec 3< <(exec Xvfb ":$number" -screen 0 1280x900x24 -nolisten tcp -noreset -displayfd 1 2>/dev/null)
    xvfb_pid=$!
    if read -r -t 30 ready <&3 && [[ $ready == "$number" ]]; then
      exec 3<&-
      export DISPLAY=":$number"
      return 0
    fi
    exec 3<&-
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  done
  return 1
}

# Wine's desktop process takes the display it finds at the prefix's start, so
# the X server comes first, when there are windows to test.
if [[ -f $windows_build/vora-location.exe ]]; then
  "$root/tools/install-packages.sh" xvfb xdotool
  start_display || { echo "aucun affichage libre (VORA_X_DISPLAY=${VORA_X_DISPLAY:-150-199})" >&2; exit 1; }
fi

started=$(seconds)
# One Wine server for the whole run, so that each program starts warm.
mkdir -p "$WINEPREFIX"
"$wineserver" -p
"$wine" wineboot --init >/dev/null 2>&1
echo "Préfixe Wine prêt ($(elapsed "$started"))"

echo "== Windows (Wine) : suite native"
started=$(seconds)
(cd "$work" && "$wine" "$windows_build/tests/vora_native_tests.exe" --gtest_brief=1)
echo "Suite native sous Wine : $(elapsed "$started")"

echo "== Windows (Wine) : chemin en grec et en chinois"
folder="$work/Αθήνα 中文 données"
printf '%s\n' '{"path":"/api/rental-clients","method":"POST","body":{"nom":"Rakoto","prenoms":"Jean"}}' \
  | "$wine" "$windows_build/vora-request.exe" --db "$folder/credits.db" --now "2025-03-01 14:05:09" > "$work/unicode-path.out"
grep -qx '{"body":{"id":1,"nom":"Rakoto","prenoms":"Jean","rental_type":"moto"},"status":200}' "$work/unicode-path.out"
[[ -s $folder/credits.db ]]
echo "Base créée dans « $folder » et réponse attendue"

echo "== Windows (Wine) : parité avec Linux"
started=$(seconds)
python3 "$root/tests/windows/parity_test.py" --linux "$linux_build/vora-request" \
  --windows "$windows_build/vora-request.exe" --wine "$wine" --jobs 2 \
  "$root/fuzz/corpus" "$root/tests/windows/parity_lines.jsonl"
echo "Parité : $(elapsed "$started")"

echo "== Windows (Wine) : deux écrivains et un verrou extérieur"
started=$(seconds)
python3 "$root/tests/reliability/concurrent_writers_test.py" --tool "$windows_build/vora-request.exe" --wine "$wine"
echo "Écrivains concurrents : $(elapsed "$started")"

if [[ -z $xvfb_pid ]]; then
  echo "vora-location.exe absent (kit WebView2 non restauré) : fenêtre et installation non testées"
  exit 0
fi

echo "== Windows (Wine) : vora-location.exe sans WebView2"
started=$(seconds)
python3 "$root/tests/windows/runtime_missing_test.py" --wine "$wine" --app "$windows_build/vora-location.exe" \
  --request-tool "$windows_build/vora-request.exe" --reader "$windows_build/tests/message_box_reader.exe"
echo "Environnement WebView2 absent : $(elapsed "$started")"

echo "== Windows (Wine) : vora-location.exe sur le substitut de WebView2"
started=$(seconds)
python3 "$root/tests/windows/webview2_standin_test.py" --wine "$wine" --app "$windows_build/vora-location.exe" \
  --standin "$windows_build/tests/webview2-standin/WebView2Loader.dll" \
  --reader "$windows_build/tests/message_box_reader.exe" --linux-request-tool "$linux_build/vora-request"
echo "Substitut de WebView2 : $(elapsed "$started")"

echo "== Windows (Wine) : installation et désinstallation silencieuses"
started=$(seconds)
version=$(sed -n 's/^project(vora_location VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
python3 "$root/tests/windows/installer_test.py" --wine "$wine" \
  --setup "$windows_build/vora-location-$version-win64-setup.exe" --version "$version"
echo "Installation : $(elapsed "$started")"
