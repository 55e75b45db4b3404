"""Real X input on the private display, through xdotool: windows found by
their title, clicks, keys and typed text as a person gives them.

Keys go to the window that holds the X input focus: each sequence first gives
that window the focus (there is no window manager on the test display).
"""

import re
import subprocess
import time

from desktop_session import Failure, require_tools, x_environment


def xdotool(display, *args, check=True):
    require_tools("xdotool")
    result = subprocess.run(["xdotool", *map(str, args)], env=x_environment(display), capture_output=True,
                            text=True, timeout=30)
    if check and result.returncode != 0:
        raise Failure(f"xdotool {' '.join(map(str, args))} : {result.stderr.strip()}")
    return result.stdout.strip()


def windows_named(display, title):
    """Ids of the shown windows whose title is exactly `title`."""
    found = xdotool(display, "search", "--onlyvisible", "--name", f"^{re.escape(title)}$", check=False)
    return found.split()


def wait_for_window(display, title, timeout=30.0, process=None):
    """The id of the window titled `title`, once it is shown; fails after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        found = windows_named(display, title)
        if found:
            return found[-1]
        if process is not None and process.poll() is not None:
            raise Failure(f"l'application s'est arrêtée (code {process.returncode}) avant la fenêtre « {title} »")
        if time.monotonic() >= deadline:
            raise Failure(f"aucune fenêtre « {title} » après {timeout:.0f} s")
        time.sleep(0.1)


def wait_for_window_closed(display, window, timeout=30.0):
    """Waits until the window is no longer shown; fails after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while window in xdotool(display, "search", "--onlyvisible", "--name", ".", check=False).split():
        if time.monotonic() >= deadline:
            raise Failure(f"la fenêtre {window} est encore ouverte après {timeout:.0f} s")
        time.sleep(0.1)


def click_at(display, x, y):
    """A left click at that point of the screen."""
    xdotool(display, "mousemove", "--sync", int(x), int(y), "click", "1")


def press_keys(display, window, *keys):
    """Key presses (xdotool names: "ctrl+a", "Return") into the window."""
    xdotool(display, "windowfocus", "--sync", window)
    for key in keys:
        xdotool(display, "key", "--clearmodifiers", key)


def type_text(display, window, text):
    """Text typed into the window's focused field, character by character.

    ASCII only: the test display's keyboard has no key for other characters, which xdotool would drop.
    """
    if not text.isascii():
        raise Failure(f"texte non ASCII, impossible à taper sur le clavier de test : {text!r}")
    xdotool(display, "windowfocus", "--sync", window)
    xdotool(display, "type", "--clearmodifiers", "--delay", "2", text)
