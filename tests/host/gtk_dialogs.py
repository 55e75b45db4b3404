"""GTK's own dialogs, driven as a person drives them: the print dialog (to a
PDF file), the save-file dialog the application shows for a download, and the
open-file chooser of a file field. Each waits for its window, answers it with
real keys and clicks, waits for it to close and then for the file.

Titles are GTK's under LANG=C.UTF-8, and the application's own for the
download ("Enregistrer le fichier").
"""

import json
import subprocess
import time
from pathlib import Path

from selenium.webdriver.support.ui import WebDriverWait

from desktop_session import Failure, require_tools
from x_input import press_keys, type_text, wait_for_window, wait_for_window_closed, windows_named

PRINT_DIALOG = "Print"
PRINT_FILE_CHOOSER = "Select a filename"
DOWNLOAD_DIALOG = "Enregistrer le fichier"
OPEN_DIALOGS = ("Select File", "Select Files")


def wait_for_file(condition_of, path, timeout, what):
    """Polls until condition_of(path) answers a value; fails after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition_of(Path(path))
        if value:
            return value
        if time.monotonic() >= deadline:
            raise Failure(f"{what} : {path} toujours absent ou incomplet après {timeout:.0f} s")
        time.sleep(0.1)


def confirm_until_closed(display, window, confirm, timeout=30.0, patience=5.0):
    """Confirms the chooser and waits for it to close, confirming again while it stays open.

    A GTK file chooser that is still reading the typed path's folder lets a confirmation pass unheard.
    """
    deadline = time.monotonic() + timeout
    while True:
        confirm()
        try:
            wait_for_window_closed(display, window, timeout=max(0.0, min(patience, deadline - time.monotonic())))
            return
        except Failure:
            if time.monotonic() >= deadline:
                raise
            print(f"note: window {window} still open {patience:.0f} s after its confirmation, confirmed again",
                  flush=True)


def answer_file_name(display, window, path):
    """Replaces the file name shown by a GTK file chooser with the full path, then Enter."""
    press_keys(display, window, "ctrl+a")
    type_text(display, window, str(path))
    confirm_until_closed(display, window, lambda: press_keys(display, window, "Return"))


# ---- print dialog ----

def complete_pdf(path):
    """Whether the file is a whole PDF: its header, its closing trailer, and pdfinfo reads it."""
    try:
        data = path.read_bytes()
    except FileNotFoundError:
        return False
    if not data.startswith(b"%PDF-") or b"%%EOF" not in data[-64:]:
        return False
    return subprocess.run(["pdfinfo", str(path)], capture_output=True).returncode == 0


def print_to_pdf(screen, path, timeout=60.0):
    """Answers the print dialog: "Print to File", the file named `path`, Print; then waits for the whole PDF.

    The dialog's parts are found through the accessible tree (screen), the clicks and keys are real.
    """
    require_tools("pdfinfo")
    display = screen.display
    window = wait_for_window(display, PRINT_DIALOG, timeout)
    wait = WebDriverWait(screen, timeout, poll_frequency=0.2)
    dialog = wait.until(lambda s: s.top_level("dialog", PRINT_DIALOG))
    screen.click(wait.until(lambda s: s.find_element("table cell", "Print to File", within=dialog)))
    # Once "Print to File" is chosen, the dialog shows the output file on a button of its own.
    file_button = wait.until(lambda s: s.find_element("push button", contains=".pdf", within=dialog))
    screen.click(file_button)
    answer_file_name(display, wait_for_window(display, PRINT_FILE_CHOOSER, timeout), path)
    # The button shows the new name (its folder may be written with ~ for the home folder).
    wait.until(lambda s: s.find_element("push button", contains=Path(path).name, within=dialog))
    screen.click(wait.until(lambda s: s.find_element("push button", "Print", within=dialog)))
    wait_for_window_closed(display, window, timeout)
    return wait_for_file(complete_pdf, path, timeout, "impression")


def pdf_text(path):
    require_tools("pdftotext")
    result = subprocess.run(["pdftotext", "-layout", str(path), "-"], capture_output=True, text=True, check=True)
    return result.stdout


def pdf_first_page_picture(path, picture_path, resolution=50):
    """The PDF's first page drawn as a PNG picture at `picture_path`."""
    require_tools("pdftoppm")
    stem = Path(picture_path).with_suffix("")
    subprocess.run(["pdftoppm", "-png", "-singlefile", "-f", "1", "-l", "1", "-r", str(resolution), str(path),
                    str(stem)], capture_output=True, check=True)
    return stem.with_suffix(".png")


# ---- save-file dialog (downloads) ----

def whole_json(path):
    """The file's JSON value once the whole file is there, else None."""
    try:
        return json.loads(path.read_text(encoding="utf-8"))
    except (FileNotFoundError, ValueError):
        return None


def save_download_as(display, path, timeout=30.0):
    """Answers the application's save dialog with the full path, Enter; then waits for the JSON file."""
    answer_file_name(display, wait_for_window(display, DOWNLOAD_DIALOG, timeout), path)
    return wait_for_file(whole_json, path, timeout, "téléchargement")


# ---- open-file chooser ----

def wait_for_open_dialog(display, timeout):
    """The open-file chooser's window and title (one file or several)."""
    deadline = time.monotonic() + timeout
    while True:
        for title in OPEN_DIALOGS:
            found = windows_named(display, title)
            if found:
                return found[-1], title
        if time.monotonic() >= deadline:
            raise Failure(f"aucune boîte d'ouverture de fichier après {timeout:.0f} s")
        time.sleep(0.1)


def choose_file(screen, path, timeout=30.0):
    """Answers the open-file chooser: its location field (ctrl+L), the full path, then its Open button."""
    display = screen.display
    window, title = wait_for_open_dialog(display, timeout)
    wait = WebDriverWait(screen, timeout, poll_frequency=0.2)
    chooser = wait.until(lambda s: s.top_level("file chooser", title))
    press_keys(display, window, "ctrl+l")
    location = wait.until(lambda s: s.find_element("text", within=chooser, focused=True))
    type_text(display, window, str(path))
    wait.until(lambda s: s.text(location) == str(path))
    open_button = wait.until(lambda s: s.find_element("push button", "Open", within=chooser))
    confirm_until_closed(display, window, lambda: screen.click(open_button), timeout)
