#!/usr/bin/env python3
"""The automatic copies in the real window under Xvfb, driven as a person
drives it (real clicks and keys through the accessible tree; GTK's folder
chooser answered with its location field):

1. a store made unreadable (a text file in its place) with a sound copy made
   before a reset: at start the blocking dialog "Fichier des données
   endommagé" lists that copy with its counts; restoring it brings the client
   back and keeps the damaged file beside the copies, byte for byte;
2. in "Paramètres location", "Copies automatiques": a second folder chosen in
   GTK's folder chooser receives the newest copy and the section says so;
   "Restaurer cette copie" asks the action password, then a confirmation,
   and puts the copy back (the client deleted since returns).
"""

import sqlite3
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from accessible_screen import AccessibilityBus  # noqa: E402
from desk import plain_window  # noqa: E402
from desk_steps import SETTINGS  # noqa: E402
from desktop_session import Failure, TempHome, XServer, require_tools, screenshot, send_requests  # noqa: E402
from gtk_dialogs import confirm_until_closed  # noqa: E402
from host_checks import check, exit_status, test_arguments  # noqa: E402
from x_input import press_keys, type_text, wait_for_window  # noqa: E402

DAMAGED_TITLE = "Fichier des données endommagé"
GATE_TITLE = "Protection restauration de copie"
FOLDER_CHOOSER = "Choisir le second dossier des copies"
CLIENT = "RAKOTOCOPIE"
PIN_FILE = Path(__file__).resolve().parents[2] / "config" / "initial-pin"


def clients(database):
    with sqlite3.connect(database) as db:
        return [row[0] for row in db.execute("SELECT nom FROM rental_clients ORDER BY id")]


def arrange_damaged_store(app, home):
    """A client, a reset (copied first: the copy holds the client), then the store overwritten by text."""
    home.data_folder.mkdir(parents=True)
    send_requests(app, home.database,
                  ("POST", "/api/rental-clients", {"rental_type": "moto", "nom": CLIENT, "prenoms": "Avant"}),
                  ("POST", "/api/reset/all", {"confirm": "ENTDUXLHS IWLN"}), now="2027-03-14 08:15:00")
    damaged = b"Ceci n'est pas une base de donnees.\n" * 50
    home.database.write_bytes(damaged)
    return damaged


def recover_at_start(desk, home, damaged, shots):
    dialog = desk.dialog(DAMAGED_TITLE)
    row = desk.element("list item", text_contains="Avant réinitialisation", within=dialog)
    shown = desk.screen.drawn_text(row)
    check("the damaged store's dialog lists the sound copy with its counts", "1 client" in shown, shown)
    screenshot(desk.screen.display, shots / "copies-damaged-store.png")
    desk.press("Restaurer cette copie", within=row)
    told = desk.answer_message()
    check("the recovery is told with the damaged file's new name", "credits-endommage-" in told, told)
    desk.wait_until_closed(DAMAGED_TITLE)
    check("the copy's client is back in the store", clients(home.database) == [CLIENT], clients(home.database))
    kept = list((home.data_folder / "copies").glob("credits-endommage-*.db"))
    check("the damaged file is kept beside the copies, unchanged",
          len(kept) == 1 and kept[0].read_bytes() == damaged, kept)


def choose_second_folder(desk, settings, folder, shots):
    desk.press("Choisir le second dossier", within=settings)
    display = desk.screen.display
    window = wait_for_window(display, FOLDER_CHOOSER)
    chooser = desk.waiting().until(lambda s: s.top_level("file chooser", FOLDER_CHOOSER))
    press_keys(display, window, "ctrl+l")
    location = desk.waiting().until(lambda s: s.find_element("text", within=chooser, focused=True))
    press_keys(display, window, "ctrl+a")
    type_text(display, window, str(folder))
    # GTK's completion may add the folder's closing slash.
    if not desk.eventually(lambda: desk.screen.text(location) in (str(folder), f"{folder}/"), timeout=10):
        screenshot(display, shots / "copies-folder-chooser.png")
        raise Failure(f"the folder chooser's location reads « {desk.screen.text(location)} »")
    choose = desk.waiting().until(lambda s: s.find_element("push button", "Choisir", within=chooser))
    try:
        confirm_until_closed(display, window, lambda: desk.screen.click(choose))
    except Failure:
        screenshot(display, shots / "copies-folder-chooser.png")
        raise


def settings_flow(app, desk, home, shots):
    key = home.root / "CLE USB"
    key.mkdir()
    send_requests(app, home.database, ("POST", "/api/rental-clients", {"rental_type": "moto", "nom": "APRES", "prenoms": "Copie"}),
                  now="2027-03-14 09:00:00")
    desk.press("Paramètres")
    settings = desk.dialog(SETTINGS)
    desk.element("heading", "Copies automatiques", within=settings)
    choose_second_folder(desk, settings, key, shots)
    written = desk.eventually(lambda: desk.screen.find_elements(
        "paragraph", text_contains="Dernière copie écrite le", within=settings))
    check("the settings tell the copy written to the second folder", written)
    check("the second folder holds the newest copy", any(key.glob("credits-*.db")), list(key.iterdir()))
    screenshot(desk.screen.display, shots / "copies-settings.png")

    row = desk.element("list item", text_contains="Avant réinitialisation", within=settings)
    desk.press("Restaurer cette copie", within=row)
    gate = desk.dialog(GATE_TITLE)
    # The field shows only bullets: the password is typed, then sent with Enter in the same key queue.
    desk.screen.click(desk.element("password text", caption="Mot de passe Action", within=gate))
    type_text(desk.screen.display, desk.window, PIN_FILE.read_text().strip())
    press_keys(desk.screen.display, desk.window, "Return")
    question = desk.answer_message("OK")
    check("the restore of a copy says what it replaces", "remplacera toutes les données actuelles" in question, question)
    told = desk.answer_message()
    check("the restore of a copy is told", told == "Copie restaurée.", told)
    check("the copy's rows replace the store's", clients(home.database) == [CLIENT], clients(home.database))
    before_restore = list((home.data_folder / "copies").glob("*-avant-restauration*.db"))
    check("the store was copied before the copy was restored", len(before_restore) == 1, before_restore)


def run(app, shots):
    require_tools("Xvfb", "xdotool")
    with XServer() as x, TempHome() as home, AccessibilityBus(home.environment(x.display)) as bus:
        damaged = arrange_damaged_store(app, home)
        with plain_window(app, x.display, home, bus) as desk:
            recover_at_start(desk, home, damaged, shots)
            settings_flow(app, desk, home, shots)


def main():
    app, shots = test_arguments()
    try:
        run(app, shots)
    except Failure as failure:
        check("the copies in the window", False, str(failure))
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
