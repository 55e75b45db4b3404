#!/usr/bin/env python3
"""A copy of the store killed half-way: vora-request is killed with SIGKILL in
the middle of the copy it makes before a reset, and the store and the copies
must come out of it as if the copy had never started.

A reference run of the reset under strace (-y: the file behind every
descriptor) finds the calls that write the copy under its temporary name: its
pages (pwrite64), its sync (fsync) and its rename into place. Each round then
kills, under strace, at one of those calls on a fresh store holding the same
rows and one earlier sound copy:
- the tool must not have answered, and the store must be exactly as before
  (the reset comes after the copy, so it never began) and pass
  PRAGMA integrity_check;
- the copies listed must be the earlier one alone, and each copy listed must
  pass SQLite's check (the listing with and without ?checked=1 agree);
- the next reset copies the store whole, clears what the killed copy left, and
  that new copy holds the rows of before the reset.

    python3 tests/reliability/copy_crash_test.py --tool build/vora-request
"""

import argparse
import re
import shutil
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from crash_consistency_test import large_document, strace_usable  # noqa: E402
from store_tool import RequestTool, Workspace, body_of, initialised_store, integrity, request_line, snapshot  # noqa: E402

RESET = request_line("POST", "/api/reset/all", {"confirm": "ENTDUXLHS IWLN"})
CALLS = ("pwrite64", "fsync", "rename", "renameat", "renameat2")
TEMPORARY = "en-cours-credits-"


class Failure(AssertionError):
    pass


def prepared_store(tool, folder):
    """A store with the large document's rows and one sound copy made before an earlier restore."""
    store = initialised_store(tool, Path(folder) / "credits.db")
    with RequestTool(tool, store, now="2024-03-14 09:00:00") as requests:
        body_of(requests.request("POST", "/api/restore/rentals", large_document()))
    return store


def copy_calls(tool, work):
    """(call, n) of every call of the reference reset that touches the copy under its temporary name,
    n counted among all calls of that name."""
    store = prepared_store(tool, work / "reference")
    trace = work / "reference.trace"
    subprocess.run(["strace", "-qq", "-y", "-o", str(trace), "-e", "trace=" + ",".join(CALLS),
                    "--", str(tool), "--db", str(store), "--now", "2024-03-15 10:00:00"],
                   input=RESET + "\n", capture_output=True, text=True, timeout=300, check=True)
    counts, points = {}, []
    for line in trace.read_text().splitlines():
        match = re.match(r"(\w+)\(", line)
        if not match or match.group(1) not in CALLS:
            continue
        name = match.group(1)
        counts[name] = counts.get(name, 0) + 1
        if TEMPORARY in line:
            points.append((name, counts[name]))
    if not any(name == "pwrite64" for name, _ in points) or not any(name.startswith("rename") for name, _ in points):
        raise Failure(f"no write or rename of the copy under its temporary name in the trace: {points}")
    return points


def listed(tool, store, checked):
    with RequestTool(tool, store) as requests:
        return body_of(requests.request("GET", "/api/copies" + ("?checked=1" if checked else "")))["copies"]


def killed_round(tool, work, call, number):
    folder = work / f"{call}-{number}"
    store = prepared_store(tool, folder)
    before = snapshot(store)
    earlier = [copy["name"] for copy in listed(tool, store, checked=False)]
    result = subprocess.run(["strace", "-qq", "-o", "/dev/null", "-e", f"trace={call}",
                             "-e", f"inject={call}:signal=SIGKILL:when={number}",
                             "--", str(tool), "--db", str(store), "--now", "2024-03-15 10:00:00"],
                            input=RESET + "\n", capture_output=True, text=True, timeout=300)
    where = f"killed at {call} #{number}"
    if result.returncode == 0 or result.stdout.strip():
        raise Failure(f"{where}: the tool was not killed before answering ({result.returncode}, {result.stdout!r})")
    if not any(path.name.startswith(TEMPORARY) for path in (folder / "copies").iterdir()):
        raise Failure(f"{where}: no copy was under way")
    if integrity(store) != "ok" or snapshot(store) != before:
        raise Failure(f"{where}: the store is not as before the reset")
    names = [copy["name"] for copy in listed(tool, store, checked=False)]
    if names != earlier or [copy["name"] for copy in listed(tool, store, checked=True)] != earlier:
        raise Failure(f"{where}: copies listed {names}, expected {earlier} and all sound")

    with RequestTool(tool, store) as requests:
        body_of(requests.request("POST", "/api/reset/all", {"confirm": "ENTDUXLHS IWLN"}))
    leftovers = [path.name for path in (folder / "copies").iterdir() if path.name.startswith(TEMPORARY)]
    after = listed(tool, store, checked=True)
    if leftovers or len(after) != len(earlier) + 1 or after[0]["reason"] != "avant-reinitialisation":
        raise Failure(f"{where}: after the next reset, copies {after}, left over {leftovers}")
    if after[0]["counts"] != {"clients": 40, "dossiers": 120, "payments": 240}:
        raise Failure(f"{where}: the copy before the next reset holds {after[0]['counts']}")
    shutil.rmtree(folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--points", type=int, default=6, help="kill points tried, spread over the copy's calls")
    arguments = parser.parse_args()
    if not strace_usable():
        print("strace cannot trace here (tools/install-deps.sh installs it): no kill point can be placed")
        return 1
    tool = Path(arguments.tool).resolve()
    with Workspace() as work:
        points = copy_calls(tool, work.root)
        writes = [point for point in points if point[0] == "pwrite64"]
        others = [point for point in points if point[0] != "pwrite64"]
        step = max(1, len(writes) // max(1, arguments.points - len(others)))
        chosen = writes[::step][: max(1, arguments.points - len(others))] + others
        for call, number in chosen:
            killed_round(tool, work.root, call, number)
        print(f"{len(chosen)} kills during a copy ({', '.join(f'{c} #{n}' for c, n in chosen)}): "
              "store as before, no copy listed but the sound ones, the next copy whole")
    return 0


if __name__ == "__main__":
    sys.exit(main())
