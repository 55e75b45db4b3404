#!/usr/bin/env python3
"""Smoke test of the real application under Xvfb, started as a user starts it
(no flag), in a temporary XDG home.

1. First start: the data folder is created with its parents, credits.db holds
   the four tables and the five default settings, the main window has its
   title, role and inner size, and the page draws its home screen
   (screenshot left in --screenshots). One line on standard error says
   whether the web view composites on the GPU and why; on a machine without
   a render node (/dev/dri/renderD*), "non (aucun périphérique de rendu dans
   /dev/dri)".
2. Second start on the same data: nothing changes in the stored settings, and
   the page's own requests reach the core (credits.db is opened again after
   the start-up step, once per request, seen through inotify).
   A start forced on by --acceleration=on over VORA_HARDWARE_ACCELERATION=off
   says so, draws the page and reaches the core all the same.
3. A data folder that cannot be created: one diagnostic line, and the window
   opens all the same.
4. No display: "Erreur au démarrage de VORA LOCATION: ..." and a failure status.
"""

import ctypes
import glob
import os
import re
import sqlite3
import struct
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from desktop_session import (Application, Failure, TempHome, XServer, find_window, picture_signature,  # noqa: E402
                             picture_spread, screenshot, wait_until, window_info, window_property)
from host_checks import check, exit_status, test_arguments  # noqa: E402

TABLES = {"settings", "rental_clients", "rentals", "rental_movements"}
DEFAULT_SETTINGS = {"rental_moto_rates", "rental_bike_rates", "rental_custom_tabs", "master_password",
                    "rental_edit_password"}
ACCELERATION_LINE = "Accélération matérielle : "
IN_OPEN = 0x20
IN_CLOSE = 0x08 | 0x10  # watched too: identical unread events would be merged into one

