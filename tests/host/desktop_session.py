"""A private X server and a temporary home for running the real application.

Used by the smoke test, the end-to-end test, the single-instance test and the
host benchmark. Every
process started here is ended here, by its own id.
"""

import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path

WINDOW_TITLE = "VORA LOCATION"
IDENTIFIER = "com.vora.location"


class Failure(Exception):
    pass


def request_tool(app):
    """vora-request, built next to the application."""
    return Path(app).resolve().parent / "vora-request"


def send_requests(app, database, *requests, now=None):
    """Requests (method, path, body) through vora-request on the store, as another program beside the window
    would send them, at a fixed time when `now` is given; answers the answer lines."""
    lines = "".join(json.dumps({"method": m, "path": p, "body": b}) + "\n" for m, p, b in requests)
    clock = ["--now", now] if now else []
    done = subprocess.run([str(request_tool(app)), "--db", str(database), *clock], input=lines,
                          capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise Failure(f"vora-request : {done.stderr}")
    return [json.loads(line) for line in done.stdout.splitlines()]


def end_process(process):
    """Asks the process to end, and kills it if it has not ended within 10 s."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def wait_until(condition, timeout, interval=0.1):
    """Checks the condition until it holds or `timeout` seconds have passed; answers its last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


def require_tools(*names):
    missing = [name for name in names if shutil.which(name) is None]
    if missing:
        raise Failure("outils manquants : " + ", ".join(missing))


def display_numbers():
    """The display numbers the X servers may take: VORA_X_DISPLAY (":150", or a range "150-159") on a machine
    shared by several runs, else none in particular (the server takes the first free one)."""
    named = os.environ.get("VORA_X_DISPLAY", "").strip().lstrip(":")
    if not named:
        return [None]
    first, _, last = named.partition("-")
    if not first.isdigit() or not (last or first).isdigit():
        raise Failure(f"VORA_X_DISPLAY illisible : {named}")
    return [str(number) for number in range(int(first), int(last or first) + 1)]


class XServer:
    """Xvfb on the first free display number (of VORA_X_DISPLAY's when set).

    -noreset: by default the server resets itself whenever its last client leaves, and drops a client that is
    still connecting at that moment; the tests' short-lived probes (xwininfo, xdotool) leave all the time, so
    an application starting beside them could fail to open the display now and then."""

    def __init__(self, width=1600, height=1000):
        require_tools("Xvfb")
        for number in display_numbers():
            if self._start(number, width, height):
                return
        raise Failure("Xvfb n'a pas démarré")

    def _start(self, number, width, height):
        """Starts Xvfb on that number (or the first free one); answers whether it runs, its display then known."""
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", *([":" + number] if number else []), "-displayfd", str(write_end), "-screen", "0",
             f"{width}x{height}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as reader:
            started = reader.readline().strip()
        if not started:
            self.stop()  # that number is taken, or the server could not start
            return False
        self.display = ":" + started
        return True

    def stop(self):
        end_process(self.process)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


class SessionBus:
    """A private D-Bus session bus: one user session, whatever else runs on the display. The application is
    one per session bus, so applications meant to run side by side each get a bus of their own."""

    def __init__(self, environment=None, config=None):
        """`config`: a bus configuration file in place of the standard session bus's."""
        read_end, write_end = os.pipe()
        kind = f"--config-file={config}" if config else "--session"
        self.process = subprocess.Popen(
            ["dbus-daemon", kind, "--nofork", f"--print-address={write_end}"], pass_fds=(write_end,),
            env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        os.close(write_end)
        with os.fdopen(read_end) as reader:
            self.address = reader.readline().strip()
        if not self.address:
            self.stop()
            raise Failure("dbus-daemon n'a pas démarré")

    def session_environment(self, environment):
        """The environment with this bus as the session bus. Every application on the display gets it: one
        without a session bus would start one of its own, whose address on the display would then lead the
        next application away from this bus."""
        return {**environment, "DBUS_SESSION_BUS_ADDRESS": self.address}

    def stop(self):
        # The services the bus started leave the bus's process but stay in its session.
        for pid in session_members(self.process.pid):
            if pid != self.process.pid:
                try:
                    os.kill(pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        end_process(self.process)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def process_stats():
    """(pid, the fields of /proc/<pid>/stat after the command name) for every process."""
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            stat = (entry / "stat").read_text()
        except OSError:
            continue
        yield int(entry.name), stat[stat.rindex(")") + 2:].split()


def session_members(session_id):
    """Ids of the processes of that session (setsid), from /proc."""
    return [pid for pid, fields in process_stats() if int(fields[3]) == session_id]


class TempHome:
    """XDG folders of their own, so that the user's real data is never touched."""

    def __init__(self):
        self.root = Path(tempfile.mkdtemp(prefix="vora-host-"))
        self.data_home = self.root / "deep" / "data"  # missing: the application creates it with its parents
        self.cache_home = self.root / "cache"
        self.config_home = self.root / "config"
        self.runtime_dir = self.root / "runtime"
        self.runtime_dir.mkdir(mode=0o700)

    @property
    def data_folder(self):
        return self.data_home / IDENTIFIER

    @property
    def database(self):
        return self.data_folder / "credits.db"

    def environment(self, display):
        """The application's environment; in the C locale, GTK's own dialogs speak GTK's English."""
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("XDG_", "WEBKIT_INSPECTOR", "DBUS_SESSION", "LC_", "LANGUAGE",
                                      "VORA_HARDWARE_ACCELERATION"))}
        env.update({
            "DISPLAY": display,
            "HOME": str(self.root),
            "XDG_DATA_HOME": str(self.data_home),
            "XDG_CACHE_HOME": str(self.cache_home),
            "XDG_CONFIG_HOME": str(self.config_home),
            "XDG_RUNTIME_DIR": str(self.runtime_dir),
            "NO_AT_BRIDGE": "1",
            "GTK_A11Y": "none",
            "LANG": "C.UTF-8",
        })
        return env

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.remove()


class Application:
    """The application in a session of its own, so that its web processes end with it."""

    def __init__(self, app, display, home, args=(), stderr_path=None, environment=None):
        self.stderr_path = stderr_path or (home.root / "application.stderr")
        self.stdout_path = home.root / "application.stdout"
        self._stderr = open(self.stderr_path, "w")
        self._stdout = open(self.stdout_path, "w")
        self.started = time.monotonic()
        self.process = subprocess.Popen([str(app), *args], env=environment or home.environment(display),
                                        stdin=subprocess.DEVNULL,
                                        stdout=self._stdout, stderr=self._stderr, start_new_session=True)
        self.display = display

    @property
    def pid(self):
        return self.process.pid

    def stderr_text(self):
        self._stderr.flush()
        return Path(self.stderr_path).read_text(errors="replace")

    def output_text(self):
        """Both streams: the web view writes the page's console messages to stderr."""
        return self.stdout_text() + self.stderr_text()

    def stdout_text(self):
        self._stdout.flush()
        return Path(self.stdout_path).read_text(errors="replace")

    def stop(self):
        if self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(self.process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                self.process.wait()
        else:
            # The application has ended; its helper processes may still be closing.
            try:
                os.killpg(self.process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        self._stderr.close()
        self._stdout.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def x_environment(display):
    env = dict(os.environ)
    env["DISPLAY"] = display
    return env


def find_window(display, title=WINDOW_TITLE, timeout=30.0, process=None):
    """The X id of the top-level window with that title, once it is mapped."""
    require_tools("xwininfo")
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if process is not None and process.poll() is not None:
            raise Failure(f"l'application s'est arrêtée (code {process.returncode}) avant d'ouvrir sa fenêtre")
        result = subprocess.run(["xwininfo", "-root", "-tree"], env=x_environment(display),
                                capture_output=True, text=True)
        for line in result.stdout.splitlines():
            match = re.match(r'\s*(0x[0-9a-f]+) "(.*)":', line)
            if match and match.group(2) == title:
                info = window_info(display, match.group(1))
                if info.get("Map State") == "IsViewable":
                    return match.group(1)
        time.sleep(0.1)
    raise Failure(f"aucune fenêtre « {title} » après {timeout:.0f} s")


def window_info(display, window_id):
    result = subprocess.run(["xwininfo", "-id", window_id], env=x_environment(display), capture_output=True, text=True)
    info = {}
    for line in result.stdout.splitlines():
        if ":" in line:
            key, _, value = line.strip().partition(":")
            info[key.strip()] = value.strip()
    return info


def window_property(display, window_id, name):
    result = subprocess.run(["xprop", "-id", window_id, name], env=x_environment(display),
                            capture_output=True, text=True)
    return result.stdout.strip()


def screenshot(display, path, window_id=None):
    """A picture taken by the X server (the driver's own screenshot can hang with software rendering)."""
    require_tools("import")
    Path(path).parent.mkdir(parents=True, exist_ok=True)
    target = window_id or "root"
    subprocess.run(["import", "-window", target, str(path)], env=x_environment(display), check=True,
                   capture_output=True, timeout=30)
    return Path(path)


def picture_signature(path):
    """A digest of the picture's pixels: equal for two pictures that look the same."""
    result = subprocess.run(["convert", str(path), "-format", "%#", "info:"], capture_output=True, text=True, check=True)
    return result.stdout.strip()


def picture_spread(path):
    """Standard deviation of the picture's grey levels, from 0 (one flat colour) to 1."""
    result = subprocess.run(["convert", str(path), "-colorspace", "Gray", "-format", "%[fx:standard_deviation]",
                             "info:"], capture_output=True, text=True, check=True)
    return float(result.stdout.strip())


def colour_share(path, rgb, fuzz="4%"):
    """The share of the picture's pixels that have that colour (within `fuzz`), from 0 to 1."""
    colour = "rgb({},{},{})".format(*rgb)
    result = subprocess.run(["convert", str(path), "-fuzz", fuzz, "-fill", "black", "+opaque", colour,
                             "-fill", "white", "-opaque", colour, "-colorspace", "Gray", "-format", "%[fx:mean]",
                             "info:"], capture_output=True, text=True, check=True)
    return float(result.stdout.strip())


def process_tree(root_pid):
    """root_pid and all of its descendants, from /proc."""
    children = {}
    for pid, fields in process_stats():
        children.setdefault(int(fields[1]), []).append(pid)
    found, pending = [], [root_pid]
    while pending:
        pid = pending.pop()
        found.append(pid)
        pending.extend(children.get(pid, []))
    return found


def command_line(pid):
    """The process's command line, or None once it has ended (read once: it may end at any moment)."""
    try:
        return Path(f"/proc/{pid}/cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace")
    except (FileNotFoundError, ProcessLookupError):
        return None


def memory_of(pid):
    """(name, RSS kB, PSS kB) of one process, from smaps_rollup."""
    try:
        name = Path(f"/proc/{pid}/comm").read_text().strip()
        rollup = Path(f"/proc/{pid}/smaps_rollup").read_text()
    except OSError:
        return None
    values = {}
    for line in rollup.splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[0] in ("Rss:", "Pss:"):
            values[parts[0][:-1]] = int(parts[1])
    return name, values.get("Rss", 0), values.get("Pss", 0)
