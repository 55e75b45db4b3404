#!/usr/bin/env python3
"""Figures of the spreadsheet import in the real window under Xvfb: a .csv of
--lines running contracts (2,000 by default, each with its own client)
chosen in "Importer depuis un tableur" through GTK's open dialog, as a person
does it (a view under automation gets no open dialog). Medians over --runs
sessions, each on a fresh store:

- read and checked: from the open dialog closed to the button
  "Importer N dossiers et N clients" shown (the file read, its columns
  recognised, every line checked by the core);
- imported: from the click on that button to the final message shown (the
  copy of the store, the import in one transaction, the data reload).

The screen is watched through its accessible tree every 0.2 s, so each figure
is at most that much above the page's own time.

    VORA_X_DISPLAY=360-369 python3 bench/host/import_benchmark.py --app build/vora-location [--lines 2000] [--runs 3]
"""

import argparse
import csv
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "host"))
from accessible_screen import AccessibilityBus  # noqa: E402
from desk import plain_window  # noqa: E402
from desk_steps import import_sheet_file, open_import_screen  # noqa: E402
from desktop_session import TempHome, XServer, require_tools, send_requests  # noqa: E402

HEADINGS = ["Nom", "Prénom(s)", "CIN", "Téléphone", "Adresse", "Type", "Moto / matériel", "Tarif", "Date début",
            "Date fin", "Reste (jours)", "Dû à partir du"]


def write_sheet(path, count):
    with open(path, "w", newline="", encoding="utf-8") as sheet:
        writer = csv.writer(sheet, delimiter=";")
        writer.writerow(HEADINGS)
        for n in range(count):
            writer.writerow([f"RAKOTO{n}", "Jean Marie", str(101201300000 + n), f"034 12 {n % 1000:03d} 67",
                             "Lot II A 12 Antsirabe", "Moto", "Haojue 125", "8 000 Ar", "02/11/2023", "31/01/2025",
                             str(20 + n % 200), "06/05/2024"])


def one_session(app, lines):
    with XServer() as x, TempHome() as home, AccessibilityBus(home.environment(x.display)) as bus:
        home.data_folder.mkdir(parents=True)
        send_requests(app, home.database, ("GET", "/api/rentals", None))  # the store made (and its PINs hashed) first
        sheet = home.root / "contrats.csv"
        write_sheet(sheet, lines)
        with plain_window(app, x.display, home, bus) as desk:
            _, dialog = open_import_screen(desk)
            import_sheet_file(desk, dialog, sheet)
            chosen = time.monotonic()
            button = desk.waiting(120).until(lambda s: s.find_element(
                "push button", f"Importer {lines} dossiers et {lines} clients", within=dialog))
            checked = time.monotonic()
            desk.screen.click(button)
            clicked = time.monotonic()
            told = desk.answer_message(timeout=120)
            imported = time.monotonic()
            if not told.startswith(f"Import terminé : {lines} dossiers"):
                raise RuntimeError(told)
            return checked - chosen, imported - clicked


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--lines", type=int, default=2000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--one-session", action="store_true", help=argparse.SUPPRESS)
    arguments = parser.parse_args()
    require_tools("Xvfb", "xdotool")
    app = Path(arguments.app).resolve()
    if arguments.one_session:
        print(*one_session(app, arguments.lines))
        return
    # Each session in a process of its own, as each start of the application is.
    figures = []
    for _ in range(arguments.runs):
        session = subprocess.run([sys.executable, __file__, "--app", str(app), "--lines", str(arguments.lines), "--one-session"],
                                 check=True, capture_output=True, text=True)
        figures.append(tuple(float(value) for value in session.stdout.split()[-2:]))
    print(f"Import de {arguments.lines} lignes dans la vraie fenêtre, médianes sur {arguments.runs} sessions :")
    print(f"  fichier choisi → bouton « Importer … » (lecture et vérification)  {statistics.median(f[0] for f in figures):.2f} s")
    print(f"  « Importer … » → message final (copie, import, rechargement)      {statistics.median(f[1] for f in figures):.2f} s")
    print("  détail par session : " + ", ".join(f"{a:.2f} s + {b:.2f} s" for a, b in figures))


if __name__ == "__main__":
    main()
