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
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
from selenium.common.exceptions import NoSuchElementException  # noqa: E402

from desktop_session import Failure, SessionBus  # noqa: E402
from x_input import click_at, press_keys, type_text  # noqa: E402

SKIPPED_ROLES = {"menu"}  # the items of closed drop-down lists: many, never clicked through the tree
OBJECT_REPLACEMENT = "\ufffc"  # stands in a text for a part that is an element of its own


class AccessibilityBus(SessionBus):
    """A private D-Bus session bus: AT-SPI's own bus and registry are started on it when first asked for
    (and ended with it)."""

    def application_environment(self, environment):
        """The application's environment with its accessibility bridge on this bus."""
        return {key: value for key, value in self.session_environment(environment).items()
                if key not in ("NO_AT_BRIDGE", "GTK_A11Y")}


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
    """Drawn, or a page element scrolled out of its view (a click scrolls it in); not a widget of a
    hidden dialog page."""
    states = node.get_state_set()
    if not states.contains(Atspi.StateType.VISIBLE):
        return False
    return states.contains(Atspi.StateType.SHOWING) or node.get_attributes().get("toolkit") == "WebKitGTK"


class Screen:
    """The accessible tree of one running application (by its process id) on the given bus, and real input
    on the display."""

    def __init__(self, display, bus, process_id):
        os.environ["DISPLAY"] = display
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.address
        Atspi.init()
        self.display = display
        self.process_id = process_id

    def application(self):
        # An application that has ended may still be listed for a while: the process id tells them apart.
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            candidate = desktop.get_child_at_index(index)
            try:
                if candidate is not None and candidate.get_process_id() == self.process_id:
                    return candidate
            except GLib.Error:
                continue
        raise NoSuchElementException(f"processus {self.process_id} absent du bus d'accessibilité")

    def top_level(self, role, name):
        """A window of the application (a dialog, a frame) by its title, without reading what it holds:
        a page that waits on a print dialog answers nothing until the dialog is closed."""
        application = self.application()
        for index in range(application.get_child_count()):
            window = application.get_child_at_index(index)
            try:
                if window is not None and window.get_role_name() == role and normalized(window.get_name()) == name:
                    return window
            except GLib.Error:
                continue
        raise NoSuchElementException(f"aucune fenêtre {role} « {name} »")

    def find_elements(self, role, name=None, contains=None, within=None, focused=False, text_contains=None,
                      caption=None):
        """The shown elements of that role whose name is `name` (or contains `contains`), or whose drawn
        text, all of their parts together, contains `text_contains` (a table row by what its cells show).
        A field is found by its `caption`: its name is its label, followed by what it holds once filled.

        Spaces are normalised and case does not count: an accessible name is the text as drawn, capitals
        of the page's style included ("ENREGISTRER CLIENT" for a button written "Enregistrer client").
        """
        name, contains, text_contains, caption = (None if text is None else text.casefold()
                                                  for text in (name, contains, text_contains, caption))
        found = []
        for node in descendants(within or self.application()):
            try:
                if node.get_role_name() != role:
                    continue
                label = normalized(node.get_name()).casefold()
                named = (name is None or label == name) and (contains is None or contains in label) \
                    and (caption is None or label == caption or label.startswith(caption + " "))
                if named and is_shown(node) \
                        and (not focused or node.get_state_set().contains(Atspi.StateType.FOCUSED)) \
                        and (text_contains is None or text_contains in self.drawn_text(node).casefold()):
                    found.append(node)
            except GLib.Error:
                continue
        return found

    def find_element(self, role, name=None, contains=None, within=None, focused=False, text_contains=None,
                     caption=None):
        found = self.find_elements(role, name, contains, within, focused, text_contains, caption)
        if not found:
            raise NoSuchElementException(f"aucun élément {role} « {name or contains or text_contains or caption} »")
        return found[0]

    def text(self, node):
        """The element's text: its text content when it has one, else its accessible name."""
        if "Text" in node.get_interfaces():
            return normalized(node.get_text(0, -1))
        return normalized(node.get_name())

    def drawn_text(self, node):
        """The texts of the element and of all its parts, in document order, spaces normalised."""
        texts = []
        for part in descendants(node):
            try:
                if "Text" in part.get_interfaces() and part.get_child_count() == 0:
                    texts.append(part.get_text(0, -1))
            except GLib.Error:
                continue
        return normalized(" ".join(texts).replace(OBJECT_REPLACEMENT, " "))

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

    def type_into(self, node, text, window, shown=None, timeout=10.0):
        """Clicks the field, selects what it holds and types `text` over it (keys sent to the X window); done
        once the field shows `shown` (the text as typed unless told), case aside.

        The page takes keys and clicks in two queues: a click made before the last key has reached the
        field could take the focus away from it, and the key would land in the next field.
        """
        self.click(node)
        press_keys(self.display, window, "ctrl+a")
        type_text(self.display, window, text)
        expected = normalized(text if shown is None else shown).casefold()
        deadline = time.monotonic() + timeout
        while self.text(node).casefold() != expected:
            if time.monotonic() >= deadline:
                raise Failure(f"le champ montre « {self.text(node)} » au lieu de « {expected} »")
            time.sleep(0.05)
