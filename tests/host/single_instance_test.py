#!/usr/bin/env python3
"""One window per user session, under Xvfb (without a window manager but in
the last case: a window given the focus gets the X input focus itself).

1. One session (one session bus): the first start opens its window, a key is
   typed into it and the focus goes elsewhere. Started again, from a data
   home of its own and then from the same one, the application ends at once
   with status 0; one window stays on the display and it has the focus back.
   The start from a data home of its own made nothing there: no store, no web
   view folder; neither later start made an acceleration choice (the first
   start made its one).
2. Two sessions side by side (each its own session bus and data folder): both
   windows open, each on its own store.
3. No session bus (none named and none can be started; or one named that is
   not there): the application starts alone, its store made, and GLib says
   nothing about registering.
4. A session bus whose policy refuses the application its name: the start
   fails with the application's own start failure line, before any store.
5. Under a window manager (openbox), which brings a window forward only
   when asked through it and may refuse: two sessions' windows, the other
   one active; a second start in the first session ends with status 0 and
   makes the first window the active one.
"""

import os
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from desktop_session import (IDENTIFIER, WINDOW_TITLE, Application, Failure, SessionBus, TempHome,  # noqa: E402
                             XServer, end_process, find_window, require_tools, wait_until, x_environment)
from host_checks import check, exit_status, test_arguments  # noqa: E402
from x_input import press_keys, windows_named, xdotool  # noqa: E402

WAIT = 30  # seconds allowed for what comes within a moment


def main_windows(display):
    return [int(window) for window in windows_named(display, WINDOW_TITLE)]


def windows_gone(display):
    """Waits until no main window is shown, so that the next case finds only its own."""
    if not wait_until(lambda: not main_windows(display), timeout=WAIT):
        raise Failure("une fenêtre reste affichée après la fin de son application")


def focused_window(display):
    """The window that holds the X input focus (xdotool's decimal id), or None."""
    found = xdotool(display, "getwindowfocus", "-f", check=False)
    return int(found) if found.isdigit() else None


def root_window(display):
    result = subprocess.run(["xwininfo", "-root"], env=x_environment(display), capture_output=True, text=True,
                            check=True)
    line = next(line for line in result.stdout.splitlines() if "Window id:" in line)
    return int(line.split("Window id:")[1].split()[0], 16)


def take_focus_away(display, window):
    """Gives the X input focus to the root window, as a person turning to another window does."""
    root = root_window(display)
    xdotool(display, "windowfocus", root)
    if not wait_until(lambda: focused_window(display) != window, timeout=WAIT):
        raise Failure("la fenêtre garde le focus")


def started_again(app, display, environment, streams=None):
    """A later start, its status once it has ended (None if it still runs after the deadline); what it wrote on
    standard error goes into `streams` when given."""
    with TempHome() as scratch:  # only its stream files: the environment says where the application looks
        later = Application(app, display, scratch, environment=environment)
        try:
            return later.process.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            return None
        finally:
            if streams is not None:
                streams.append(later.stderr_text())
            later.stop()


def same_session(app, display):
    with SessionBus() as bus, TempHome() as home, TempHome() as other_home:
        with Application(app, display, home, environment=bus.session_environment(home.environment(display))) as first:
            window = find_window(display, process=first.process)
            first_window = main_windows(display)
            check("first start opens one window", len(first_window) == 1, first_window)
            press_keys(display, window, "shift")  # the window has received input: its last input time is set
            later_starts = [
                ("from a data home of its own", other_home),
                ("from the same data home", home),
            ]
            for name, later_home in later_starts:
                take_focus_away(display, first_window[0])
                streams = []
                status = started_again(app, display, bus.session_environment(later_home.environment(display)),
                                       streams)
                check(f"second start {name}: ends at once with status 0", status == 0, status)
                check(f"second start {name}: no acceleration choice (no GL driver probed)",
                      "Accélération matérielle" not in streams[0], streams[0][-500:])
                focused = wait_until(lambda: focused_window(display) == first_window[0], timeout=WAIT)
                check(f"second start {name}: the first window has the focus back", focused,
                      f"focus on {focused_window(display)}, window {first_window[0]}")
                check(f"second start {name}: one window on the display", main_windows(display) == first_window,
                      main_windows(display))
            made = [str(path) for path in (other_home.data_home, other_home.cache_home / IDENTIFIER) if path.exists()]
            check("second start touches no store: nothing made in its data home", not made, made)
            check("first application still running", first.process.poll() is None, first.process.returncode)
            check("first application wrote no diagnostic", "Erreur" not in first.stderr_text(),
                  first.stderr_text()[-500:])
            check("first application made its acceleration choice once",
                  first.stderr_text().count("Accélération matérielle : ") == 1, first.stderr_text()[-500:])


def two_sessions(app, display):
    with SessionBus() as bus_a, SessionBus() as bus_b, TempHome() as home_a, TempHome() as home_b:
        environment_a = bus_a.session_environment(home_a.environment(display))
        environment_b = bus_b.session_environment(home_b.environment(display))
        with Application(app, display, home_a, environment=environment_a) as a, \
                Application(app, display, home_b, environment=environment_b) as b:
            ended = lambda: a.process.poll() is not None or b.process.poll() is not None  # noqa: E731
            wait_until(lambda: len(main_windows(display)) == 2 or ended(), timeout=WAIT)
            check("two sessions: both windows open", len(main_windows(display)) == 2,
                  f"{len(main_windows(display))} windows, status {a.process.poll()} / {b.process.poll()}; "
                  f"stderr: {a.stderr_text()[-500:]} / {b.stderr_text()[-500:]}")
            check("two sessions: both applications running", (a.process.poll(), b.process.poll()) == (None, None),
                  (a.process.poll(), b.process.poll()))
            stores = wait_until(lambda: home_a.database.is_file() and home_b.database.is_file(), timeout=WAIT)
            check("two sessions: each application made its own store", stores,
                  (home_a.database.is_file(), home_b.database.is_file()))


