#!/usr/bin/env python3
"""Crash consistency: vora-request killed with SIGKILL in the middle of the
agency's writes, again and again, on one store that lives on from kill to
kill (each new process finds the journal the killed one left behind).

Each round sends a seeded batch of writes (write_loop.py) twice from the same
store file:
1. a reference run, one request at a time, that records the store after every
   answer;
2. the run that is killed, at a point chosen by the seed:
   - "syscall" kills: under strace, SIGKILL is delivered on entry to the n-th
     call of one of the calls that change files or answer (pwrite64,
     fdatasync, fsync, unlink, ftruncate, write), n drawn over all such calls
     of the reference run; the point is exact and the same on every run;
   - "signal" kills: the whole batch is queued on the tool's input and the test
     sends SIGKILL as soon as it has read k answers (k drawn by the seed), while
     the tool is working on the next request.
After each kill the store must pass PRAGMA integrity_check, keep the ledger's
rules (ledger_invariants.py), and be exactly the store of the reference run
after the last answered request, or after the one that was under way (each
write is all or nothing; a restore or reset in particular is never half done).
The answers given before the kill must be those of the reference run.

The default is a short run for the test suite; crash_long_run.sh runs thousands
of kills. A failure prints the seed and round to replay it.
"""

import argparse
import collections
import json
import queue
import random
import shutil
import subprocess
import sys
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from ledger_invariants import ledger_faults  # noqa: E402
from store_tool import RequestTool, Workspace, copy_store, initialised_store, snapshot  # noqa: E402
from write_loop import Documents, WriteLoop, is_backup, lines_of  # noqa: E402

KILL_POINTS = ("pwrite64", "fdatasync", "fsync", "unlink", "ftruncate", "write")


class Inconsistency(AssertionError):
    pass


def strace_usable():
    if shutil.which("strace") is None:
        return False
    probe = subprocess.run(["strace", "-qq", "-o", "/dev/null", "-e", "trace=write", "true"],
                           capture_output=True, timeout=30)
    return probe.returncode == 0


def large_document(clients=40, dossiers=120):
    """A backup document big enough that restoring it writes many pages, and that keeps the ledger's
    rules: every dossier with its creation movement and two partial payments, none closed."""
    rentals, movements = [], []
    for number in range(1, dossiers + 1):
        rate, days = 8000, 60
        rentals.append({"id": number, "client_id": number % clients + 1, "name": f"Dossier {number}",
                        "brand": "Honda", "daily_rate": rate, "type": "moto", "start_date": "2024-01-08",
                        "end_date": "2024-03-30", "contract_days": days, "paid_days": 2, "notes": "",
                        "is_completed": 0, "created_at": "2024-01-08 09:00:00"})
        base = len(movements) + 1
        movements.append({"id": base, "rental_id": number, "client_name": f"Dossier {number}", "rental_type": "moto",
                          "movement_date": "2024-01-08", "type": "creation", "amount": 0, "days_count": 0,
                          "remaining_days": days, "remaining_amount": rate * days,
                          "note": "Création du dossier location", "created_at": "2024-01-08 09:00:00"})
        for step in (1, 2):
            movements.append({"id": base + step, "rental_id": number, "client_name": f"Dossier {number}",
                              "rental_type": "moto", "movement_date": f"2024-02-0{step}", "type": "versement",
                              "amount": 8000, "days_count": 1, "remaining_days": days - step,
                              "remaining_amount": rate * (days - step), "note": "",
                              "created_at": f"2024-02-0{step} 10:00:00"})
    client_rows = [{"id": number, "rental_type": "moto", "nom": f"Nom {number}", "prenoms": "Prénom",
                    "cin": f"{number:012d}", "pieces_json": json.dumps([{"data": "B" * 8000}]),
                    "created_at": "2024-01-01 08:00:00"} for number in range(1, clients + 1)]
    return {"module": "rentals", "version": 1, "rental_clients": client_rows, "rentals": rentals,
            "rental_movements": movements,
            "settings": [{"key": "agency_name", "value": "Agence restaurée"}]}


def route_name(path):
    return "/".join("{id}" if part.isdigit() else part for part in path.split("/"))


def comparable(answer, request):
    """An answer as it must repeat on every run: a backup carries PIN records with random salts."""
    if answer is not None and is_backup(request):
        return answer.get("status")
    return answer


def complete_lines(text):
    """The answer lines that were written whole (a killed tool may leave half a line)."""
    lines = text.split("\n")
    return [json.loads(line) for line in lines[:-1]]


