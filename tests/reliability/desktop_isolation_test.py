#!/usr/bin/env python3
"""The desktop application under Xvfb, driven by Selenium's WebKitGTK driver,
in a temporary XDG home:

- a broken store (a database file that is not SQLite, a folder in place of
  the database file): the start-up step writes its one diagnostic line, the
  window opens all the same, the page's calls fail with the store's message,
  and once the cause is removed the next call works;
- the web view's sandbox: where bubblewrap can make its namespaces, the page's
  web process runs in a PID namespace of its own and does not see the store
  file; where it cannot (bwrap replaced by a failing program in a mount
  namespace of the test's own), the application says so in one line, starts,
  and its page reaches the store;
- the command bridge: no page script reaches the message handler, neither in
  the application's page nor in a frame of another origin (a sandboxed frame,
  whose origin is opaque), and such a frame cannot reach the page's document;
- frames and navigation: a frame at any address is refused (by the page's
  content security policy, or by WebKit for local files), and so are a
  navigation and a new window to any address outside the application.
"""

import argparse
import os
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "host"))
from agency_driver import application_processes, driver_log, start_driver  # noqa: E402
from desktop_session import TempHome, XServer, command_line, find_window, wait_until  # noqa: E402

APP = None
WAIT = 30  # seconds allowed for what comes within a moment

BRIDGE_CALL = """
const [request, done] = arguments;
window.voraShell.call('native_data_request', { request }).then(
  (answer) => done({ answer }),
  (failure) => done({ failure: String(failure) }));
"""
NO_SANDBOX_LINE = "Bac à sable des pages indisponible ici : les pages s’affichent sans lui."


def call(driver, path, method="GET"):
    return driver.execute_async_script(BRIDGE_CALL, {"path": path, "method": method})


def bubblewrap_works():
    """The same trial run as the application's: bwrap making every namespace WebKit asks of it."""
    if not (os.access("/usr/bin/bwrap", os.X_OK) and os.access("/usr/bin/xdg-dbus-proxy", os.X_OK)):
        return False
    trial = ["/usr/bin/bwrap", "--unshare-all", "--die-with-parent", "--ro-bind", "/", "/", "--",
             "/usr/bin/bwrap", "--version"]
    return subprocess.run(trial, capture_output=True, timeout=60).returncode == 0


def web_processes(driver):
    """(pid, pid of its parent) of each web process the application runs."""
    found = []
    for pid in application_processes(driver):
        line = command_line(pid) or ""
        if line.split(" ", 1)[0].endswith("/WebKitWebProcess"):
            stat = Path(f"/proc/{pid}/stat").read_text()
            found.append((pid, int(stat[stat.rindex(")") + 2:].split()[1])))
    return found


def application_pid(driver):
    return next(pid for pid in application_processes(driver)
                if (command_line(pid) or "").startswith(str(APP) + " "))


def pid_namespace(pid):
    return os.readlink(f"/proc/{pid}/ns/pid")


class Home(TempHome):
    """A temporary home whose environment may name more variables."""

    def __init__(self, **variables):
        super().__init__()
        self.variables = variables

    def environment(self, display):
        return {**super().environment(display), **self.variables}


