#!/usr/bin/env python3
"""The spreadsheet import in the real window under Xvfb, driven as a person
drives it (real clicks and keys through the accessible tree; the file chosen
in GTK's open dialog): a sheet of 50 running contracts of the paper ledger,
one of whose clients is already registered, is refused on two lines with
their reasons; the corrected sheet is imported; every dossier is in the store
with the remainder of its line, the copy made before the import is named, and
the sale mode shows the contracts.
"""

import csv
import sqlite3
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from accessible_screen import AccessibilityBus  # noqa: E402
from desk import plain_window  # noqa: E402
from desk_steps import SETTINGS, dossier_row, import_sheet_file, open_import_screen, open_sale_mode  # noqa: E402
from desktop_session import Failure, TempHome, XServer, require_tools, screenshot, send_requests  # noqa: E402
from host_checks import check, exit_status, test_arguments  # noqa: E402

HEADINGS = ["Nom", "Prénom(s)", "CIN", "Téléphone", "Type", "Moto / matériel", "Tarif", "Date début", "Date fin",
            "Reste (jours)", "Dû à partir du"]
LINES = 50


def ledger_lines():
    return [[f"RAKOTO{n}", "Jean", str(101201301000 + n), f"034 00 000 {n:02d}", "Moto", f"Haojue {n}", "8 000",
             "02/11/2023", "31/01/2025", str(100 + n), "06/05/2024"] for n in range(1, LINES + 1)]


def write_sheet(path, lines):
    with open(path, "w", newline="", encoding="utf-8") as sheet:
        csv.writer(sheet, delimiter=";").writerows([HEADINGS, *lines])


def stored_dossiers(database):
    with sqlite3.connect(database) as db:
        return db.execute("SELECT name, contract_days, notes FROM rentals ORDER BY id").fetchall()


def error_lines(desk, dialog):
    return [desk.screen.drawn_text(item) for item in desk.screen.find_elements("list item", text_contains="Ligne ", within=dialog)]


def run(app, shots):
    require_tools("Xvfb", "xdotool")
    with XServer() as x, TempHome() as home, AccessibilityBus(home.environment(x.display)) as bus:
        home.data_folder.mkdir(parents=True)
        send_requests(app, home.database, ("POST", "/api/rental-clients",
                                           {"rental_type": "moto", "nom": "RAKOTO1", "prenoms": "Jean", "cin": "101 201 301 001"}))
        lines = ledger_lines()
        faulty = [list(line) for line in lines]
        faulty[9][7] = "31/02/2024"
        faulty[29][6] = "huit mille"
        write_sheet(home.root / "cahier-a-corriger.csv", faulty)
        write_sheet(home.root / "cahier.csv", lines)
        with plain_window(app, x.display, home, bus) as desk:
            settings, dialog = open_import_screen(desk)
            import_sheet_file(desk, dialog, home.root / "cahier-a-corriger.csv")
            expected = ["Ligne 11 : Date début : Date illisible : « 31/02/2024 ».",
                        "Ligne 31 : Tarif : Tarif illisible : « huit mille »."]
            shown = desk.eventually(lambda: error_lines(desk, dialog) == expected)
            screenshot(x.display, shots / "import-refused-lines.png")
            check("the two faulty lines are refused with their reasons", shown, error_lines(desk, dialog))
            check("a refused sheet writes nothing", stored_dossiers(home.database) == [], stored_dossiers(home.database))

            import_sheet_file(desk, dialog, home.root / "cahier.csv")
            desk.press("Importer 50 dossiers et 49 clients", within=dialog)
            told = desk.answer_message()
            check("the import is told with its counts and the copy's name",
                  told.startswith("Import terminé : 50 dossiers et 49 clients créés, 1 clients déjà enregistrés repris.")
                  and "-avant-import.db." in told, told)
            dossiers = stored_dossiers(home.database)
            check("every contract is a dossier with the remainder of its line",
                  [(name, days) for name, days, _ in dossiers] == [(f"RAKOTO{n} Jean", 100 + n) for n in range(1, LINES + 1)],
                  dossiers[:3])
            check("each is a contract taken over from the paper ledger",
                  all(notes == "ANCIEN_CONTRAT_CAHIER|DEPART=2024-05-06" for _, _, notes in dossiers), dossiers[:1])
            copies = list((home.data_folder / "copies").glob("credits-*-avant-import.db"))
            check("the store was copied before the import", len(copies) == 1 and copies[0].name in told, copies)

            desk.press("Annuler", within=settings)
            desk.wait_until_closed(SETTINGS)
            open_sale_mode(desk)
            desk.press("8.000 Ar / j", role="toggle button")
            for n in (1, 11, 31, LINES):
                row = desk.screen.drawn_text(dossier_row(desk, f"HAOJUE {n}"))
                check(f"the sale mode shows RAKOTO{n} with {100 + n} days left", f"{100 + n} j" in row, row)
            screenshot(x.display, shots / "import-sale-mode.png")


def main():
    app, shots = test_arguments()
    try:
        run(app, shots)
    except Failure as failure:
        check("the spreadsheet import in the window", False, str(failure))
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
