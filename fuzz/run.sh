#!/usr/bin/env bash
# Builds the request-cycle fuzz target with clang (AddressSanitizer,
# UndefinedBehaviorSanitizer, libFuzzer) and runs it for a number of seconds.
#
#   fuzz/run.sh [SECONDS]          (default 60: the run of the test command)
#
# Environment:
#   VORA_FUZZ_BUILD   build folder (default build/fuzz); it also keeps what
#                     the runs find (artifacts/) and the corpus they grow
#   VORA_FUZZ_JOBS    fuzzing processes side by side (default 1)
#   VORA_FUZZ_KEEP_CORPUS=1  grow the corpus kept from run to run
#                     (corpus/, as fuzz/long_run.sh does) instead of a fresh
#                     one, so that a short run's time does not grow with it
#
# Inputs come from three folders: the corpus the run grows, the seeds taken
# from the route tests (fuzz/corpus) and the inputs that once broke a rule
# (fuzz/regressions), which every run replays first. A crash, a sanitizer
# report or a broken answer rule ends the run with a non-zero status and
# leaves the input in the artifacts folder; see fuzz/README.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${VORA_FUZZ_BUILD:-$root/build/fuzz}
jobs=${VORA_FUZZ_JOBS:-1}
compiler=clang++-16

if ! command -v "$compiler" >/dev/null; then
  echo "$compiler est introuvable : lancez tools/install-deps.sh (paquets clang-16 et libclang-rt-16-dev)." >&2
  exit 1
fi

VORA_INITIAL_PIN="${VORA_INITIAL_PIN:-$(tr -d '[:space:]' < "$root/config/initial-pin")}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_C_COMPILER=clang-16 -DVORA_BUILD_FUZZERS=ON \
  -DVORA_BUILD_HOST=OFF -DVORA_BUILD_TESTS=OFF -DVORA_BUILD_BENCHMARKS=OFF \
  -DVORA_INITIAL_PIN="$VORA_INITIAL_PIN" >/dev/null
cmake --build "$build" --target vora_request_fuzzer -j"$(nproc)"

corpus="$build/corpus"
if [[ "${VORA_FUZZ_KEEP_CORPUS:-0}" != 1 ]]; then
  corpus="$build/corpus-of-this-run"
  rm -rf "$corpus"
fi
mkdir -p "$corpus" "$build/artifacts" "$build/logs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
options=(
  -max_total_time="$seconds"
  -max_len=131072       # room for long texts, long paths and nesting beyond the limit
  -timeout=60           # one input (at most 24 requests) taking a minute is a finding
  -rss_limit_mb=4096
  -print_final_stats=1
  -artifact_prefix="$build/artifacts/"
)
if ((jobs > 1)); then
  options+=(-fork="$jobs")  # child processes that merge what they find into the grown corpus
fi

echo "== Fuzzing du cycle de requête pendant ${seconds} s (${jobs} processus)"
cd "$build/logs"
status=0
nice "$build/vora_request_fuzzer" "${options[@]}" \
  "$corpus" "$root/fuzz/corpus" "$root/fuzz/regressions" || status=$?
if ((status != 0)); then
  echo "Le fuzzing a trouvé une entrée qui casse une règle : voir $build/artifacts/ et $build/logs/." >&2
  echo "Rejouer : $build/vora_request_fuzzer FICHIER ; voir fuzz/README.md." >&2
fi
exit "$status"
