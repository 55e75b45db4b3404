#!/usr/bin/env bash
# Builds the page (page/dist) and then the native programs into build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

(cd "$root/page" && npm ci --no-audit --no-fund && npm run build)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build" -j"$(nproc)"
