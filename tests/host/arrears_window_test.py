#!/usr/bin/env python3
"""The late payers in the real window, under Xvfb and WebKitWebDriver, in a
temporary XDG home: a late dossier opened by "Retards", a call recorded with a
promise to pay, the payment taken from the same row that keeps the promise, the
day's collection sheet opened in its own window; then the window started as a
user starts it prints that sheet to a PDF file through GTK's print dialog (a
view under automation never gets the dialog). The figures on screen and on
paper are the core's (read by vora-request on the same store at the same
moment)."""

import datetime
import sqlite3
import sys
import traceback
from pathlib import Path

from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.by import By

sys.path.insert(0, str(Path(__file__).resolve().parent))
from accessible_screen import AccessibilityBus  # noqa: E402
from agency_driver import application_processes, start_driver  # noqa: E402
from desk import plain_window  # noqa: E402
from desk_steps import open_sale_mode  # noqa: E402
from desktop_session import Failure, TempHome, XServer, find_window, require_tools, screenshot, send_requests  # noqa: E402
from end_to_end_test import (PAYMENT_DIALOG, acknowledge_message, button, end_leftovers, end_session,  # noqa: E402
                             eventually, field, fill, in_dialog, open_sale_mode_of, present, shown,
                             typed_date)
from gtk_dialogs import pdf_first_page_picture, pdf_text, print_to_pdf  # noqa: E402
from host_checks import check, exit_status, test_arguments  # noqa: E402

PANEL = (By.CSS_SELECTOR, "[data-testid='arrears-panel']")
ROW = (By.CSS_SELECTOR, "[data-testid='arrears-row']")
FOLLOW_UP_DIALOG = (By.CSS_SELECTOR, "[data-testid='follow-up-dialog']")
RATE = 8000
PROMISED = 16000
AGENCY = "Agence Vora Antsirabe"


def seed(app, home, today):
    """A dossier started on a Monday three weeks back, paid five days: late today whatever the weekday."""
    start = today - datetime.timedelta(days=today.weekday() + 21)
    answers = send_requests(app, home.database,
                            ("POST", "/api/settings", {"key": "agency_raison_sociale", "value": AGENCY}),
                            ("POST", "/api/rental-clients", {"rental_type": "moto", "nom": "RASOA", "prenoms": "Hanta",
                                                             "phone": "034 11 222 33"}),
                            ("POST", "/api/rentals", {"client_id": 1, "name": "Rasoa Hanta", "brand": "Honda Retard",
                                                      "daily_rate": RATE, "type": "moto",
                                                      "start_date": start.isoformat(), "contract_days": 60,
                                                      "end_date": (start + datetime.timedelta(days=90)).isoformat()}),
                            ("POST", "/api/rentals/1/payment", {"amount": 5 * RATE, "date": start.isoformat()}))
    check("store seeded by vora-request", all(answer.get("status") == 200 for answer in answers), answers)


def core_row(app, home, today):
    answer = send_requests(app, home.database, ("GET", f"/api/arrears?date={today.isoformat()}", None))[0]
    rows = answer["body"]["rows"]
    return rows[0] if rows else None


def row_cells(driver):
    return [cell.text for cell in driver.find_element(*PANEL).find_element(*ROW).find_elements(By.TAG_NAME, "td")]


def record_promise(driver, promise_day):
    button(driver.find_element(*ROW), "Relance").click()

    def typed(dialog):
        fill(dialog.find_element(By.CSS_SELECTOR, "[data-testid='follow-up-note']"), "Promet de passer")
        fill(dialog.find_element(By.CSS_SELECTOR, "[data-testid='follow-up-promise-date']"), typed_date(driver, promise_day))
        fill(dialog.find_element(By.CSS_SELECTOR, "[data-testid='follow-up-promise-amount']"), str(PROMISED))
        return dialog

    in_dialog(driver, FOLLOW_UP_DIALOG, typed)
    button(shown(driver, FOLLOW_UP_DIALOG), "Enregistrer la relance").click()
    listed = eventually(driver, lambda: "(En cours)" in shown(driver, FOLLOW_UP_DIALOG).text, timeout=10)
    check("the follow-up is listed under the dialog with its promise in progress", listed,
          shown(driver, FOLLOW_UP_DIALOG).text)
    driver.find_element(*FOLLOW_UP_DIALOG).find_element(By.CSS_SELECTOR, "button[aria-label='Fermer']").click()
    closed = eventually(driver, lambda: not present(driver, FOLLOW_UP_DIALOG), timeout=10)
    check("the follow-up dialog closes", closed)


