"""The application as assistive technologies see it (AT-SPI), for the runs
where it is started as a user starts it, without the automation flag: a web
view that a WebDriver session controls never shows the system's print dialog
nor its open-file dialog, so those steps are taken in a plain run.

Elements are found by their accessible role and name, as a screen reader
finds them ("push button" "PDF", "entry" "Nom"); the clicks and the keys are
real X input (x_input). The screen answers Selenium's NoSuchElementException
when nothing matches, so that Selenium's WebDriverWait waits on it as on a
driver.
"""

import os
import signal
import subprocess
from pathlib import Path

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
from selenium.common.exceptions import NoSuchElementException  # noqa: E402

from desktop_session import IDENTIFIER, Failure, end_process  # noqa: E402
from x_input import click_at, press_keys, type_text  # noqa: E402

SKIPPED_ROLES = {"menu"}  # the items of closed drop-down lists: many, never clicked through the tree


class AccessibilityBus:
    """A private D-Bus session bus: AT-SPI's own bus and registry are started on it when first asked for."""

    def __init__(self, environment):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", f"--print-address={write_end}"], pass_fds=(write_end,),
            env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        os.close(write_end)
        with os.fdopen(read_end) as reader:
            self.address = reader.readline().strip()
        if not self.address:
            self.stop()
            raise Failure("dbus-daemon n'a pas démarré")

    def application_environment(self, environment):
        """The application's environment with its accessibility bridge on this bus."""
        env = {key: value for key, value in environment.items() if key not in ("NO_AT_BRIDGE", "GTK_A11Y")}
        env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        return env

    def stop(self):
        # The accessibility services leave the bus's process but stay in its session.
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


def session_members(session_id):
    members = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            stat = (entry / "stat").read_text()
        except OSError:
            continue
        if int(stat[stat.rindex(")") + 2:].split()[3]) == session_id:
            members.append(int(entry.name))
    return members


def normalized(text):
    return " ".join((text or "").split())


def descendants(node):
    """The node and everything under it, in document order."""
    pending = [node]
    while pending:
        current = pending.pop()
        yield current
        try:
            if current.get_role_name() in SKIPPED_ROLES:
                continue
            children = [current.get_child_at_index(i) for i in range(current.get_child_count())]
        except GLib.Error:
            continue  # gone while it was read
        pending.extend(child for child in reversed(children) if child is not None)


def is_shown(node):
    states = node.get_state_set()
    return states.contains(Atspi.StateType.SHOWING) and states.contains(Atspi.StateType.VISIBLE)


class Screen:
    """The application's accessible tree on the given bus, and real input on the display."""

    def __init__(self, display, bus, application=IDENTIFIER):
        os.environ["DISPLAY"] = display
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.address
        Atspi.init()
        self.display = display
        self.application_name = application

    def application(self):
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            candidate = desktop.get_child_at_index(index)
            try:
                if candidate is not None and candidate.get_name() == self.application_name:
                    return candidate
            except GLib.Error:
                continue
        raise NoSuchElementException(f"application {self.application_name} absente du bus d'accessibilité")

    def find_elements(self, role, name=None, contains=None, within=None, focused=False):
        """The shown elements of that role whose name is `name` (or contains `contains`).

        Spaces are normalised and case does not count: an accessible name is the text as drawn, capitals
        of the page's style included ("ENREGISTRER CLIENT" for a button written "Enregistrer client").
        """
        name, contains = (None if text is None else text.casefold() for text in (name, contains))
        found = []
        for node in descendants(within or self.application()):
            try:
                if node.get_role_name() != role:
                    continue
                label = normalized(node.get_name()).casefold()
                if (name is None or label == name) and (contains is None or contains in label) and is_shown(node) \
                        and (not focused or node.get_state_set().contains(Atspi.StateType.FOCUSED)):
                    found.append(node)
            except GLib.Error:
                continue
        return found

    def find_element(self, role, name=None, contains=None, within=None, focused=False):
        found = self.find_elements(role, name, contains, within, focused)
        if not found:
            raise NoSuchElementException(f"aucun élément {role} « {name or contains or ''} »")
        return found[0]

    def text(self, node):
        """The element's text: its text content when it has one, else its accessible name."""
        if "Text" in node.get_interfaces():
            return normalized(node.get_text(0, -1))
        return normalized(node.get_name())

    def click(self, node):
        """A real click in the middle of the element, scrolled into view first when it can be."""
        try:
            node.scroll_to(Atspi.ScrollType.ANYWHERE)
        except GLib.Error:
            pass  # toolkit widgets do not scroll themselves
        box = node.get_extents(Atspi.CoordType.SCREEN)
        if box.width <= 0 or box.height <= 0 or box.x < 0 or box.y < 0:
            raise Failure(f"« {normalized(node.get_name())} » n'est pas à l'écran ({box.x}, {box.y})")
        click_at(self.display, box.x + box.width // 2, box.y + box.height // 2)

    def type_into(self, node, text, window):
        """Clicks the field, selects what it holds and types `text` over it (keys sent to the X window)."""
        self.click(node)
        press_keys(self.display, window, "ctrl+a")
        type_text(self.display, window, text)
