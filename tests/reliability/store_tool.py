"""vora-request as a child process, and what the reliability tests read back
from a store file.

Every process started here is ended here, by its own id.
"""

import atexit
import json
import os
import platform
import shutil
import sqlite3
import subprocess
import tempfile
import threading
import time
from pathlib import Path

FIXED_NOW = "2024-03-15 10:00:00"
PIN_SETTINGS = ("master_password", "rental_edit_password")
PIN_RECORD_SCHEME = "pbkdf2_sha256$"
TABLES = ("rental_clients", "rentals", "rental_movements")


def request_line(method, path, body=None):
    return json.dumps({"method": method, "path": path, "body": body}, ensure_ascii=False)


# What runs the tool: nothing for a Linux build; Wine's loader for the Windows
# build (set by the tests' --wine option).
RUNNER = []


class RequestTool:
    """One vora-request process on one store: request lines in, answer lines out."""

    def __init__(self, tool, database, now=FIXED_NOW, prefix=(), preexec=None):
        self.database = Path(database)
        arguments = [*prefix, *RUNNER, str(tool), "--db", str(database)]
        if now:
            arguments += ["--now", now]
        self.process = subprocess.Popen(arguments, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True, encoding="utf-8", bufsize=1,
                                        preexec_fn=preexec)

    @property
    def pid(self):
        return self.process.pid

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def send_request(self, method, path, body=None):
        """Sends one request without waiting for its answer."""
        self.send(request_line(method, path, body))

    def feed(self, lines):
        """Queues the lines on the tool's input from a thread of their own, so that a tool blocked on
        writing an answer that nobody reads yet never blocks the caller; answers the thread."""
        def write_all():
            try:
                for line in lines:
                    self.process.stdin.write(line + "\n")
                self.process.stdin.flush()
            except (OSError, ValueError):
                pass  # the tool ended (or was killed) before reading everything
        writer = threading.Thread(target=write_all, daemon=True)
        writer.start()
        return writer

    def answer(self):
        """The next answer line, parsed; None when the tool has ended without one."""
        line = self.process.stdout.readline()
        return json.loads(line) if line.endswith("\n") else None

    def request(self, method, path, body=None):
        self.send_request(method, path, body)
        answer = self.answer()
        if answer is None:
            raise AssertionError(f"vora-request ended without answering {method} {path}: {self.stderr_text()}")
        return answer

    def finish(self):
        """Closes the input and waits for the tool to end; answers (exit status, the lines not yet read)."""
        rest, _ = self.process.communicate(timeout=120)
        return self.process.returncode, rest

    def stderr_text(self):
        if self.process.poll() is None:
            return ""
        return self.process.stderr.read() if not self.process.stderr.closed else ""

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.communicate()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def body_of(answer, status=200):
    """The body of a response line with that status; fails with the whole line otherwise."""
    if answer.get("status") != status:
        raise AssertionError(f"status {status} attendu : {answer}")
    return answer["body"]


class Unprivileged:
    """Runs children as nobody when the tests run as root, so that file modes
    (a read-only file, a folder without write permission) bind them as they
    bind a user. As another user, children keep the caller's identity."""

    NOBODY = 65534

    def __init__(self):
        self.active = os.geteuid() == 0

    def become(self):
        if self.active:
            os.setgroups([])
            os.setgid(self.NOBODY)
            os.setuid(self.NOBODY)

    def own(self, path):
        """Hands a file or folder made by the test to the children's user."""
        if self.active:
            os.chown(path, self.NOBODY, self.NOBODY)


class Workspace:
    """A temporary folder, removed at the end."""

    def __init__(self, prefix="vora-reliability-"):
        self.root = Path(tempfile.mkdtemp(prefix=prefix))
        os.chmod(self.root, 0o755)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        for folder in [self.root, *self.root.rglob("*")]:
            if folder.is_dir() and not folder.is_symlink():
                os.chmod(folder, 0o755)
        shutil.rmtree(self.root, ignore_errors=True)


_templates = {}


def initialised_store(tool, database):
    """A store file with its tables and default settings, made by the tool itself once per test program
    and copied (a first initialisation derives two PIN records, which takes a while on purpose)."""
    if tool not in _templates:
        folder = Path(tempfile.mkdtemp(prefix="vora-template-"))
        atexit.register(shutil.rmtree, folder, True)
        template = folder / "credits.db"
        result = subprocess.run([*RUNNER, str(tool), "--db", str(template)], stdin=subprocess.DEVNULL, capture_output=True,
                                text=True, timeout=120)
        if result.returncode != 0:
            raise AssertionError(f"vora-request n'a pas préparé {template} : {result.stderr}")
        _templates[tool] = template
    Path(database).parent.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(_templates[tool], database)
    return Path(database)


def copy_store(source, target_folder, name=None):
    """The store file and, when there is one, its rollback journal, under the same names in another folder
    (a journal left by a killed writer is only recognised next to a file of the same name)."""
    source = Path(source)
    target = Path(target_folder) / (name or source.name)
    target.parent.mkdir(parents=True, exist_ok=True)
    for suffix in ("-journal", ""):
        stale = Path(str(target) + suffix)
        if stale.exists():
            stale.unlink()
    for suffix in ("", "-journal"):
        part = Path(str(source) + suffix)
        if part.exists():
            shutil.copyfile(part, str(target) + suffix)
    return target


def integrity(database):
    """PRAGMA integrity_check's answer, as one text ("ok" for a sound file)."""
    with sqlite3.connect(database, timeout=10) as db:
        return "\n".join(row[0] for row in db.execute("PRAGMA integrity_check"))


def settings_view(rows):
    """Settings with PIN records reduced to their kind: their salts are random."""
    view = {}
    for key, value in rows:
        if key in PIN_SETTINGS:
            value = "record" if isinstance(value, str) and value.startswith(PIN_RECORD_SCHEME) else f"PLAIN {value!r}"
        view[key] = value
    return view


def snapshot(database):
    """Everything the store holds, in a form that compares equal for equal stores: the three tables
    row by row, the settings, and SQLite's id counters."""
    with sqlite3.connect(database, timeout=10) as db:
        state = {table: db.execute(f"SELECT * FROM {table} ORDER BY id").fetchall() for table in TABLES}
        state["settings"] = settings_view(db.execute("SELECT key, value FROM settings ORDER BY key"))
        state["sqlite_sequence"] = dict(db.execute("SELECT name, seq FROM sqlite_sequence"))
    return state


def wait_until(condition, timeout, interval=0.01):
    """Checks the condition until it holds or `timeout` seconds have passed; answers its last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


# The calls through which SQLite's busy handler sleeps between two tries of a lock.
SLEEP_CALLS = {"x86_64": {35, 230}, "aarch64": {101, 115}, "riscv64": {101, 115}}


def run_under_wine(wine):
    """Runs the tool (a Windows build) through Wine, whose Sleep waits in pselect6()."""
    RUNNER[:] = [str(wine)]
    SLEEP_CALLS.setdefault(platform.machine(), set()).add(270)  # pselect6 on x86_64


def sleeping(pid):
    """True while the process sleeps in a system call of the sleep family (SQLite's busy handler waiting
    for a lock: vora-request never sleeps otherwise); None where the system does not say."""
    calls = SLEEP_CALLS.get(platform.machine())
    try:
        fields = Path(f"/proc/{pid}/syscall").read_text().split()
    except OSError:
        return None
    if calls is None or not fields:
        return None
    return fields[0].isdigit() and int(fields[0]) in calls
