#!/usr/bin/env python3
"""The fleet register in the real window under Xvfb, in a temporary XDG home: a
person registers a motorbike with its insurance, sees the home screen's line of
papers to renew, opens a sale-rental on the motorbike from the dossier form,
pays its last instalment, and prints the handover attestation to a PDF file
through GTK's print dialog.

Driven as the end-to-end test drives the window: Selenium's WebKitGTK driver for
the forms, then the window started as a user starts it, through its accessible
tree, for the print dialog that a view under automation never gets.
"""

import datetime
import sqlite3
import sys
import traceback
from pathlib import Path

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select

sys.path.insert(0, str(Path(__file__).resolve().parent))
from accessible_screen import AccessibilityBus  # noqa: E402
from agency_driver import application_processes, start_driver  # noqa: E402
from desk import plain_window  # noqa: E402
from desk_steps import open_sale_mode  # noqa: E402
from desktop_session import Failure, TempHome, XServer, require_tools, screenshot, send_requests  # noqa: E402
from end_to_end_test import (acknowledge_message, button, end_leftovers, end_session, eventually, field, fill,  # noqa: E402
                             in_dialog, open_sale_mode_of, present, shown, type_date, wait_for_home)
from gtk_dialogs import pdf_text, print_to_pdf  # noqa: E402
from host_checks import check, exit_status, test_arguments  # noqa: E402

REGISTER = (By.CSS_SELECTOR, "[data-testid='dialog-fleet']")
VEHICLE_FORM = (By.CSS_SELECTOR, "[data-testid='dialog-vehicleForm']")
PAPERS = (By.CSS_SELECTOR, "[data-testid='vehicle-papers']")
DOSSIER_FORM = (By.CSS_SELECTOR, "[data-testid='dialog-dossierForm']")
PAYMENT_DIALOG = (By.CSS_SELECTOR, "[data-testid='dialog-payment']")
ALERT_LINE = (By.CSS_SELECTOR, "[data-testid='paper-alert-line']")
CLOSE_REGISTER = (By.CSS_SELECTOR, "[data-testid='dialog-fleet'] button[aria-label='Fermer']")

CLIENT = {"rental_type": "moto", "nom": "RAKOTO", "prenoms": "Jean", "cin": "101234567890", "cin_date": "2015-03-02",
          "cin_place": "Antsirabe", "address": "Lot II A 45 Antsirabe"}
CLIENT_NAME = "RAKOTO Jean"
LABEL = "Honda CG 125"
PLATE = "1234 TBA"
CHASSIS = "ME4JC1234"
ENGINE = "JC12E-998"
# The sale mode opens on the first rate of its moto tab: two days of it pay the contract off.
RATE = 7000
CONTRACT_DAYS = 2


def stored_vehicle(database):
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        return db.execute("SELECT label, plate, status, ceded_rental_id, ceded_date FROM vehicles").fetchall()


def stored_dossiers(database):
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        return db.execute("SELECT id, vehicle_id, is_completed FROM rentals").fetchall()


def register_motorbike(driver, insurance_end, shots, display):
    button(driver, "Parc").click()
    register = shown(driver, REGISTER)
    button(register, "Ajouter un véhicule").click()

    def type_vehicle(form):
        fill(field(form, "Modèle"), LABEL)
        fill(field(form, "Immatriculation"), PLATE)
        fill(field(form, "Numéro de châssis"), CHASSIS)
        fill(field(form, "Numéro de moteur"), ENGINE)

    in_dialog(driver, VEHICLE_FORM, type_vehicle)
    in_dialog(driver, VEHICLE_FORM, lambda form: button(form, "Ajouter")).click()
    check("the vehicle form closes once the vehicle is recorded", eventually(driver, lambda: not present(driver, VEHICLE_FORM)))
    check("the register lists the motorbike as available",
          eventually(driver, lambda: "Disponible" in shown(driver, (By.CSS_SELECTOR, "tr[data-vehicle-id]")).text))
    shown(driver, (By.XPATH, f"//tr[@data-vehicle-id]//button[normalize-space()='{LABEL}']")).click()
    typed = in_dialog(driver, PAPERS, lambda papers: type_date(driver, field(papers, "Valable jusqu’au"), insurance_end))
    check("the insurance's end date reads back as typed", typed == insurance_end.isoformat(), typed)
    in_dialog(driver, PAPERS, lambda papers: button(papers, "Ajouter le papier")).click()
    check("the insurance is listed on the vehicle",
          eventually(driver, lambda: "Assurance" in shown(driver, PAPERS).find_element(By.TAG_NAME, "li").text))
    screenshot(display, shots / "fleet-register.png")
    shown(driver, CLOSE_REGISTER).click()
    check("the register closes", eventually(driver, lambda: not present(driver, REGISTER)))


