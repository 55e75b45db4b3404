#!/usr/bin/env python3
"""Failures of the store under a running vora-request, which runs the same
request cycle as the window: the store is broken while the tool runs, a
request answers the command failure with the store's own message and changes
nothing, and once the cause is removed the next request works.

Cases: a read-only database file, a data folder without write permission, a
data folder that cannot be created (no permission, or a file in its place), a
database file that is not SQLite, a folder in place of the database file, a
full disk (a small tmpfs, where this system lets the test mount one in a
namespace of its own) and a store file at the size limit of its process.
A data folder deleted while the tool runs is made again, with a new store.
Started on a store it cannot use, the tool refuses to start and says why.

When the tests run as root, the tool runs as nobody, so that file modes bind
it as they bind a user.
"""

import argparse
import os
import resource
import shutil
import signal
import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from ledger_invariants import ledger_faults  # noqa: E402
from store_tool import (RequestTool, Unprivileged, Workspace, body_of, copy_store, initialised_store,  # noqa: E402
                        integrity, snapshot)

TOOL = None
USER = Unprivileged()
CLIENT = {"nom": "Rakoto", "prenoms": "Jean"}
LARGE_CLIENT = {"nom": "Rabe", "prenoms": "Hery", "pieces_json": "x" * 300_000}


class DataFolder:
    """home/com.vora.location/credits.db, home and folder owned by the tool's user, with one client stored."""

    def __init__(self, root):
        self.home = Path(root) / "home"
        self.folder = self.home / "com.vora.location"
        self.database = self.folder / "credits.db"
        self.home.mkdir()
        initialised_store(TOOL, self.database)
        for path in (self.home, self.folder, self.database):
            USER.own(path)
        with RequestTool(TOOL, self.database, preexec=USER.become) as tool:
            body_of(tool.request("POST", "/api/rental-clients", CLIENT))


def not_sqlite(data):
    data.database.write_bytes(b"Ceci n'est pas une base de l'agence, juste un texte. " * 40)


def repaired_by_removing_the_file(data):
    data.database.unlink()


# name, how the store is broken, how the cause is removed, the store's message, whether the client
# stored before is still there afterwards (a store replaced by a new one starts empty)
BROKEN_STORES = [
    ("read-only database file",
     lambda data: os.chmod(data.database, 0o444), lambda data: os.chmod(data.database, 0o644),
     "attempt to write a readonly database", True),
    ("data folder without write permission",
     lambda data: os.chmod(data.folder, 0o555), lambda data: os.chmod(data.folder, 0o755),
     "attempt to write a readonly database", True),
    ("data folder that cannot be created",
     lambda data: (shutil.rmtree(data.folder), os.chmod(data.home, 0o555)), lambda data: os.chmod(data.home, 0o755),
     "Permission denied", False),
    ("a file in place of the data folder",
     lambda data: (shutil.rmtree(data.folder), data.folder.write_text("pas un dossier")),
     lambda data: data.folder.unlink(), "Not a directory", False),
    ("database file that is not SQLite", lambda data: (data.database.unlink(), not_sqlite(data)),
     repaired_by_removing_the_file, "file is not a database", False),
    ("a folder in place of the database file", lambda data: (data.database.unlink(), data.database.mkdir()),
     lambda data: data.database.rmdir(), "unable to open database file", False),
]


class BrokenWhileRunning(unittest.TestCase):
    def test_each_broken_store_fails_the_request_and_the_next_one_works_once_repaired(self):
        for name, breaks, repairs, message, kept in BROKEN_STORES:
            with self.subTest(store=name), Workspace() as work:
                data = DataFolder(work.root)
                before = snapshot(data.database)
                with RequestTool(TOOL, data.database, preexec=USER.become) as tool:
                    body_of(tool.request("GET", "/api/rental-clients"))  # started on the sound store
                    breaks(data)
                    self.assertEqual(tool.request("POST", "/api/rental-clients", LARGE_CLIENT), {"failure": message})
                    if kept:
                        self.assertEqual(snapshot(data.database), before, "the failed write changed nothing")
                    repairs(data)
                    created = body_of(tool.request("POST", "/api/rental-clients", LARGE_CLIENT))
                    clients = body_of(tool.request("GET", "/api/rental-clients"))
                self.assertEqual(sorted(client["nom"] for client in clients), ["Rabe", "Rakoto"] if kept else ["Rabe"])
                self.assertEqual(created["nom"], "Rabe")
                self.assertEqual(ledger_faults(data.database), [])

    def test_a_data_folder_deleted_while_running_is_made_again_with_a_new_store(self):
        with Workspace() as work:
            data = DataFolder(work.root)
            with RequestTool(TOOL, data.database, preexec=USER.become) as tool:
                body_of(tool.request("GET", "/api/rental-clients"))  # started on the sound store
                shutil.rmtree(data.folder)
                self.assertEqual(body_of(tool.request("GET", "/api/rental-clients")), [])
                self.assertEqual(body_of(tool.request("POST", "/api/rental-clients", CLIENT))["id"], 1)
            self.assertTrue(data.database.is_file())
            self.assertEqual(integrity(data.database), "ok")


