#!/usr/bin/env python3
"""A deposit in the real window under Xvfb, driven by WebKitWebDriver: a daily rental opened through
the dossier form with a 50.000 Ar cash deposit, its contract opened from the offer that follows the
creation, the day's cash closed with the deposit counted, then the deposit given back in part
(40.000 Ar back, 10.000 Ar kept for a broken mirror, behind the action password gate). The dossier's
figures never move; the deposit is checked in the store.
"""

import datetime
import sqlite3
import sys
from pathlib import Path

from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select

sys.path.insert(0, str(Path(__file__).resolve().parent))
from agency_driver import application_processes, start_driver  # noqa: E402
from desktop_session import Failure, TempHome, XServer, require_tools, screenshot, send_requests  # noqa: E402
from end_to_end_test import (DOSSIER_FORM, MESSAGE_DIALOG, acknowledge_message, button, drawn_text,  # noqa: E402
                             end_leftovers, end_session, eventually, field, fill, in_dialog, listed_dossier, present,
                             shown, waiting)
from host_checks import check, exit_status, test_arguments  # noqa: E402

CLIENT = {"rental_type": "daily_simple", "nom": "RABE", "prenoms": "Caution", "cin": "101234567890",
          "cin_date": "2015-06-01", "cin_place": "Antsirabe"}
CLIENT_NAME = "RABE Caution"
BRAND = "Honda Wave Caution"
DEPOSIT = 50000
GIVEN_BACK = 40000
KEPT = 10000
REASON = "Rétroviseur cassé"
PIN_FILE = Path(__file__).resolve().parents[2] / "config" / "initial-pin"
DEPOSIT_GATE = "Protection retenue de caution"

DAILY_CARD = (By.XPATH, "//button[.//h2[contains(normalize-space(), 'LOCATION JOURNALIERE SIMPLE')]]")
DEPOSIT_DIALOG = (By.CSS_SELECTOR, "[data-testid='deposit-dialog']")
JOURNAL = (By.CSS_SELECTOR, "[data-testid='cash-journal']")
PASSWORD_GATE = (By.CSS_SELECTOR, "[data-testid='dialog-passwordGate']")


def by_test_id(test_id):
    return By.CSS_SELECTOR, f"[data-testid='{test_id}']"


def arrange(app, home):
    home.data_folder.mkdir(parents=True)
    answers = send_requests(app, home.database,
                            ("POST", "/api/settings", {"key": "agency_raison_sociale", "value": "VORA LOCATION"}),
                            ("POST", "/api/settings", {"key": "agency_adresse", "value": "Lot II A 23, Antananarivo"}),
                            ("POST", "/api/rental-clients", CLIENT))
    if any(answer.get("status") != 200 for answer in answers):
        raise Failure(f"mise en place refusée : {answers}")


def stored_deposits(database):
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        return db.execute("SELECT kind, amount, returned_amount, kept_amount, kept_reason, returned_date IS NULL"
                          " FROM rental_deposits ORDER BY id").fetchall()


def open_daily_rental(driver):
    waiting(driver, 30).until(lambda _: driver.find_elements(*DAILY_CARD))[0].click()
    button(driver, "+ Nouveau Dossier").click()
    shown(driver, DOSSIER_FORM)

    def type_rental(form):
        Select(field(form, "Nom & prénom du client")).select_by_visible_text(CLIENT_NAME)
        fill(field(form, "Marque et modèle"), BRAND)
        return True

    in_dialog(driver, DOSSIER_FORM, type_rental)
    in_dialog(driver, DOSSIER_FORM, lambda form: button(form, "Ajouter une caution")).click()
    in_dialog(driver, DOSSIER_FORM, lambda form: fill(field(form, "Montant de la caution"), str(DEPOSIT)))
    in_dialog(driver, DOSSIER_FORM, lambda form: button(form, "Lancer location")).click()
    check("dossier form closes once the rental is opened", eventually(driver, lambda: not present(driver, DOSSIER_FORM)))
    row = shown(driver, (By.XPATH, f"//tr[@data-dossier-id][contains(., '{BRAND}')]"))
    mark = row.find_elements(*by_test_id("deposit-mark"))
    check("the row marks the deposit held", mark and mark[0].text == "50.000 Ar", [m.text for m in mark])
    return int(row.get_attribute("data-dossier-id"))


def contract_from_offer(driver, display, shots):
    main = driver.current_window_handle
    before = set(driver.window_handles)
    shown(driver, by_test_id("contract-offer")).find_element(By.XPATH, ".//button[contains(., 'Imprimer le contrat')]").click()
    opened = eventually(driver, lambda: set(driver.window_handles) - before)
    check("the contract opens in a window of its own", opened, driver.window_handles)
    if not opened:
        return
    driver.switch_to.window((set(driver.window_handles) - before).pop())
    text = " ".join(waiting(driver).until(lambda _: driver.find_element(By.TAG_NAME, "body").text).split())
    screenshot(display, shots / "deposits-contract.png")
    for expected in ("CONTRAT DE LOCATION", "VORA LOCATION", CLIENT_NAME, "101234567890 du 01/06/2015 à Antsirabe",
                     BRAND, "50.000 Ar — Espèces", "sept jours", "Fait à Antananarivo", "Le client", "Pour l’agence"):
        check(f"the contract shows « {expected} »", expected in text, text[:600])
    driver.close()
    driver.switch_to.window(main)