def open_sale_on_motorbike(driver, start):
    open_sale_mode_of(driver)
    button(driver, "+ Nouveau Dossier").click()

    def type_contract(form):
        Select(field(form, "Nom & prénom du client")).select_by_visible_text(CLIENT_NAME)
        Select(field(form, "Véhicule du parc")).select_by_visible_text(f"{LABEL} {PLATE}")
        return type_date(driver, field(form, "Date de début"), start)

    in_dialog(driver, DOSSIER_FORM, type_contract)
    brand = in_dialog(driver, DOSSIER_FORM, lambda form: field(form, "Marque et modèle").get_property("value"))
    check("choosing the vehicle names it in the dossier", brand == f"{LABEL} {PLATE}", brand)
    in_dialog(driver, DOSSIER_FORM, lambda form: fill(field(form, "Délai de vie en jours hors dimanche"), str(CONTRACT_DAYS)))
    in_dialog(driver, DOSSIER_FORM, lambda form: button(form, "Lancer location")).click()
    check("the dossier form closes once the dossier is saved", eventually(driver, lambda: not present(driver, DOSSIER_FORM)))
    row = shown(driver, (By.XPATH, f"//tr[@data-dossier-id][contains(., '{PLATE}')]"))
    return int(row.get_attribute("data-dossier-id"))


def pay_off(driver, dossier_id):
    button(driver.find_element(By.CSS_SELECTOR, f"tr[data-dossier-id='{dossier_id}']"), "Versement").click()
    in_dialog(driver, PAYMENT_DIALOG, lambda dialog: fill(field(dialog, "Montant versé"), str(RATE * CONTRACT_DAYS)))
    in_dialog(driver, PAYMENT_DIALOG, lambda dialog: button(dialog, "Valider versement")).click()
    return acknowledge_message(driver)


def forms_session(app, home, display, bus, shots, today):
    """The Selenium session: the motorbike and its insurance, the alert, the dossier on it and its last payment."""
    driver = start_driver(app, home, display, bus.session_environment(home.environment(display)))
    started = application_processes(driver)
    try:
        wait_for_home(driver)
        register_motorbike(driver, today + datetime.timedelta(days=10), shots, display)
        line = eventually(driver, lambda: shown(driver, ALERT_LINE).text == "1 papier de véhicule à renouveler")
        check("the home screen tells of the insurance to renew", line,
              driver.find_element(*ALERT_LINE).text if present(driver, ALERT_LINE) else "aucune ligne")

        dossier_id = open_sale_on_motorbike(driver, today)
        [(vehicle_id,)] = [(row[1],) for row in stored_dossiers(home.database)]
        check("the dossier holds the motorbike", vehicle_id == 1, stored_dossiers(home.database))
        message = pay_off(driver, dossier_id)
        check("the last payment is answered by the core", message.startswith("Paiement enregistré."), message)
        ceded = stored_vehicle(home.database)
        check("the payment closes the dossier and cedes the motorbike to its client",
              ceded == [(LABEL, PLATE, "cede", dossier_id, today.isoformat())] and stored_dossiers(home.database)[0][2] == 1,
              (ceded, stored_dossiers(home.database)))
        button(driver, "Parc").click()
        state = f"Cédé le {today.strftime('%d/%m/%Y')} à {CLIENT_NAME}"
        check("the register shows the handover", eventually(driver, lambda: state in shown(driver, REGISTER).text),
              shown(driver, REGISTER).text[:300])
        end_session(driver)
    finally:
        if driver.service.process.poll() is None:
            driver.quit()
        end_leftovers(started)


def print_attestation(desk, pdf_path):
    open_sale_mode(desk)
    desk.press("Clôturés")
    desk.press("Attestation de cession")
    print_to_pdf(desk.screen, pdf_path)
    text = " ".join(pdf_text(pdf_path).split())
    for expected in ["ATTESTATION DE CESSION", CLIENT_NAME, "CIN : 101234567890 du 02/03/2015 à Antsirabe", PLATE,
                     CHASSIS, ENGINE, "Total versé : 14.000 Ar", "Le client", "Pour l'agence"]:
        check(f"the printed attestation shows « {expected} »", expected in text, text[:600])


def run(app, shots):
    require_tools("WebKitWebDriver")
    with XServer() as x, TempHome() as home, AccessibilityBus(home.environment(x.display)) as bus:
        home.data_folder.mkdir(parents=True)
        [answer] = send_requests(app, home.database, ("POST", "/api/rental-clients", CLIENT))
        if answer.get("status") != 200:
            raise Failure(f"client refusé : {answer}")
        today = datetime.date.today()
        forms_session(app, home, x.display, bus, shots, today)
        documents = home.root / "documents"
        documents.mkdir()
        with plain_window(app, x.display, home, bus) as desk:
            print_attestation(desk, documents / "attestation.pdf")


def main():
    app, shots = test_arguments()
    try:
        run(app, shots)
    except Failure as failure:
        check("the fleet's day ran to its end", False, str(failure))
    except Exception:  # noqa: BLE001 - any other fault is reported as a failed check
        check("the fleet's day ran to its end", False, traceback.format_exc())
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