class Full(unittest.TestCase):
    def assert_full_then_repaired(self, tool, database, message, free_again):
        # The store is read from a copy: SQLite would resolve the /proc/<pid>/root link of a tmpfs seen
        # through the tool to the test's own view of the folder.
        with Workspace() as copies:
            before = snapshot(copy_store(database, copies.root / "before"))
            self.assertEqual(body_of(tool.request("GET", "/api/rental-clients"))[0]["nom"], "Rakoto", "reads work")
            self.assertEqual(tool.request("POST", "/api/rental-clients", LARGE_CLIENT), {"failure": message})
            after = copy_store(database, copies.root / "after")
            self.assertEqual(integrity(after), "ok")
            self.assertEqual(snapshot(after), before, "the failed write changed nothing")
        free_again()
        self.assertEqual(body_of(tool.request("POST", "/api/rental-clients", LARGE_CLIENT))["nom"], "Rabe")
        self.assertEqual(sorted(c["nom"] for c in body_of(tool.request("GET", "/api/rental-clients"))), ["Rabe", "Rakoto"])

    def test_a_full_disk_fails_the_write_and_the_next_one_works_once_space_is_freed(self):
        for space_left in (0, 48 * 1024):  # nothing left, or room for part of the write
            with self.subTest(space_left=space_left), Workspace() as work:
                mount = work.root / "disk"
                mount.mkdir()
                in_small_tmpfs = ["unshare", "-Urm", "--propagation", "private", "sh", "-c",
                                  'mount -t tmpfs -o size=1m tmpfs "$0" && exec "$@"', str(mount)]
                if not runs(in_small_tmpfs + ["true"]):
                    self.skipTest("no tmpfs can be mounted in a namespace of the test's own here")
                with RequestTool(TOOL, mount / "credits.db", prefix=in_small_tmpfs) as tool:
                    body_of(tool.request("POST", "/api/rental-clients", CLIENT))
                    disk = Path(f"/proc/{tool.pid}/root") / mount.relative_to("/")  # the tool's view of its tmpfs
                    filler = disk / "filler"
                    fill(filler, disk, space_left)
                    self.assert_full_then_repaired(tool, disk / "credits.db", "database or disk is full", filler.unlink)

    def test_a_store_file_at_its_size_limit_fails_the_write_and_the_next_one_works_once_lifted(self):
        with Workspace() as work:
            database = initialised_store(TOOL, work.root / "credits.db")
            with RequestTool(TOOL, database) as tool:
                body_of(tool.request("POST", "/api/rental-clients", CLIENT))
            size = database.stat().st_size

            def limited():
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # a write past the limit then fails instead
                resource.setrlimit(resource.RLIMIT_FSIZE, (size, resource.RLIM_INFINITY))

            with RequestTool(TOOL, database, preexec=limited) as tool:
                lift = lambda: resource.prlimit(tool.pid, resource.RLIMIT_FSIZE,  # noqa: E731
                                                (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
                self.assert_full_then_repaired(tool, database, "disk I/O error", lift)


def runs(command):
    try:
        return subprocess.run(command, capture_output=True, timeout=60).returncode == 0
    except OSError:
        return False


def fill(filler, disk, space_left):
    """Writes a file that leaves `space_left` bytes free on the disk."""
    with open(filler, "wb") as out:
        while True:
            stats = os.statvfs(disk)
            free = stats.f_bavail * stats.f_frsize - space_left
            if free <= 0:
                break
            try:
                out.write(b"\0" * min(free, 1 << 16))
                out.flush()
            except OSError:
                break


class RefusedAtStart(unittest.TestCase):
    def test_the_tool_refuses_to_start_on_a_store_it_cannot_use(self):
        cases = [
            ("database file that is not SQLite", not_sqlite, "file is not a database"),
            ("a folder in place of the database file",
             lambda data: (data.database.unlink(), data.database.mkdir()), "--db désigne un dossier"),
            ("data folder that cannot be created",
             lambda data: (shutil.rmtree(data.folder), os.chmod(data.home, 0o555)), "Permission denied"),
        ]
        for name, breaks, message in cases:
            with self.subTest(store=name), Workspace() as work:
                data = DataFolder(work.root)
                breaks(data)
                result = subprocess.run([str(TOOL), "--db", str(data.database)], input="", capture_output=True,
                                        text=True, timeout=60, preexec_fn=USER.become)
                self.assertEqual(result.returncode, 2)
                self.assertTrue(result.stderr.startswith("vora-request : "), result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(result.stdout, "")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    arguments, rest = parser.parse_known_args()
    TOOL = Path(arguments.tool)
    unittest.main(argv=[sys.argv[0], *rest])
