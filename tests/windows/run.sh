#!/usr/bin/env bash
# The Windows build's tests, under Wine (Debian's wine64), in a fresh Wine
# prefix made in a temporary folder; no display is needed.
#   1. the native GoogleTest suite (vora_native_tests.exe);
#   2. vora-request.exe on a store in a folder named in Greek and Chinese;
#   3. parity: the fuzzer's seeds through the Linux and the Windows tool give
#      byte-identical answers (parity_test.py);
#   4. two writers and a lock held from outside lose nothing (the Linux
#      reliability test of concurrent writers, run on vora-request.exe).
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
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

seconds() { date +%s.%N; }
elapsed() { python3 -c "import sys; print(f'{float(sys.argv[2]) - float(sys.argv[1]):.1f} s')" "$1" "$(seconds)"; }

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
