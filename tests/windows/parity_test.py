#!/usr/bin/env python3
"""Parity of vora-request on Linux and on Windows (under Wine): the same
request lines, sent to both tools on copies of one store with the same fixed
clock, must give byte-identical answer lines and leave the same rows.

The request lines are the fuzzer's seeds (fuzz/corpus, recorded from the
route tests, one store per file) and the lines of parity_lines.jsonl (bytes
that text-mode streams would mangle, names in several scripts), with a line
nested deeper than any stack could recurse, made here. A PIN record made
during a run carries a random salt, so records are compared by their scheme
and cost only (tests/native/pin_record_vectors_test.cpp checks that each
build admits the other's records).

  parity_test.py --linux build/vora-request --windows build-windows/vora-request.exe
                 --wine /usr/lib/wine/wine64 [--jobs 2] SEED_FILE_OR_FOLDER...
"""

import argparse
import concurrent.futures
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
from pathlib import Path

NOW = "2025-03-01 14:05:09"
# A PIN record's salt and hash, which differ from one making to the next.
SALTED = re.compile(rb"(pbkdf2_sha256\$[0-9]+\$)[A-Za-z0-9+/=]+\$[A-Za-z0-9+/=]+")


def without_salts(data):
    if isinstance(data, bytes):
        return SALTED.sub(rb"\1<sel>$<empreinte>", data)
    if isinstance(data, str):
        return without_salts(data.encode()).decode()
    return data


def run_tool(command, database, lines):
    done = subprocess.run([*command, "--db", str(database), "--now", NOW], input=lines, capture_output=True,
                          timeout=300)
    return done.returncode, done.stdout, done.stderr


def rows_of(database):
    """Every row of every table, in a fixed order."""
    db = sqlite3.connect(database)
    try:
        tables = [name for (name,) in db.execute("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name")]
        return {table: [tuple(map(without_salts, row)) for row in db.execute(f'SELECT * FROM "{table}" ORDER BY rowid')]
                for table in tables}
    finally:
        db.close()


def first_difference(a, b):
    for number, (left, right) in enumerate(zip(a.split(b"\n"), b.split(b"\n")), start=1):
        if left != right:
            return f"line {number}:\n  Linux:   {left[:300]!r}\n  Windows: {right[:300]!r}"
    newline = b"\n"
    return f"line counts differ: {a.count(newline)} and {b.count(newline)}"


# vora-request ends with 0 or 2 only. Wine itself, on a machine loaded to the
# full, now and then ends a run with 1 before the program has written anything
# (seen once in hundreds of runs, under stress-ng): such a run never reached
# the tool, and is made again once, on a fresh copy of the store.
def never_started(code, out, err):
    return code not in (0, 2) and out == b"" and err == b""


def run_on_copy(seed, command, template, database, lines, is_wine):
    shutil.copyfile(template, database)
    code, out, err = run_tool(command, database, lines)
    if is_wine and never_started(code, out, err):
        print(f"{seed}: Wine ended the run with {code} before the program started; "
              "run again", file=sys.stderr)
        shutil.copyfile(template, database)
        code, out, err = run_tool(command, database, lines)
    return code, out, err


def compare(seed, lines, tools, template, workspace):
    folder = Path(tempfile.mkdtemp(dir=workspace))
    answers = {}
    for name, command in tools.items():
        database = folder / name / "credits.db"
        database.parent.mkdir()
        code, out, err = run_on_copy(seed, command, template, database, lines, is_wine=name == "windows")
        if code != 0:
            return f"{seed}: {name} exited with {code} after {len(out)} bytes of answers: {err.decode(errors='replace')}"
        answers[name] = (without_salts(out), rows_of(database))
    (linux_out, linux_rows), (windows_out, windows_rows) = answers["linux"], answers["windows"]
    if linux_out != windows_out:
        return f"{seed}: answers differ at {first_difference(linux_out, windows_out)}"
    if linux_rows != windows_rows:
        tables = [t for t in linux_rows if linux_rows[t] != windows_rows.get(t)]
        return f"{seed}: the stores differ afterwards in {', '.join(tables)}"
    shutil.rmtree(folder)
    return None


def deep_line(depth=200_000):
    """A restore whose body is nested `depth` times: refused before it is read."""
    return b'{"path":"/api/restore/rentals","method":"POST","body":' + b"[" * depth + b"0" + b"]" * depth + b"}"


def seed_files(paths):
    for path in map(Path, paths):
        yield from sorted(p for p in path.iterdir() if p.is_file()) if path.is_dir() else [path]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--linux", required=True)
    parser.add_argument("--windows", required=True)
    parser.add_argument("--wine", required=True)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("seeds", nargs="+")
    arguments = parser.parse_args()
    tools = {"linux": [arguments.linux], "windows": [arguments.wine, arguments.windows]}
    with tempfile.TemporaryDirectory(prefix="vora-parity-") as workspace:
        # One store for every seed, made once by the Linux tool: both tools
        # start from the same bytes, PIN records included.
        template = Path(workspace) / "template.db"
        code, _, err = run_tool(tools["linux"], template, b"")
        if code != 0:
            sys.exit(f"template store: {err.decode(errors='replace')}")
        seeds = [(f.name, f.read_bytes().rstrip(b"\n") + b"\n") for f in seed_files(arguments.seeds)]
        seeds.append(("deep nesting", deep_line() + b'\n{"path":"/api/settings/rental_bike_rates"}\n'))
        with concurrent.futures.ThreadPoolExecutor(max_workers=arguments.jobs) as pool:
            outcomes = list(pool.map(lambda s: compare(s[0], s[1], tools, template, workspace), seeds))
    failures = [o for o in outcomes if o]
    lines = sum(lines.count(b"\n") for _, lines in seeds)
    print(f"{len(seeds) - len(failures)}/{len(seeds)} stores, {lines} request lines: same answers on Linux and Windows")
    for failure in failures:
        print(failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
