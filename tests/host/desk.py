"""The application started as a user starts it (no automation flag), with its
accessibility bridge on a private bus, and driven through what a screen
reader sees of it: buttons, fields and dialogs by their names, real clicks and
keys. Used for the steps that go through GTK's print and open-file dialogs.
"""

from contextlib import contextmanager

from selenium.common.exceptions import TimeoutException
from selenium.webdriver.support.ui import WebDriverWait

from accessible_screen import Screen
from desktop_session import Application, Failure, find_window
from x_input import xdotool

MESSAGE_TITLE = "MESSAGE IMPORTANT"


class Desk:
    """The main window of a plain run: `window` is its X id, `screen` its accessible tree."""

    def __init__(self, screen, window, timeout=30.0):
        self.screen = screen
        self.window = window
        self.timeout = timeout

    def waiting(self, timeout=None):
        return WebDriverWait(self.screen, timeout or self.timeout, poll_frequency=0.2)

    def element(self, role, name=None, **how):
        """The element, once it is there (see Screen.find_element for `how`)."""
        try:
            return self.waiting().until(lambda screen: screen.find_element(role, name, **how))
        except TimeoutException:
            raise Failure(f"aucun élément {role} « {name or how} » après {self.timeout:.0f} s") from None

    def eventually(self, condition, timeout=None):
        """Whether the condition comes to hold within the timeout."""
        try:
            return bool(self.waiting(timeout).until(lambda _: condition()))
        except TimeoutException:
            return False

    def press(self, name, within=None, role="push button"):
        self.screen.click(self.element(role, name, within=within))

    def fill(self, within, caption, text, shown=None):
        """Types `text` over the content of the field captioned `caption`; done once it shows `shown`."""
        self.screen.type_into(self.element("entry", caption=caption, within=within), text, self.window, shown)

    def dialog(self, title):
        return self.element("dialog", title)

    def wait_until_closed(self, title):
        """Waits until the dialog titled `title` has faded out: until then its backdrop takes the clicks."""
        if not self.eventually(lambda: not self.screen.find_elements("dialog", title)):
            raise Failure(f"la boîte « {title} » reste ouverte")

    def shown_messages(self):
        """The texts of the message dialogs on screen (one fading out may still be there)."""
        texts = []
        for dialog in self.screen.find_elements("dialog", MESSAGE_TITLE):
            texts.extend(self.screen.text(paragraph)
                         for paragraph in self.screen.find_elements("paragraph", within=dialog))
        return [text for text in texts if text]

    def answer_message(self, button="OK", timeout=None):
        """The message's text, once it is read and answered with `button`; done when that message is gone."""
        try:
            text = self.waiting(timeout).until(lambda _: next(iter(self.shown_messages()), None))
        except TimeoutException:
            raise Failure("aucun message affiché") from None
        dialog = next(dialog for dialog in self.screen.find_elements("dialog", MESSAGE_TITLE)
                      if text in self.screen.drawn_text(dialog))
        self.press(button, within=dialog)
        if not self.eventually(lambda: text not in self.shown_messages()):
            raise Failure(f"le message « {text} » reste affiché")
        return text

    def bring_forward(self):
        """Puts the main window above the others (a summary window opens over it)."""
        xdotool(self.screen.display, "windowraise", self.window)


@contextmanager
def plain_window(app, display, home, bus):
    """The application started without the automation flag, its accessibility bridge on `bus`; a Desk on it."""
    environment = bus.application_environment(home.environment(display))
    with Application(app, display, home, environment=environment) as application:
        window = find_window(display, process=application.process)
        yield Desk(Screen(display, bus, application.pid), window)