class Session:
    """The application under the driver, on an X server and in a home of its own (a session bus that an
    earlier application started on the same display would name the accessibility bus of an earlier home);
    `prepare` arranges the home first."""

    def __init__(self, app, prepare=None, **variables):
        self.x = XServer()
        self.home = Home(**variables)
        if prepare:
            prepare(self.home)
        try:
            self.driver = start_driver(app, self.home, self.x.display)
        except BaseException:
            self.home.remove()
            self.x.stop()
            raise
        self.driver.set_script_timeout(WAIT)
        find_window(self.x.display, timeout=WAIT)

    def log_shows(self, text, times=1):
        """Waits until the application's output holds the text at least `times` times."""
        return wait_until(lambda: driver_log(self.driver).count(text) >= times, timeout=WAIT)

    def log_count(self, text):
        return driver_log(self.driver).count(text)

    def close(self):
        try:
            self.driver.quit()
        finally:
            self.home.remove()
            self.x.stop()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class BrokenStore(unittest.TestCase):
    CASES = [
        ("database file that is not SQLite",
         lambda home: home.database.write_bytes(b"Pas une base de l'agence. " * 100), lambda home: home.database.unlink(),
         "Erreur initialisation SQLite: file is not a database", "file is not a database"),
        ("a folder in place of the database file",
         lambda home: home.database.mkdir(), lambda home: home.database.rmdir(),
         "Erreur ouverture SQLite: unable to open database file", "unable to open database file"),
    ]

    def test_the_window_opens_and_the_page_reaches_the_store_once_repaired(self):
        for name, breaks, repairs, diagnostic, message in self.CASES:
            def prepare(home, breaks=breaks):
                home.data_folder.mkdir(parents=True)
                breaks(home)

            with self.subTest(store=name), Session(APP, prepare) as session:
                self.assertTrue(session.log_shows(diagnostic), driver_log(session.driver)[-800:])
                self.assertEqual(driver_log(session.driver).count(diagnostic), 1, "one diagnostic line")
                self.assertEqual(call(session.driver, "/native/rentals"), {"failure": message})
                repairs(session.home)
                self.assertEqual(call(session.driver, "/native/rentals"), {"answer": {"status": 200, "body": []}})
                self.assertTrue(session.home.database.is_file())


