#!/usr/bin/env bash
# Runs the page's screen suite (Playwright) and the desktop tests while
# stress-ng keeps every core busy, several times in a row (3 by default):
# a test that passes only on an idle machine depends on timing and fails
# here. Builds first, like the test command. Not part of the CI run.
#   ./tools/test-under-load.sh [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}

"$root/tools/install-deps.sh"
"$root/tools/install-packages.sh" stress-ng
"$root/tools/build.sh"

cores=$(nproc)
stress-ng --cpu "$cores" --cpu-method matrixprod --quiet &
load=$!
trap 'kill "$load" 2>/dev/null || true; wait "$load" 2>/dev/null || true' EXIT
echo "== Charge : stress-ng --cpu $cores (pid $load)"

for run in $(seq 1 "$runs"); do
  echo "== Passage $run sur $runs : écrans (Playwright)"
  (cd "$root/page" && npm run e2e)
  echo "== Passage $run sur $runs : application de bureau (CTest, libellé desktop)"
  (cd "$root/build" && ctest --output-on-failure -L desktop)
done
echo "== $runs passages sous charge, aucun échec"