def without_session_bus(app, display):
    with TempHome() as empty:
        cases = [
            # No address and no program on the path that could start a bus for the display.
            ("none named and none can be started", {"PATH": str(empty.root)}),
            ("one named that is not there", {"DBUS_SESSION_BUS_ADDRESS": f"unix:path={empty.root / 'no-bus'}"}),
        ]
        for name, variables in cases:
            with TempHome() as home:
                environment = {**home.environment(display), **variables}
                with Application(app, display, home, environment=environment) as application:
                    try:
                        find_window(display, process=application.process, timeout=WAIT)
                        opened = True
                    except Failure as failure:
                        opened = f"{failure}; stderr: {application.stderr_text()[-1000:]}"
                    check(f"no session bus, {name}: the window opens", opened is True, opened)
                    made = wait_until(lambda: home.database.is_file(), timeout=WAIT)
                    check(f"no session bus, {name}: the store is made", made, home.data_folder)
                    check(f"no session bus, {name}: still running", application.process.poll() is None,
                          application.process.returncode)
                    stderr = application.stderr_text()
                    check(f"no session bus, {name}: nothing said about registering",
                          "register" not in stderr.lower() and "CRITICAL" not in stderr, stderr[-500:])
                windows_gone(display)


class WindowManager:
    """Openbox on the display: windows get frames, and a window comes forward only through it
    (_NET_ACTIVE_WINDOW), which may refuse a request it takes for focus stealing."""

    def __init__(self, display, home):
        require_tools("openbox", "xprop")
        self.process = subprocess.Popen(["openbox", "--sm-disable"], env=home.environment(display),
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        running = wait_until(lambda: self.process.poll() is not None or "window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=x_environment(display), capture_output=True,
            text=True).stdout, timeout=WAIT)
        if not running or self.process.poll() is not None:
            self.stop()
            raise Failure("openbox n'a pas démarré")

    def stop(self):
        end_process(self.process)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def active_window(display):
    """The window the window manager says is active (_NET_ACTIVE_WINDOW), or None."""
    found = xdotool(display, "getactivewindow", check=False)
    return int(found) if found.isdigit() else None


def click_inside(display, window):
    """A click on the window's page, away from its controls."""
    xdotool(display, "mousemove", "--sync", "--window", window, 640, 780, "click", "1")


def under_a_window_manager(app, display):
    """Two sessions' windows, the second one active; a second start in the first session makes the
    first window the active one."""
    with TempHome() as wm_home, WindowManager(display, wm_home), SessionBus() as bus_a, SessionBus() as bus_b, \
            TempHome() as home_a, TempHome() as home_b:
        environment_a = bus_a.session_environment(home_a.environment(display))
        with Application(app, display, home_a, environment=environment_a) as a:
            find_window(display, process=a.process)
            window_a = main_windows(display)[0]
            click_inside(display, window_a)  # the person works in the first window, then in the other
            environment_b = bus_b.session_environment(home_b.environment(display))
            with Application(app, display, home_b, environment=environment_b):
                if not wait_until(lambda: len(main_windows(display)) == 2, timeout=WAIT):
                    raise Failure("la fenêtre de la deuxième session ne s'ouvre pas")
                window_b = next(window for window in main_windows(display) if window != window_a)
                xdotool(display, "windowactivate", window_b)
                if not wait_until(lambda: active_window(display) == window_b, timeout=WAIT):
                    raise Failure("la fenêtre de la deuxième session ne devient pas active")
                click_inside(display, window_b)
                status = started_again(app, display, environment_a)
                check("window manager: second start ends with status 0", status == 0, status)
                active = wait_until(lambda: active_window(display) == window_a, timeout=WAIT)
                check("window manager: the first session's window is the active one", active,
                      f"active {active_window(display)}, first {window_a}, other {window_b}")
                check("window manager: two windows, one per session", len(main_windows(display)) == 2,
                      main_windows(display))


REFUSING_BUS = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>/usr/share/dbus-1/session.conf</include>
  <policy context="mandatory"><deny own="{name}"/></policy>
</busconfig>
"""


def bus_refuses_the_name(app, display):
    """A session bus whose policy refuses the application its name: a start failure, said as such."""
    with TempHome() as home:
        config = home.root / "refusing-bus.conf"
        config.write_text(REFUSING_BUS.format(name=IDENTIFIER))
        with SessionBus(config=config) as bus:
            environment = bus.session_environment(home.environment(display))
            application = Application(app, display, home, environment=environment)
            try:
                status = application.process.wait(timeout=WAIT)
            except subprocess.TimeoutExpired:
                status = None
            finally:
                application.stop()
            stderr = Path(application.stderr_path).read_text(errors="replace")
            check("bus refusing the name: failure status", status not in (None, 0), status)
            check("bus refusing the name: start failure message",
                  "Erreur au démarrage de VORA LOCATION: " in stderr, stderr[-300:])
            check("bus refusing the name: no store made", not home.data_home.exists(), home.data_home)


def main():
    app, _ = test_arguments()
    os.environ.pop("DBUS_SESSION_BUS_ADDRESS", None)  # the buses are the test's own
    # Each case on an X server of its own: nothing an earlier case's sessions left on the display (the
    # address of an accessibility bus on the root window, for one) reaches the next case's applications.
    cases = [same_session, two_sessions, without_session_bus, bus_refuses_the_name, under_a_window_manager]
    try:
        for case in cases:
            with XServer() as x:
                case(app, x.display)
    except Failure as failure:
        check("single-instance test ran to its end", False, failure)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