class CrashLoop:
    def __init__(self, tool, seed, work, use_strace):
        self.tool = Path(tool)
        self.seed = seed
        self.rng = random.Random(seed)
        self.work = Path(work)
        self.use_strace = use_strace
        self.documents = Documents(large=large_document())
        self.loop = WriteLoop(self.rng, self.documents)
        (self.work / "live").mkdir()
        self.store = initialised_store(self.tool, self.work / "live" / "credits.db")
        self.state = snapshot(self.store)
        self.kills = collections.Counter()
        self.writes_cut = collections.Counter()  # writes under way when the kill came, and what was left of them

    # -- the two runs of one batch --

    def reference_run(self, batch):
        """Answers and the store after each of them; with strace, the count of each kill point too."""
        folder = self.work / "reference"
        shutil.rmtree(folder, ignore_errors=True)
        database = copy_store(self.store, folder)
        trace = folder / "trace"
        prefix = ["strace", "-qq", "-o", str(trace), "-e", "trace=" + ",".join(KILL_POINTS)] if self.use_strace else []
        answers, states = [], [self.state]
        with RequestTool(self.tool, database, prefix=prefix) as tool:
            for line in lines_of(batch):
                tool.send(line)
                answers.append(tool.answer())
                states.append(snapshot(database))
            tool.finish()
        counts = collections.Counter()
        if self.use_strace:
            for entry in trace.read_text().splitlines():
                name = entry.split("(", 1)[0].strip()
                if name in KILL_POINTS:
                    counts[name] += 1
        return answers, states, counts

    def syscall_kill(self, batch, counts):
        chosen = self.rng.randrange(sum(counts.values()))
        for name in KILL_POINTS:
            if chosen < counts[name]:
                number = chosen + 1
                break
            chosen -= counts[name]
        prefix = ["strace", "-qq", "-o", "/dev/null", "-e", f"trace={name}",
                  "-e", f"inject={name}:signal=SIGKILL:when={number}"]
        tool = RequestTool(self.tool, self.store, prefix=prefix)
        try:
            output, _ = tool.process.communicate("".join(line + "\n" for line in lines_of(batch)), timeout=120)
        finally:
            tool.close()
        if tool.process.returncode == 0:
            raise Inconsistency(f"the {number}th {name} was not reached: the runs differ")
        return complete_lines(output), f"{name} #{number}"

    def signal_kill(self, batch):
        """Once `answered` answers have come, kills as soon as a write is seen under way (its rollback journal
        exists) or, drawn by the seed, as soon as a write is seen committed (the journal has come and gone);
        or once every answer has come."""
        answered = self.rng.randrange(len(batch))
        after_commit = self.rng.random() < 0.5
        journal = Path(str(self.store) + "-journal")
        seen = {"journal": False}

        def moment_come():
            exists = journal.exists()
            if not after_commit:
                return exists
            if exists:
                seen["journal"] = True
            return seen["journal"] and not exists
        tool = RequestTool(self.tool, self.store)
        lines = queue.Queue()
        try:
            tool.feed(lines_of(batch))
            reader = threading.Thread(target=lambda: [lines.put(line) for line in tool.process.stdout], daemon=True)
            reader.start()
            read = [lines.get(timeout=120) for _ in range(answered)]
            while len(read) < len(batch) and not moment_come() and tool.process.poll() is None:
                try:
                    read.append(lines.get(timeout=0.0002))
                except queue.Empty:
                    pass
            tool.process.kill()
            tool.process.wait()
            reader.join(timeout=60)
            while not lines.empty():
                read.append(lines.get())
        finally:
            tool.close()
        moment = ("after a commit" if after_commit else "in a write") if len(read) < len(batch) else "at the end"
        return complete_lines("".join(read)), f"after {answered} answers, {moment}"

    # -- one round --

    def round(self, number):
        batch = self.loop.batch(self.state, self.rng.randint(3, 9))
        answers, states, counts = self.reference_run(batch)
        for request, answer in zip(batch, answers):
            if is_backup(request) and answer and answer.get("status") == 200:
                self.documents.add(answer["body"])
        kind = "syscall" if self.use_strace and self.rng.random() < 0.6 else "signal"
        given, point = self.syscall_kill(batch, counts) if kind == "syscall" else self.signal_kill(batch)
        self.kills[kind] += 1
        where = f"seed {self.seed}, round {number}, {kind} kill {point}, {len(given)} of {len(batch)} answered"

        expected = [comparable(a, r) for a, r in zip(answers, batch)][:len(given)]
        if [comparable(a, r) for a, r in zip(given, batch)] != expected:
            raise Inconsistency(f"{where}: answers differ from the reference run\n{given}\n{answers}")
        checked = copy_store(self.store, self.work / "check")  # opening it rolls back what the kill left
        faults = ledger_faults(checked)
        if faults:
            raise Inconsistency(f"{where}: " + "; ".join(faults))
        state = snapshot(checked)
        possible = states[len(given):len(given) + 2]
        under_way = batch[len(given)] if len(given) < len(batch) else None
        if state not in possible:
            raise Inconsistency(f"{where}: the store is neither before nor after {under_way and under_way[:2]}")
        if under_way and possible[0] != possible[-1]:
            outcome = "kept" if state == possible[-1] else "undone"
            self.writes_cut[f"{under_way[0]} {route_name(under_way[1])} {outcome}"] += 1
        self.state = state


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--rounds", type=int, default=150)
    parser.add_argument("--seed", type=int, default=20240315)
    parser.add_argument("--no-strace", action="store_true", help="only signal kills")
    parser.add_argument("--progress", type=int, default=0, help="print a line every N rounds")
    arguments = parser.parse_args()

    use_strace = not arguments.no_strace and strace_usable()
    if not use_strace and not arguments.no_strace:
        print("strace cannot trace here: signal kills only")
    started = time.monotonic()
    with Workspace("vora-crash-") as work:
        loop = CrashLoop(arguments.tool, arguments.seed, work.root, use_strace)
        try:
            for number in range(1, arguments.rounds + 1):
                loop.round(number)
                if arguments.progress and number % arguments.progress == 0:
                    print(f"{number} rounds, kills {dict(loop.kills)}, {time.monotonic() - started:.0f} s", flush=True)
        except Inconsistency as failure:
            print(f"FAIL {failure}")
            return 1
    print(f"ok   {sum(loop.kills.values())} kills ({dict(loop.kills)}), seed {arguments.seed}: "
          f"store sound and consistent after every one ({time.monotonic() - started:.0f} s)")
    for write, count in sorted(loop.writes_cut.items()):
        print(f"     {count:5d} × killed during {write}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
