#!/usr/bin/env python3
"""Concurrent writers on one store: two vora-request processes writing at the
same time (as the window and a person at the command line may), and a lock
held from outside, by this test's own SQLite connection.

- Two writers whose first writes meet the write lock held by the test, so
  that both are waiting on it when it is let go: every request of both is
  answered as a success, and every write of both is in the store.
- A writer that meets a lock held for less than the busy timeout waits for
  it (the test lets go once the writer is seen sleeping in SQLite's busy
  handler) and then succeeds.
- A writer that meets a lock held longer than the busy timeout answers the
  command failure "database is locked", and the store is exactly as it was:
  a closing payment, a restore and a dossier creation leave nothing behind.
"""

import argparse
import concurrent.futures
import sqlite3
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from crash_consistency_test import large_document  # noqa: E402
from ledger_invariants import ledger_faults  # noqa: E402
from store_tool import (RequestTool, Workspace, body_of, initialised_store, run_under_wine, sleeping,  # noqa: E402
                        snapshot, wait_until)

TOOL = None
LOCKED = {"failure": "database is locked"}
WAIT = 30  # seconds allowed for a condition that comes within a few milliseconds


def sale(name, rate=1000, days=10):
    return {"name": name, "brand": "Honda", "daily_rate": rate, "type": "moto", "start_date": "2024-03-01",
            "end_date": "2024-03-31", "contract_days": days}


class HeldLock:
    """The test's own connection holding the write lock (BEGIN IMMEDIATE plus a write of its own) or a
    read lock (a read transaction), until released."""

    def __init__(self, database, kind):
        self.db = sqlite3.connect(database, timeout=0, isolation_level=None, check_same_thread=False)
        if kind == "write":
            self.db.execute("BEGIN IMMEDIATE")
            self.db.execute("INSERT OR REPLACE INTO settings (key, value) VALUES ('agency_name', 'Verrou du test')")
        else:
            self.db.execute("BEGIN")
            self.db.execute("SELECT count(*) FROM rentals").fetchall()

    def release(self, commit=True):
        # A writer waiting on this lock takes a shared lock for an instant at each retry; the
        # commit waits that instant out instead of failing with "database is locked".
        self.db.execute(f"PRAGMA busy_timeout = {WAIT * 1000}")
        self.db.execute("COMMIT" if commit else "ROLLBACK")
        self.db.close()


def seen_waiting(tool):
    """Waits until the tool sleeps in SQLite's busy handler; fails if the system cannot show it."""
    if sleeping(tool.pid) is None:
        raise unittest.SkipTest("this system does not show a process's current system call")
    return wait_until(lambda: sleeping(tool.pid), timeout=WAIT)


class TwoWriters(unittest.TestCase):
    ROUNDS = 25

    def writer(self, tool, tag):
        """Creates dossiers and clients, pays, modifies and undoes; answers what it wrote."""
        written = {}
        for number in range(self.ROUNDS):
            name = f"{tag}-{number}"
            dossier = body_of(tool.request("POST", "/api/rentals", sale(name)))["id"]
            body_of(tool.request("POST", f"/api/rentals/{dossier}/payment", {"amount": 3000, "date": "2024-03-02"}))
            body_of(tool.request("PUT", f"/api/rentals/{dossier}", sale(name, rate=1000, days=8)))
            body_of(tool.request("POST", f"/api/rentals/{dossier}/payment", {"amount": 500, "date": "2024-03-03"}))
            body_of(tool.request("POST", f"/api/rentals/{dossier}/undo-last-change"))
            closing = body_of(tool.request("POST", f"/api/rentals/{dossier}/payment",
                                           {"amount": 5000, "date": "2024-03-04"}))
            self.assertEqual(closing["remaining_amount"], 0)
            client = body_of(tool.request("POST", "/api/rental-clients", {"nom": name, "prenoms": tag}))["id"]
            written[dossier] = (name, client)
        return written

    def test_both_writers_keep_every_write(self):
        with Workspace() as work:
            database = initialised_store(TOOL, work.root / "credits.db")
            with RequestTool(TOOL, database) as first, RequestTool(TOOL, database) as second:
                for tool in (first, second):
                    body_of(tool.request("GET", "/api/rentals"))  # started: what follows waits on the lock alone
                lock = HeldLock(database, "write")
                with concurrent.futures.ThreadPoolExecutor(2) as pool:
                    runs = [pool.submit(self.writer, tool, tag) for tool, tag in ((first, "A"), (second, "B"))]
                    both_waiting = seen_waiting(first) and seen_waiting(second)
                    lock.release()
                    self.assertTrue(both_waiting, "both writers wait on the lock before it is let go")
                    written = [run.result(timeout=300) for run in runs]

            self.assertEqual(ledger_faults(database), [])
            with sqlite3.connect(database) as db:
                dossiers = dict(db.execute("SELECT id, name FROM rentals"))
                closed = {row[0] for row in db.execute("SELECT id FROM rentals WHERE is_completed = 1")}
                clients = dict(db.execute("SELECT id, nom FROM rental_clients"))
                movements = db.execute("SELECT rental_id, type, amount FROM rental_movements ORDER BY id").fetchall()
            all_written = {**written[0], **written[1]}
            self.assertEqual(len(all_written), 2 * self.ROUNDS, "no two creations were given the same id")
            self.assertEqual(dossiers, {dossier: name for dossier, (name, _) in all_written.items()})
            self.assertEqual(clients, {client: name for name, client in all_written.values()})
            self.assertEqual(closed, set(all_written))
            for dossier in all_written:
                self.assertEqual([(kind, amount) for rental, kind, amount in movements if rental == dossier],
                                 [("creation", 0), ("versement", 3000), ("modification", 0),
                                  ("paiement_capitaux", 5000)], f"movements of dossier {dossier}")
            self.assertEqual(snapshot(database)["settings"]["agency_name"], "Verrou du test")


