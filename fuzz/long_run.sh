#!/usr/bin/env bash
# The long fuzzing run: the same target as the test command's minute, for
# hours, on every core, at low priority, growing the corpus kept in the build
# folder from one run to the next.
#
#   fuzz/long_run.sh [HOURS]     (default 4)
#
# VORA_FUZZ_JOBS sets the number of fuzzing processes (default: every core).
# The first finding stops the run and is left in build/fuzz/artifacts/ (the
# processes' logs in build/fuzz/logs/). See fuzz/README.md for what to do
# with it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
hours=${1:-4}
export VORA_FUZZ_JOBS=${VORA_FUZZ_JOBS:-$(nproc)}
export VORA_FUZZ_KEEP_CORPUS=1
exec "$root/fuzz/run.sh" "$(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 }')"
