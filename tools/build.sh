#!/usr/bin/env bash
# Builds the page (page/dist) and then the native programs into build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# One initial PIN for the page and the core: VORA_INITIAL_PIN when set, else config/initial-pin.
VORA_INITIAL_PIN="${VORA_INITIAL_PIN:-$(tr -d '[:space:]' < "$root/config/initial-pin")}"
export VORA_INITIAL_PIN

(cd "$root/page" && npm ci --no-audit --no-fund && npm run build)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DVORA_INITIAL_PIN="$VORA_INITIAL_PIN"
cmake --build "$root/build" -j"$(nproc)"
