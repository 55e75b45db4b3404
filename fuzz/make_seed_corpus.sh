#!/usr/bin/env bash
# Takes the fuzzer's seed corpus (fuzz/corpus) from the route tests: runs the
# native test program with VORA_RECORD_REQUESTS set, so that every request the
# tests send through a test store is written down as a request line, one file
# per store, then keeps each file's lines as seeds of at most 20 lines and
# 64 KiB (longer lines are left out), named by their content.
#
#   fuzz/make_seed_corpus.sh [BUILD_DIR]     (default: build)
#
# The build must hold the native tests (cmake … -DVORA_BUILD_TESTS=ON, the
# default). Existing seeds are kept; run it again after adding route tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
tests="$build/tests/vora_native_tests"
[[ -x "$tests" ]] || { echo "programme de tests introuvable : $tests" >&2; exit 1; }

recorded=$(mktemp -d)
trap 'rm -rf "$recorded"' EXIT
VORA_RECORD_REQUESTS="$recorded" "$tests" --gtest_brief=1 >/dev/null

mkdir -p "$root/fuzz/corpus"
python3 - "$recorded" "$root/fuzz/corpus" <<'PY'
import hashlib, pathlib, sys
recorded, corpus = map(pathlib.Path, sys.argv[1:])
most_lines, most_bytes = 20, 64 * 1024
added = 0
for file in sorted(recorded.glob("*.jsonl")):
    lines = [l for l in file.read_bytes().split(b"\n") if l and len(l) <= most_bytes]
    chunk, size = [], 0
    chunks = []
    for line in lines:
        if chunk and (len(chunk) == most_lines or size + len(line) + 1 > most_bytes):
            chunks.append(chunk)
            chunk, size = [], 0
        chunk.append(line)
        size += len(line) + 1
    if chunk:
        chunks.append(chunk)
    for chunk in chunks:
        seed = b"\n".join(chunk)
        target = corpus / hashlib.sha1(seed).hexdigest()
        if not target.exists():
            target.write_bytes(seed)
            added += 1
print(f"{added} graines ajoutées, {len(list(corpus.iterdir()))} au total dans {corpus}")
PY
