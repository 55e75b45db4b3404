#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test suite:
# the native core (CTest, GoogleTest, then a minute of fuzzing of its request
# cycle under sanitizers), the page's logic (Vitest), the page's
# screens against the real core (Playwright in Chromium), and the desktop
# application under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/tools/install-deps.sh"
"$root/tools/build.sh"

echo "== Cœur natif et application (CTest)"
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)")

echo "== Cœur natif : fuzzing du cycle de requête (libFuzzer, ASan, UBSan)"
"$root/fuzz/run.sh" 60

echo "== Page : calculs et modes (Vitest)"
(cd "$root/page" && npm test)

echo "== Page : écrans contre le vrai cœur (Playwright)"
(cd "$root/page" && npm run e2e)
