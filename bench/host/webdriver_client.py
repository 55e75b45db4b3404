"""A small W3C WebDriver client (standard library only) for WebKitWebDriver.

Left for the large-store benchmark; the desktop tests drive the window with
Selenium (agency_driver.py).
"""

import json
import socket
import subprocess
import time
import urllib.error
import urllib.request
from pathlib import Path

from desktop_session import end_process

ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf"


class WebDriverError(Exception):
    pass


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Driver:
    """WebKitWebDriver on a loopback port; the application is started by the driver itself."""

    def __init__(self, environment, log_path):
        self.port = free_port()
        self.log_path = Path(log_path)
        self.log = open(log_path, "w")
        self.process = subprocess.Popen(["WebKitWebDriver", f"--port={self.port}", "--host=127.0.0.1"],
                                        env=environment, stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        self.base = f"http://127.0.0.1:{self.port}"
        self.session = None
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            try:
                self._send("GET", "/status")
                return
            except (OSError, WebDriverError):
                time.sleep(0.1)
        raise WebDriverError("WebKitWebDriver ne répond pas")

    def _send(self, method, path, body=None, timeout=60):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                return json.loads(response.read() or b"{}").get("value")
        except urllib.error.HTTPError as error:
            try:
                value = json.loads(error.read()).get("value", {})
            except ValueError:
                value = {}
            raise WebDriverError(f"{method} {path}: {value.get('error')} {value.get('message')}") from None

    def log_text(self):
        """What the driver and the application it started have written so far."""
        self.log.flush()
        return self.log_path.read_text(errors="replace")

    def start_session(self, binary, args):
        capabilities = {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": {"binary": str(binary), "args": list(args)}}}}
        value = self._send("POST", "/session", capabilities, timeout=90)
        self.session = value["sessionId"]
        return value

    def command(self, method, path, body=None, timeout=60):
        return self._send(method, f"/session/{self.session}{path}", body, timeout)

    def end_session(self):
        if self.session:
            session, self.session = self.session, None
            self._send("DELETE", f"/session/{session}", timeout=30)

    # ---- commands used by the tests ----

    def url(self):
        return self.command("GET", "/url")

    def refresh(self):
        self.command("POST", "/refresh", {})

    def execute(self, script, *args):
        return self.command("POST", "/execute/sync", {"script": script, "args": list(args)})

    def execute_async(self, script, *args):
        return self.command("POST", "/execute/async", {"script": script, "args": list(args)})

    def find_all(self, using, value):
        found = self.command("POST", "/elements", {"using": using, "value": value})
        return [element[ELEMENT_KEY] for element in found]

    def wait_for(self, using, value, timeout=20.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.find_all(using, value)
            if found:
                return found[0]
            time.sleep(0.2)
        raise WebDriverError(f"élément introuvable : {value}")

    def find_within(self, element, using, value):
        found = self.command("POST", f"/element/{element}/elements", {"using": using, "value": value})
        return [child[ELEMENT_KEY] for child in found]

    def click(self, element):
        self.command("POST", f"/element/{element}/click", {})

    def clear(self, element):
        self.command("POST", f"/element/{element}/clear", {})

    def type_text(self, element, text):
        """Key presses into the element, as typed on a keyboard (the element takes the focus first)."""
        self.command("POST", f"/element/{element}/value", {"text": text})

    def text(self, element):
        return self.command("GET", f"/element/{element}/text")

    def attribute(self, element, name):
        return self.command("GET", f"/element/{element}/attribute/{name}")

    def property(self, element, name):
        return self.command("GET", f"/element/{element}/property/{name}")

    def stop(self):
        try:
            self.end_session()
        except (OSError, WebDriverError):
            pass
        end_process(self.process)
        self.log.close()