def stored(database):
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        tables = {row[0] for row in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
        settings = dict(db.execute("SELECT key, value FROM settings")) if "settings" in tables else {}
    return tables, settings


def acceleration_lines(text):
    return [line for line in text.splitlines() if line.startswith(ACCELERATION_LINE)]


def wait_for_drawn_page(display, window_id, path, timeout=30.0):
    """Screenshots of the window until it is no longer one flat colour and two pictures in a row
    are the same (the drawing has settled); answers the grey-level spread of the last one, kept in `path`."""
    deadline = time.monotonic() + timeout
    previous = None
    while True:
        screenshot(display, path, window_id)
        spread, signature = picture_spread(path), picture_signature(path)
        if (spread > 0.05 and signature == previous) or time.monotonic() >= deadline:
            return spread
        previous = signature
        time.sleep(0.25)


class OpenWatch:
    """Counts the openings of one file in a folder (inotify, through libc)."""

    def __init__(self, folder, name):
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0 or self.libc.inotify_add_watch(self.fd, str(folder).encode(), IN_OPEN | IN_CLOSE) < 0:
            raise Failure("inotify indisponible")
        self.name = name.encode()
        self.count = 0

    def poll(self):
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                return self.count
            offset = 0
            while offset < len(data):
                _, mask, _, length = struct.unpack_from("iIII", data, offset)
                name = data[offset + 16:offset + 16 + length].rstrip(b"\0")
                if mask & IN_OPEN and name == self.name:
                    self.count += 1
                offset += 16 + length

    def close(self):
        os.close(self.fd)


def first_start(app, display, home, shots):
    with Application(app, display, home) as application:
        window = find_window(display, process=application.process)
        info = window_info(display, window)
        check("window inner size 1280×820", (info.get("Width"), info.get("Height")) == ("1280", "820"), info)
        role = window_property(display, window, "WM_WINDOW_ROLE")
        check("window role main", role.endswith('"main"'), role)
        normal_hints = window_property(display, window, "WM_NORMAL_HINTS")
        check("minimum size 1024×680", "minimum size: 1024 by 680" in normal_hints, normal_hints)
        wm_class = window_property(display, window, "WM_CLASS")
        check("window class com.vora.location", "com.vora.location" in wm_class, wm_class)
        spread = wait_for_drawn_page(display, window, shots / "smoke-home.png")
        check("home screen drawn", spread > 0.05, f"picture spread {spread:.3f}")
        check("data folder created with its parents", home.data_folder.is_dir(), home.data_folder)
        tables, settings = stored(home.database)
        check("credits.db has the four tables", TABLES <= tables, tables)
        check("credits.db has the five default settings", DEFAULT_SETTINGS <= set(settings), sorted(settings))
        check("PIN settings are not stored in clear",
              all(settings.get(key) and not settings[key].isdigit()
                  for key in ("master_password", "rental_edit_password")), "")
        console = application.output_text()
        check("page did not fall back to the browser store", "mode navigateur" not in console, console[-500:])
        check("no start-up diagnostic", "Erreur" not in application.stderr_text(), application.stderr_text()[-500:])
        lines = acceleration_lines(application.stderr_text())
        check("one acceleration line, yes or no and why",
              len(lines) == 1 and re.fullmatch(r"Accélération matérielle : (oui|non) \(.+\)", lines[0]), lines)
        if not glob.glob("/dev/dri/renderD*"):
            check("no render node: no acceleration, and the line says why",
                  lines == [ACCELERATION_LINE + "non (aucun périphérique de rendu dans /dev/dri)"], lines)
        check("application still running", application.process.poll() is None, application.process.returncode)
    return settings


def second_start(app, display, home, settings_before):
    watch = OpenWatch(home.data_folder, "credits.db")
    try:
        with Application(app, display, home) as application:
            find_window(display, process=application.process)
            # One opening is the start-up step; the page's data reload alone sends three requests.
            wait_until(lambda: watch.poll() >= 4, timeout=20, interval=0.2)
            opened = watch.poll()
            check(f"page requests reached the core (credits.db opened {opened} times)", opened >= 4, f"credits.db opened {opened} times")
        _, settings_after = stored(home.database)
        check("later start changes no setting", settings_after == settings_before, "")
    finally:
        watch.close()


def forced_acceleration(app, display, home, shots):
    """The option wins over the variable, and the page composited on the GPU (or whatever GL the machine has) still
    draws and reaches the core."""
    environment = {**home.environment(display), "VORA_HARDWARE_ACCELERATION": "off"}
    watch = OpenWatch(home.data_folder, "credits.db")
    try:
        with Application(app, display, home, args=["--acceleration=on"], environment=environment) as application:
            window = find_window(display, process=application.process)
            lines = acceleration_lines(application.stderr_text())
            check("forced on: the option wins over the variable, and the line says so",
                  lines == [ACCELERATION_LINE + "oui (choix imposé par --acceleration=on, qui l’emporte sur "
                            "VORA_HARDWARE_ACCELERATION=off)"], lines)
            spread = wait_for_drawn_page(display, window, shots / "smoke-accelerated.png")
            check("forced on: home screen drawn", spread > 0.05, f"picture spread {spread:.3f}")
            wait_until(lambda: watch.poll() >= 4, timeout=20, interval=0.2)
            opened = watch.poll()
            check(f"forced on: page requests reached the core (credits.db opened {opened} times)", opened >= 4,
                  f"credits.db opened {opened} times")
            check("forced on: no start-up diagnostic", "Erreur" not in application.stderr_text(),
                  application.stderr_text()[-500:])
            check("forced on: application still running", application.process.poll() is None,
                  application.process.returncode)
    finally:
        watch.close()


def unusable_data_folder(app, display):
    with TempHome() as home:
        home.data_home.parent.mkdir(parents=True)
        home.data_home.write_text("a file where the data folder should be")
        with Application(app, display, home) as application:
            find_window(display, process=application.process)
            # The page's start-up reads come back refused and it says so on its console: by then any
            # diagnostic those reads could cause has been written.
            reads_refused = "VORA : chargement des tarifs et onglets impossible."
            answered = wait_until(lambda: reads_refused in application.output_text(), timeout=20, interval=0.2)
            check("unusable data folder: the page's reads are answered", answered, application.output_text()[-500:])
            lines = application.stderr_text().splitlines()
            check("unusable data folder: one diagnostic line",
                  len([line for line in lines if line.startswith("Erreur chemin données: ")]) == 1, lines)
            check("unusable data folder: the window opens all the same", application.process.poll() is None, "")


def no_display(app):
    with TempHome() as home:
        application = Application(app, ":987654", home)
        try:
            code = application.process.wait(timeout=30)
        finally:
            application.stop()
        text = Path(application.stderr_path).read_text(errors="replace")
        check("no display: failure status", code != 0, code)
        check("no display: start failure message",
              "Erreur au démarrage de VORA LOCATION: " in text, text[-300:])


def main():
    app, shots = test_arguments()
    try:
        with XServer() as x, TempHome() as home:
            settings = first_start(app, x.display, home, shots)
            second_start(app, x.display, home, settings)
            forced_acceleration(app, x.display, home, shots)
            unusable_data_folder(app, x.display)
        no_display(app)
    except Failure as failure:
        check("smoke test ran to its end", False, failure)
    print(f"screenshot: {shots / 'smoke-home.png'}")
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