class WebViewIsolation(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = Session(APP)
        cls.driver = cls.session.driver

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def setUp(self):
        self.driver.switch_to.default_content()

    def test_web_processes_run_in_the_sandbox_where_bubblewrap_can_make_it(self):
        self.assertEqual(call(self.driver, "/native/rentals")["answer"]["status"], 200)
        processes = web_processes(self.driver)
        self.assertTrue(processes, "the page has a web process")
        application = application_pid(self.driver)
        if not bubblewrap_works():
            self.assertIn(NO_SANDBOX_LINE, driver_log(self.driver))
            for pid, _ in processes:
                self.assertEqual(pid_namespace(pid), pid_namespace(application))
            return
        self.assertNotIn(NO_SANDBOX_LINE, driver_log(self.driver))
        self.assertTrue(self.session.home.database.is_file())
        for pid, parent in processes:
            self.assertEqual((command_line(parent) or "").split(" ", 1)[0], "/usr/bin/bwrap")
            self.assertNotEqual(pid_namespace(pid), pid_namespace(application))
            seen_from_inside = Path(f"/proc/{pid}/root") / self.session.home.database.relative_to("/")
            self.assertFalse(os.path.lexists(seen_from_inside), "the web process does not see the store file")

    def test_no_page_script_reaches_the_message_handler(self):
        handler = "return typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.voraShell);"
        self.assertEqual(self.driver.execute_script(handler), "undefined")
        self.assertEqual(call(self.driver, "/native/rentals")["answer"]["status"], 200)
        self.driver.execute_script("const frame = document.createElement('iframe'); frame.id = 'opaque';"
                                   "frame.setAttribute('sandbox', 'allow-scripts'); document.body.appendChild(frame);")
        self.driver.switch_to.frame(self.driver.find_element("id", "opaque"))
        self.assertEqual(self.driver.execute_script("return String(window.origin);"), "null")
        self.assertEqual(self.driver.execute_script(handler), "undefined")
        self.assertEqual(self.driver.execute_script("return typeof window.voraShell;"), "undefined")
        reached = self.driver.execute_script("try { return window.parent.document !== null; } catch (e) { return e.name; }")
        self.assertEqual(reached, "SecurityError", "the frame cannot send anything through the page's document")

    def test_frames_at_any_address_are_refused(self):
        for address in ("https://example.com/", "data:text/html,<p>autre</p>", "vora://app/index.html",
                        "vora://autre/index.html"):
            with self.subTest(frame=address):
                refused = self.driver.execute_async_script("""
                    const [address, done] = arguments;
                    document.addEventListener('securitypolicyviolation',
                      (event) => done(event.violatedDirective), { once: true });
                    const frame = document.createElement('iframe');
                    frame.src = address;
                    document.body.appendChild(frame);""", address)
                self.assertEqual(refused, "frame-src")
        refusal = "Not allowed to load local resource: file:///etc/hostname"
        before = self.session.log_count(refusal)
        self.driver.execute_script("const frame = document.createElement('iframe');"
                                   "frame.src = 'file:///etc/hostname'; document.body.appendChild(frame);")
        self.assertTrue(self.session.log_shows(refusal, times=before + 1))

    def test_navigation_and_windows_to_any_other_address_are_refused(self):
        addresses = {
            "https://example.com/": "Navigation refusée : https://example.com/",
            "http://127.0.0.1:8080/caisse": "Navigation refusée : http://127.0.0.1:8080/caisse",
            "data:text/html,<p>autre</p>": "Navigation refusée : data:text/html,<p>autre</p>",
            "vora://autre/index.html": "Navigation refusée : vora://autre/index.html",
            "vora://app.autre/index.html": "Navigation refusée : vora://app.autre/index.html",
            "file:///etc/hostname": "Not allowed to load local resource: file:///etc/hostname",
        }
        for address, refusal in addresses.items():
            with self.subTest(address=address):
                before = self.session.log_count(refusal)
                self.driver.execute_script("window.location.href = arguments[0];", address)
                self.assertTrue(self.session.log_shows(refusal, times=before + 1), driver_log(self.driver)[-800:])
                self.assertEqual(self.driver.current_url, "vora://app/index.html")
                self.assertIs(self.driver.execute_script("return window.open(arguments[0], '_blank') === null;",
                                                         address), True, "no window at that address")
        self.assertEqual(call(self.driver, "/native/rentals")["answer"]["status"], 200)


class WithoutSandbox(unittest.TestCase):
    def assert_starts_without_sandbox(self, app, **variables):
        with Session(app, **variables) as session:
            self.assertTrue(session.log_shows(NO_SANDBOX_LINE), driver_log(session.driver)[-800:])
            self.assertEqual(call(session.driver, "/native/rentals"), {"answer": {"status": 200, "body": []}})
            processes = web_processes(session.driver)
            self.assertTrue(processes, "the page has a web process")
            for _, parent in processes:
                self.assertNotEqual((command_line(parent) or "").split(" ", 1)[0], "/usr/bin/bwrap")

    def test_the_application_starts_without_the_sandbox_where_bubblewrap_fails(self):
        if not bubblewrap_works():
            self.skipTest("bubblewrap fails here already: WebViewIsolation checks the start without the sandbox")
        failing = ["unshare", "-Urm", "--propagation", "private", "sh", "-c",
                   'mount --bind /bin/false /usr/bin/bwrap && exec "$0" "$@"']
        if shutil.which("unshare") is None or subprocess.run(failing + ["true"], capture_output=True).returncode:
            self.skipTest("no mount namespace of the test's own here")
        with TempHome() as scripts:
            wrapper = scripts.root / "vora-location-without-bwrap"
            wrapper.write_text("#!/bin/sh\nexec " + " ".join(f"'{part}'" for part in failing) + f" '{APP}' \"$@\"\n")
            wrapper.chmod(0o755)
            self.assert_starts_without_sandbox(wrapper)

    def test_the_application_starts_without_the_sandbox_where_the_session_bus_is_gone(self):
        # WebKit would bind the bus socket into the sandbox, and end the application when it cannot.
        self.assert_starts_without_sandbox(APP, DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/vora/bus")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    arguments, rest = parser.parse_known_args()
    APP = Path(arguments.app)
    unittest.main(argv=[sys.argv[0], *rest])