class LockHeldFromOutside(unittest.TestCase):
    def prepared_store(self, folder):
        """A store with one open dossier that owes nothing (its rate is 0): its next payment closes it
        in three statements, the dossier's update, the payment movement and the closure movement."""
        database = initialised_store(TOOL, Path(folder) / "credits.db")
        with RequestTool(TOOL, database) as tool:
            dossier = body_of(tool.request("POST", "/api/rentals", sale("Rabe", rate=0)))["id"]
        return database, dossier

    def test_a_writer_waits_for_a_lock_let_go_within_the_busy_timeout(self):
        for held in ("write", "read"):
            with self.subTest(lock=held), Workspace() as work:
                database, dossier = self.prepared_store(work.root)
                with RequestTool(TOOL, database) as tool:
                    body_of(tool.request("GET", "/api/rentals"))
                    lock = HeldLock(database, held)
                    tool.send_request("POST", f"/api/rentals/{dossier}/payment", {"amount": 8000, "date": "2024-03-05"})
                    waited = seen_waiting(tool)
                    lock.release()
                    answer = tool.answer()
                self.assertTrue(waited, "the writer waits on the lock")
                self.assertEqual(body_of(answer)["advance_amount"], 8000)
                with sqlite3.connect(database) as db:
                    kinds = [row[0] for row in db.execute(
                        "SELECT type FROM rental_movements WHERE rental_id = ? ORDER BY id", (dossier,))]
                self.assertEqual(kinds, ["creation", "versement", "cloture"])
                self.assertEqual(ledger_faults(database), [])

    def held_past_the_busy_timeout(self, held, method, path, body):
        """Sends one write while the test holds a lock until the answer has come; answers
        (the answer, the store before, the store after, the answer of the same write once the lock is gone)."""
        with Workspace() as work:
            database, dossier = self.prepared_store(work.root)
            path = path.format(dossier=dossier)
            before = snapshot(database)
            with RequestTool(TOOL, database) as tool:
                body_of(tool.request("GET", "/api/rentals"))
                lock = HeldLock(database, held)
                answer = tool.request(method, path, body)
                lock.release(commit=False)
                after = snapshot(database)
                again = tool.request(method, path, body)
            return answer, before, after, again, ledger_faults(database)

    def test_a_writer_that_waits_past_the_busy_timeout_fails_and_writes_nothing(self):
        cases = [
            ("closing payment", "read", "POST", "/api/rentals/{dossier}/payment", {"amount": 8000, "date": "2024-03-05"}),
            ("restore", "read", "POST", "/api/restore/rentals", large_document(clients=10, dossiers=30)),
            ("dossier creation", "write", "POST", "/api/rentals", sale("Rasoa")),
        ]
        # The three waits of the busy timeout run side by side, each on a store of its own.
        with concurrent.futures.ThreadPoolExecutor(len(cases)) as pool:
            outcomes = list(pool.map(lambda case: self.held_past_the_busy_timeout(*case[1:]), cases))
        for (name, held, *_), (answer, before, after, again, faults) in zip(cases, outcomes):
            with self.subTest(write=name, lock=held):
                self.assertEqual(answer, LOCKED)
                self.assertEqual(after, before, "nothing of the write is left in the store")
                self.assertEqual(again.get("status"), 200, "the same write succeeds once the lock is gone")
                self.assertEqual(faults, [])


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--wine", help="Wine's loader, to run a Windows build of the tool")
    arguments, rest = parser.parse_known_args()
    TOOL = Path(arguments.tool)
    if arguments.wine:
        run_under_wine(arguments.wine)
    unittest.main(argv=[sys.argv[0], *rest])