def close_the_day(driver):
    button(driver, "Journal de caisse").click()
    journal = shown(driver, JOURNAL)
    expected = waiting(driver).until(lambda _: journal.find_element(*by_test_id("cash-close-expected")).text)
    check("the day's expected cash counts the cash deposit", expected == "50.000 Ar", expected)
    received = journal.find_element(*by_test_id("cash-close-deposits-received")).text
    check("the close shows the deposit received", received == "50.000 Ar", received)
    fill(field(journal, "Espèces comptées"), str(DEPOSIT))
    button(journal, "Enregistrer la clôture").click()
    balanced = eventually(driver, lambda: [d.text for d in journal.find_elements(*by_test_id("cash-close-difference"))] == ["Écart : 0 Ar"])
    check("the count of the drawer matches", balanced)
    journal.find_element(By.CSS_SELECTOR, "button[aria-label='Fermer']").click()
    check("the journal closes", eventually(driver, lambda: not present(driver, JOURNAL)))


def pass_deposit_gate(driver):
    """The action password typed into the gate the kept part opens, validated, the gate closed."""
    gate = shown(driver, PASSWORD_GATE)
    title = drawn_text(driver, gate.find_element(By.TAG_NAME, "h2"))
    check("keeping a part asks the action password", title == DEPOSIT_GATE, title)
    in_dialog(driver, PASSWORD_GATE, lambda dialog: fill(field(dialog, "Mot de passe Action"), PIN_FILE.read_text().strip()))
    in_dialog(driver, PASSWORD_GATE, lambda dialog: button(dialog, "Valider")).click()
    check("the gate closes once the password is typed", eventually(driver, lambda: not present(driver, PASSWORD_GATE)))


def give_back_in_part(driver, dossier_id):
    row = driver.find_element(By.CSS_SELECTOR, f"tr[data-dossier-id='{dossier_id}']")
    button(row, "Caution").click()
    in_dialog(driver, DEPOSIT_DIALOG, lambda dialog: button(dialog, "Rendre la caution")).click()
    in_dialog(driver, DEPOSIT_DIALOG, lambda dialog: fill(field(dialog, "Montant rendu"), str(GIVEN_BACK)))
    kept = in_dialog(driver, DEPOSIT_DIALOG, lambda dialog: field(dialog, "Montant retenu").get_property("value"))
    check("what is not given back is kept", kept == str(KEPT), kept)
    in_dialog(driver, DEPOSIT_DIALOG, lambda dialog: fill(field(dialog, "Raison de la retenue"), REASON))
    in_dialog(driver, DEPOSIT_DIALOG, lambda dialog: button(dialog, "Valider la restitution")).click()
    pass_deposit_gate(driver)
    state = f"Rendue le {datetime.date.today().strftime('%d/%m/%Y')} : rendu 40.000 Ar · retenu 10.000 Ar ({REASON})"
    given = eventually(driver, lambda: [s.text for s in driver.find_elements(*by_test_id("deposit-state"))] == [state])
    check("the dialog shows the deposit given back in part", given,
          acknowledge_message(driver) if present(driver, MESSAGE_DIALOG) else [s.text for s in driver.find_elements(*by_test_id("deposit-state"))])
    in_dialog(driver, DEPOSIT_DIALOG, lambda dialog: dialog.find_element(By.CSS_SELECTOR, "button[aria-label='Fermer']")).click()


def run(app, shots):
    require_tools("WebKitWebDriver")
    with XServer() as x, TempHome() as home:
        arrange(app, home)
        driver = start_driver(app, home, x.display)
        started = application_processes(driver)
        try:
            dossier_id = open_daily_rental(driver)
            check("the deposit is stored, held", stored_deposits(home.database) == [("especes", DEPOSIT, 0, 0, None, 1)],
                  stored_deposits(home.database))
            figures = {name: value for name, value in listed_dossier(driver, dossier_id).items() if name != "deposit_held"}
            contract_from_offer(driver, x.display, shots)
            close_the_day(driver)
            give_back_in_part(driver, dossier_id)
            check("the deposit is stored given back in part",
                  stored_deposits(home.database) == [("especes", DEPOSIT, GIVEN_BACK, KEPT, REASON, 0)],
                  stored_deposits(home.database))
            after = listed_dossier(driver, dossier_id)
            check("the dossier holds no deposit any more", after["deposit_held"] == 0, after)
            check("the dossier's figures never moved",
                  {name: value for name, value in after.items() if name != "deposit_held"} == figures, (figures, after))
            row = driver.find_element(By.CSS_SELECTOR, f"tr[data-dossier-id='{dossier_id}']")
            check("the row's mark is gone", eventually(driver, lambda: not row.find_elements(*by_test_id("deposit-mark"))))
            screenshot(x.display, shots / "deposits-given-back.png")
            end_session(driver)
        finally:
            if driver.service.process.poll() is None:
                driver.quit()
            end_leftovers(started)


def main():
    app, shots = test_arguments()
    try:
        run(app, shots)
    except (Failure, WebDriverException) as failure:
        check("the deposit test ran to its end", False, f"{type(failure).__name__}: {failure}")
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
