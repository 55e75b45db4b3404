"""The real application under Selenium: WebKitWebDriver starts it with its
automation flag, in the temporary home and on the private X server given.

The application's own output (and so the page's console) goes to the
driver's log, next to the driver's.
"""

import os
from contextlib import contextmanager
from pathlib import Path

from selenium import webdriver
from selenium.webdriver import WebKitGTKOptions

from desktop_session import IDENTIFIER, process_tree


@contextmanager
def process_environment(environment):
    """os.environ replaced while the block runs: the driver and the application it starts inherit it."""
    saved = dict(os.environ)
    os.environ.clear()
    os.environ.update(environment)
    try:
        yield
    finally:
        os.environ.clear()
        os.environ.update(saved)


def application_options(app):
    options = WebKitGTKOptions()
    options.binary_location = str(app)
    options.add_argument("--automation")
    # The browser name a session asks for is the one the application gives its automation sessions.
    options.set_capability("browserName", IDENTIFIER)
    return options


def start_driver(app, home, display, environment=None):
    """A WebKitGTK driver on the application's main window, once its page has been asked for; the driver
    and the application run in `environment` (the temporary home's by default)."""
    log_path = home.root / "webdriver.log"
    with process_environment(environment or home.environment(display)):
        driver = webdriver.WebKitGTK(options=application_options(app), service_log_path=str(log_path))
    driver.log_path = log_path
    return driver


def driver_log(driver):
    """What the driver and the application it started have written so far."""
    return Path(driver.log_path).read_text(errors="replace")


def application_processes(driver):
    """The processes the driver has started (the application and its web processes)."""
    service_pid = driver.service.process.pid
    return [pid for pid in process_tree(service_pid) if pid != service_pid]
