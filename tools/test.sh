#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test suite:
# the native core (CTest, GoogleTest) and the desktop application under Xvfb,
# the Debian package installed into a scratch root, the Windows build under
# Wine (its native suite, parity of vora-request with Linux, concurrent
# writers, the window's message box without WebView2, silent install and
# uninstall of the setup program), a minute of fuzzing of the
# request cycle under sanitizers, the page's logic (Vitest), and the page's
# screens against the real core (Playwright in Chromium).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/tools/install-deps.sh"
"$root/tools/build.sh"

echo "== Cœur natif et application (CTest)"
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)")

echo "== Paquet Debian : installé dans une racine de test"
"$root/tests/packaging/deb_test.sh" "$root/build"

echo "== Windows : construction (MinGW-w64, WebView2, NSIS) et tests sous Wine"
"$root/tools/build-windows.sh"
"$root/tests/windows/run.sh" "$root/build" "$root/build-windows"

echo "== Cœur natif : fuzzing du cycle de requête (libFuzzer, ASan, UBSan)"
"$root/fuzz/run.sh" 60

echo "== Page : calculs et modes (Vitest)"
(cd "$root/page" && npm test)

echo "== Page : écrans contre le vrai cœur (Playwright)"
(cd "$root/page" && npm run e2e)
