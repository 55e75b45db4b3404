#!/usr/bin/env bash
# The long crash run: the crash-consistency test of the test command, with
# thousands of kills instead of about a hundred, on a random seed (printed, so
# that a failure can be replayed), at low priority.
#
#   tests/reliability/crash_long_run.sh [ROUNDS] [SEED]     (default 5000 rounds, a random seed)
#
# VORA_REQUEST_TOOL names the vora-request to kill (default: build/vora-request).
# One round is one kill; about 2 rounds a second on a quiet machine. A failure
# prints the seed and the round; replay it with the same seed and at least
# that many rounds. See tests/reliability/README.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rounds=${1:-5000}
seed=${2:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
tool=${VORA_REQUEST_TOOL:-$root/build/vora-request}
python=/usr/bin/python3
[[ -x $python ]] || python=python3
echo "Longue séance d’interruptions : $rounds tours, graine $seed, outil $tool"
exec nice -n 10 "$python" "$root/tests/reliability/crash_consistency_test.py" \
  --tool "$tool" --rounds "$rounds" --seed "$seed" --progress 250