def pay_from_row(driver):
    button(driver.find_element(*ROW), "Versement").click()
    in_dialog(driver, PAYMENT_DIALOG, lambda dialog: fill(field(dialog, "Montant versé"), str(PROMISED)))
    in_dialog(driver, PAYMENT_DIALOG, lambda dialog: button(dialog, "Valider versement")).click()
    return acknowledge_message(driver)


def stored_follow_ups(database):
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        return db.execute("SELECT rental_id, channel, note, promise_amount FROM rental_follow_ups").fetchall()


def run(app, shots):
    require_tools("WebKitWebDriver")
    with XServer() as x, TempHome() as home, AccessibilityBus(home.environment(x.display)) as bus:
        today = datetime.date.today()
        seed(app, home, today)
        expected = core_row(app, home, today)
        check("the core finds the dossier late", expected is not None and expected["days_late"] >= 1, expected)
        driver = start_driver(app, home, x.display, bus.session_environment(home.environment(x.display)))
        started = application_processes(driver)
        try:
            open_sale_mode_of(driver)
            button(driver, "Retards").click()
            shown(driver, ROW)
            cells = row_cells(driver)
            check("the row shows the core's days late", cells[1] == str(expected["days_late"]), (cells, expected))
            screenshot(x.display, shots / "arrears-list.png")

            record_promise(driver, today + datetime.timedelta(days=2))
            check("the follow-up is stored with its promise",
                  stored_follow_ups(home.database) == [(1, "appel", "Promet de passer", float(PROMISED))],
                  stored_follow_ups(home.database))
            message = pay_from_row(driver)
            check("the payment is answered with the core's message", message.startswith("Paiement enregistré."), message)
            kept = eventually(driver, lambda: row_cells(driver)[5].endswith("Tenue"), timeout=10)
            check("the promise shows as kept after the payment", kept, row_cells(driver))
            after = core_row(app, home, today)
            check("the row shows the core's days late after the payment",
                  row_cells(driver)[1] == str(after["days_late"]) and after["promise"]["state"] == "tenue",
                  (row_cells(driver), after))

            button(driver.find_element(*PANEL), "Imprimer la feuille de relance").click()
            title = f"Feuille de relance {today.strftime('%d/%m/%Y')}"
            try:
                find_window(x.display, title=title, timeout=15)
                check("the collection sheet opens in its own window", True)
            except Failure as failure:
                check("the collection sheet opens in its own window", False, failure)
            screenshot(x.display, shots / "arrears-sheet.png")
            end_session(driver)
        finally:
            if driver.service.process.poll() is None:
                driver.quit()
            end_leftovers(started)
        documents = home.root / "documents"
        documents.mkdir()
        with plain_window(app, x.display, home, bus) as desk:
            print_sheet(desk, documents / "feuille-de-relance.pdf", core_row(app, home, today), today, shots)


def print_sheet(desk, pdf_path, row, today, shots):
    """The day's sheet of the sale mode printed to a PDF file; its text holds the agency, the row and the blank column."""
    open_sale_mode(desk)
    desk.press("Retards")
    desk.press("Imprimer la feuille de relance")
    print_to_pdf(desk.screen, pdf_path)
    pdf_first_page_picture(pdf_path, shots / "arrears-sheet-page.png", resolution=60)
    text = " ".join(pdf_text(pdf_path).split())
    for expected in ["Feuille de relance — VENTE LOCATION", AGENCY, f"Au {today.strftime('%d/%m/%Y')}",
                     "1 dossier(s)", "Observations"]:
        check(f"the printed sheet shows « {expected} »", expected in text, text[:800])
    # The table's narrow cells wrap on paper: their words are looked for one by one.
    words = text.split()
    late = f"{int(row['amount_late']):,}".replace(",", ".")
    for cell in ["Rasoa Hanta", "034 11 222 33", "Honda Retard", str(row["days_late"]), late, "Tenue"]:
        check(f"the printed sheet shows the row's « {cell} »", all(word in words for word in cell.split()),
              (row, text[:800]))


def main():
    app, shots = test_arguments()
    try:
        run(app, shots)
    except (Failure, WebDriverException, StopIteration, KeyError, IndexError, TypeError) as failure:
        check("arrears window test ran to its end", False, f"{type(failure).__name__}: {failure}")
        traceback.print_exc(limit=-4)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
