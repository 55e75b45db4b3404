#!/usr/bin/env python3
"""End-to-end test: a day at the agency, through the real window under Xvfb,
in a temporary XDG home.

Two ways of driving the same application, each where it has to be:
- Selenium's WebKitGTK driver (WebKitWebDriver) starts it with its automation
  flag: the window's contract (its own view and origin, the command bridge,
  navigation refused, window.open), a dossier typed into the dossier form and a
  payment into the payment dialog, checked on screen and in the store; then a
  payment and its undo recorded by vora-request on the same store while the
  window is open, each shown after the next reload; a payment typed into the
  window right after vora-request paid on another dossier, which shows it too;
- started as a user starts it, and driven through its accessible tree with real
  clicks and keys, for what a WebDriver session never gets (WebKit keeps the
  print and open-file dialogs from a view under automation): the client typed
  into the client form with its identity card chosen in GTK's open dialog; the
  dossier's summary printed to a PDF file through GTK's print dialog; the backup
  saved through the save dialog of its download; a second payment; the backup
  restored through the settings' Restauration and GTK's open dialog, and the
  data back as it was saved.
Screenshots are taken by the X server.
"""

import datetime
import os
import signal
import sqlite3
import sys
import traceback
from pathlib import Path

from selenium.common.exceptions import StaleElementReferenceException, TimeoutException, WebDriverException
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions as EC
from selenium.webdriver.support.ui import Select, WebDriverWait

sys.path.insert(0, str(Path(__file__).resolve().parent))
from accessible_screen import AccessibilityBus  # noqa: E402
from agency_driver import application_processes, driver_log, start_driver  # noqa: E402
from desk import plain_window  # noqa: E402
from desk_steps import (SUMMARY_HEADING, amount_text, dossier_row, open_sale_mode, pay, print_summary,  # noqa: E402
                        register_client, restore_backup, save_backup, stored_client, stored_payments,
                        write_picture)
from desktop_session import (Failure, TempHome, XServer, command_line, find_window,  # noqa: E402
                             require_tools, screenshot, send_requests, wait_until, window_info)
from host_checks import check, exit_status, test_arguments  # noqa: E402

BRIDGE_CALL = """
const [request, done] = arguments;
window.voraShell.call('native_data_request', { request }).then(
  (answer) => done({ answer }),
  (failure) => done({ failure: typeof failure === 'string' ? failure : 'not a text: ' + String(failure) }));
"""

RAW_CALL = """
const [name, args, done] = arguments;
window.voraShell.call(name, args).then(
  (answer) => done({ answer }),
  (failure) => done({ failure: typeof failure === 'string' ? failure : 'not a text: ' + String(failure) }));
"""

SALE_CARD = (By.XPATH, "//button[.//h2[normalize-space()='VENTE LOCATION']]")
DOSSIER_FORM = (By.CSS_SELECTOR, "[data-testid='dialog-dossierForm']")
PAYMENT_DIALOG = (By.CSS_SELECTOR, "[data-testid='dialog-payment']")
MESSAGE_DIALOG = (By.CSS_SELECTOR, "[data-testid='message-dialog']")

CLIENT = {"rental_type": "moto", "nom": "RAKOTOBE", "prenoms": "Hery Test", "cin": "101202303404",
          "phone": "034 00 000 00"}
CLIENT_NAME = "RAKOTOBE Hery Test"
BRAND = "Honda Wave E2E"
CONTRACT_DAYS = 26
PAYMENT = 14000
OUTSIDE_PAYMENT = 3000  # recorded by vora-request beside the window, then undone
NEIGHBOUR = {"name": "VOISIN Autre", "brand": "Yamaha Voisin", "type": "moto", "contract_days": 20, "notes": ""}  # a second dossier, opened by vora-request and paid in the window
NEIGHBOUR_PAYMENT = 5000
SECOND_PAYMENT = 7000


def waiting(driver, timeout=20):
    """A wait whose condition is asked again when the web view calls an element stale while the page
    redraws under the driver's search (a dialog closing, a list read again)."""
    return WebDriverWait(driver, timeout, poll_frequency=0.1, ignored_exceptions=(StaleElementReferenceException,))


def eventually(driver, condition, timeout=20):
    """Whether the condition comes to hold within `timeout` seconds."""
    try:
        return bool(waiting(driver, timeout).until(lambda _: condition()))
    except TimeoutException:
        return False


def call(driver, method, path, body=None):
    request = {"path": path, "method": method}
    if body is not None:
        request["body"] = body
    outcome = driver.execute_async_script(BRIDGE_CALL, request)
    if "failure" in outcome:
        raise Failure(f"{method} {path} refusé : {outcome['failure']}")
    return outcome["answer"]


def wait_for_home(driver):
    return waiting(driver, 30).until(EC.element_to_be_clickable(SALE_CARD))


def open_sale_mode_of(driver):
    wait_for_home(driver).click()
    waiting(driver).until(EC.presence_of_element_located((By.CSS_SELECTOR, "table")))


def dossier_cell(dossier_id, column):
    return By.CSS_SELECTOR, f"tr[data-dossier-id='{dossier_id}'] td[data-column='{column}']"


def cell_text(driver, dossier_id, column):
    found = driver.find_elements(*dossier_cell(dossier_id, column))
    return found[0].text if found else ""


def bridge_contract(driver):
    kind = driver.execute_script("return typeof (window.voraShell && window.voraShell.call);")
    check("bridge installed before the page's scripts", kind == "function", kind)
    kept = driver.execute_script("const before = window.voraShell; try { window.voraShell = null; } catch (e) {}"
                                 "return window.voraShell === before;")
    check("bridge cannot be replaced by page script", kept is True, kept)
    unknown = driver.execute_async_script(RAW_CALL, "drop_everything", {})
    check("unknown command rejected with its text",
          unknown.get("failure", "").startswith("commande inconnue : drop_everything"), unknown)
    invalid = driver.execute_async_script(RAW_CALL, "native_data_request", {"request": {"method": "GET"}})
    check("request without path rejected with a clear message", "path" in invalid.get("failure", ""), invalid)
    unknown_route = call(driver, "PATCH", "/native/rentals")
    check("error answers come back as responses", unknown_route.get("status") == 404, unknown_route)


def navigation_stays_home(driver):
    driver.execute_script("window.location.href = 'https://example.com/';")
    # The host says so when it turns a navigation down; from then on that navigation cannot happen.
    refusal = "Navigation refusée : https://example.com/"
    refused = eventually(driver, lambda: refusal in driver_log(driver), timeout=10)
    check("navigation to another origin refused by the host", refused, driver_log(driver)[-500:])
    url = driver.current_url
    check("page stays on the application's origin", url.startswith("vora://app/"), url)
    opened = driver.execute_script("return window.open('https://example.com/', '_blank') === null;")
    check("window to another origin refused", opened is True, opened)


def page_facilities(driver, display):
    stored = driver.execute_script("localStorage.setItem('vora_e2e', 'gardé'); return localStorage.getItem('vora_e2e');")
    check("localStorage works on the application's origin", stored == "gardé", stored)
    opened = driver.execute_script("const w = window.open('', '_blank', 'width=1000,height=800');"
                                   "if (!w) return false;"
                                   "w.document.write('<title>Résumé e2e</title><p>Résumé du dossier</p>');"
                                   "w.document.close(); window.voraE2eSummary = w; return true;")
    check("window.open gives a window for the printed summary", opened is True, opened)
    bridge = driver.execute_script("return typeof window.voraE2eSummary.voraShell;") if opened else None
    check("a window the page opens has no command bridge", bridge == "undefined", bridge)
    try:
        summary = find_window(display, title="Résumé e2e", timeout=10)
        info = window_info(display, summary)
        check("summary window is 1000×800", (info.get("Width"), info.get("Height")) == ("1000", "800"), info)
    except Failure as failure:
        check("summary window is shown", False, failure)
    driver.execute_script("window.voraE2eSummary.close();")


# ---- the page's forms, as a person uses them ----

def shown(driver, locator, timeout=20):
    return waiting(driver, timeout).until(EC.visibility_of_element_located(locator))


def button(scope, text):
    """The button whose whole text is `text` ("Versement", not "TOUS LES VERSEMENTS")."""
    return scope.find_element(By.XPATH, f".//button[normalize-space()='{text}']")


def field(scope, caption):
    """The control captioned `caption`: inside its label, or the one the label names by `for`."""
    label = scope.find_element(By.XPATH, f".//label[contains(normalize-space(), '{caption}')]")
    named = label.get_attribute("for")
    if named:
        return scope.find_element(By.ID, named)
    return label.find_element(By.XPATH, ".//*[self::input or self::select]")


def fill(element, text):
    element.clear()
    element.send_keys(text)


def typed_date(driver, day):
    """The date as typed into the web view's date fields: in its locale's order, with separators."""
    return driver.execute_script("const [y, m, d] = arguments;"
                                 "return new Date(y, m - 1, d).toLocaleDateString(undefined,"
                                 " { year: 'numeric', month: '2-digit', day: '2-digit' });",
                                 day.year, day.month, day.day)


def type_date(driver, element, day):
    """Types over the date shown (each typed part replaces its segment, as when a person types it); the value read back."""
    element.send_keys(typed_date(driver, day))
    return element.get_property("value")


def in_dialog(driver, locator, step):
    """What `step` gives for the dialog found by `locator`. The web view may call an element stale
    while the page redraws under the driver's search: the dialog is then found afresh and the
    step run again, so a step must be safe to repeat (fields typed over, not typed into)."""
    outcome = []

    def attempt(_):
        try:
            outcome.append(step(shown(driver, locator)))
            return True
        except StaleElementReferenceException:
            return False

    waiting(driver, 20).until(attempt)
    return outcome[-1]


def present(driver, locator):
    return bool(driver.find_elements(*locator))


def drawn_text(driver, element, timeout=10):
    """The element's text once it is drawn: a dialog fading in reads as empty at first."""
    return waiting(driver, timeout).until(lambda _: element.text)


def message_text(driver):
    return drawn_text(driver, shown(driver, MESSAGE_DIALOG).find_element(By.TAG_NAME, "p"))


def acknowledge_message(driver):
    """The message dialog's text, once it is read and its "OK" pressed."""
    text = message_text(driver)
    button(driver.find_element(*MESSAGE_DIALOG), "OK").click()
    check("message dialog closes on OK", eventually(driver, lambda: not present(driver, MESSAGE_DIALOG), timeout=10))
    return text


def create_dossier_through_form(driver, start, shots, display):
    button(driver, "+ Nouveau Dossier").click()
    form = shown(driver, DOSSIER_FORM)
    heading = drawn_text(driver, form.find_element(By.TAG_NAME, "h2"))
    check("dossier form opens on the sale mode's current tab", heading == "Nouveau dossier — MOTO", heading)
    clients = Select(field(form, "Nom & prénom du client"))
    choices = [option.text for option in clients.options]
    check("client list: no client first, then the tab's client by name",
          choices == ["-- Choisir dans la liste MOTO --", CLIENT_NAME], choices)

    def type_contract(form):
        Select(field(form, "Nom & prénom du client")).select_by_visible_text(CLIENT_NAME)
        fill(field(form, "Marque et modèle"), BRAND)
        return type_date(driver, field(form, "Date de début"), start)

    typed_start = in_dialog(driver, DOSSIER_FORM, type_contract)
    check("date typed into a date field reads back as typed", typed_start == start.isoformat(), typed_start)
    in_dialog(driver, DOSSIER_FORM, lambda form: fill(field(form, "Délai de vie en jours hors dimanche"), str(CONTRACT_DAYS)))
    screenshot(display, shots / "e2e-dossier-form.png")
    in_dialog(driver, DOSSIER_FORM, lambda form: button(form, "Lancer location")).click()
    # A saved dossier closes the form; a refused one leaves it open under a message.
    eventually(driver, lambda: not present(driver, DOSSIER_FORM) or present(driver, MESSAGE_DIALOG))
    check("dossier form closes once the dossier is saved", not present(driver, DOSSIER_FORM),
          message_text(driver) if present(driver, MESSAGE_DIALOG) else "le formulaire reste ouvert")
    row = shown(driver, (By.XPATH, f"//tr[@data-dossier-id][td[@data-column='client'][contains(., '{BRAND}')]]"))
    return int(row.get_attribute("data-dossier-id"))


def pay_through_dialog(driver, dossier_id, amount, shots, display):
    """The message the page shows once the payment is recorded."""
    button(driver.find_element(By.CSS_SELECTOR, f"tr[data-dossier-id='{dossier_id}']"), "Versement").click()
    in_dialog(driver, PAYMENT_DIALOG, lambda dialog: fill(field(dialog, "Montant versé"), str(amount)))
    in_dialog(driver, PAYMENT_DIALOG, lambda dialog: button(dialog, "Valider versement")).click()
    message_text(driver)  # waits for the message
    screenshot(display, shots / "e2e-payment-message.png")
    closed = eventually(driver, lambda: not present(driver, PAYMENT_DIALOG), timeout=10)
    check("payment dialog closes once the payment is recorded", closed)
    return acknowledge_message(driver)


def reload_through_new_dossier(driver):
    """"+ Nouveau Dossier" (the lists are read again, or not, before the form shows), then "Annuler"."""
    button(driver, "+ Nouveau Dossier").click()
    form = shown(driver, DOSSIER_FORM)
    button(form, "Annuler").click()
    closed = eventually(driver, lambda: not present(driver, DOSSIER_FORM), timeout=10)
    check("dossier form closes on Annuler", closed)


def outside_writes_shown(driver, app, home, dossier_id, remaining, today):
    """A payment, then its undo, recorded by vora-request on the store while the window is open: each shows
    on the screen after the next reload, as the store holds it. The store ends as it was."""
    steps = [
        ("a payment by another program", ("POST", f"/api/rentals/{dossier_id}/payment",
                                          {"amount": OUTSIDE_PAYMENT, "date": today.isoformat(), "note": ""}),
         remaining - OUTSIDE_PAYMENT),
        ("that payment undone by another program", ("POST", f"/api/rentals/{dossier_id}/undo-last-change", None),
         remaining),
    ]
    for what, request, expected in steps:
        [answer] = send_requests(app, home.database, request)
        check(f"{what}: taken by the core", answer.get("status") == 200, answer)
        stored = listed_dossier(driver, dossier_id)
        check(f"{what}: the store holds it", stored["remaining_amount"] == expected, stored)
        reload_through_new_dossier(driver)
        on_screen = eventually(driver, lambda: shown_amount(driver, dossier_id, expected), timeout=10)
        check(f"{what}: the screen shows it after the next reload", on_screen,
              f"{cell_text(driver, dossier_id, 'remaining')!r} vs {expected}")


def page_payment_after_outside_write(driver, app, home, dossier_id, remaining, start, shots, display):
    """vora-request pays on the dossier just before the window records a payment on another one: once the
    window's payment is told, without any other reload, every row shows what the store holds (what a fresh
    start of the window would show). The outside payment is then undone, and the store's dossier is as it was."""
    rate = listed_dossier(driver, dossier_id)["daily_rate"]
    [opened] = send_requests(app, home.database,
                             ("POST", "/api/rentals", {**NEIGHBOUR, "daily_rate": rate, "start_date": start.isoformat(),
                                               "end_date": (start + datetime.timedelta(days=23)).isoformat()}))
    check("a second dossier opened by another program", opened.get("status") == 200, opened)
    neighbour = opened["body"]["id"]
    reload_through_new_dossier(driver)
    shown(driver, (By.CSS_SELECTOR, f"tr[data-dossier-id='{neighbour}']"))
    [paid] = send_requests(app, home.database, ("POST", f"/api/rentals/{dossier_id}/payment",
                                                {"amount": OUTSIDE_PAYMENT, "date": datetime.date.today().isoformat(),
                                                 "note": ""}))
    check("a payment by another program on the first dossier: taken by the core", paid.get("status") == 200, paid)
    message = pay_through_dialog(driver, neighbour, NEIGHBOUR_PAYMENT, shots, display)
    check("payment in the window on the second dossier answered", message.startswith("Paiement enregistré."), message)
    for listed_id, what in ((dossier_id, "the other program's payment"), (neighbour, "the window's payment")):
        expected = listed_dossier(driver, listed_id)["remaining_amount"]
        on_screen = eventually(driver, lambda: shown_amount(driver, listed_id, expected), timeout=10)
        check(f"after the window's payment, {what} shows as the store holds it", on_screen,
              f"{cell_text(driver, listed_id, 'remaining')!r} vs {expected}")
    check("the other program's payment is in the store", listed_dossier(driver, dossier_id)["remaining_amount"]
          == remaining - OUTSIDE_PAYMENT, listed_dossier(driver, dossier_id))
    [undone] = send_requests(app, home.database, ("POST", f"/api/rentals/{dossier_id}/undo-last-change", None))
    check("the other program's payment undone", undone.get("status") == 200, undone)
    reload_through_new_dossier(driver)
    back = eventually(driver, lambda: shown_amount(driver, dossier_id, remaining), timeout=10)
    check("the first dossier shows its remaining amount again", back,
          f"{cell_text(driver, dossier_id, 'remaining')!r} vs {remaining}")


def running_applications(pids):
    """Those of the processes that are still the application (one that has ended is gone)."""
    return [pid for pid in pids if "vora-location" in (command_line(pid) or "")]


def shown_amount(driver, dossier_id, amount):
    """Whether the dossier's row shows that remaining amount."""
    return amount_text(amount) in cell_text(driver, dossier_id, "remaining")


def stored_records(database, dossier_id):
    """The dossier's row and its movements (kind, date, amount), read from the store file."""
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        dossier = db.execute("SELECT client_id, name, brand, type, start_date, contract_days"
                             " FROM rentals WHERE id = ?", (dossier_id,)).fetchone()
        movements = db.execute("SELECT type, movement_date, amount"
                               " FROM rental_movements WHERE rental_id = ? ORDER BY id", (dossier_id,)).fetchall()
    return dossier, movements


def listed_dossier(driver, dossier_id):
    listing = call(driver, "GET", "/native/rentals")
    return next(row for row in listing["body"] if row["id"] == dossier_id)


def end_session(driver):
    """Quits the session: the application ends with its window."""
    pids = application_processes(driver)
    driver.quit()
    ended = wait_until(lambda: not running_applications(pids), timeout=15, interval=0.2)
    check("ending the session closes the window and ends the application", ended, running_applications(pids))


def end_leftovers(pids):
    """Ends what the driver started and left behind, each by its own id."""
    for pid in running_applications(pids):
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass


def window_contract_and_first_payment(app, home, display, bus, shots, client_id):
    """The Selenium session: the window's contract, the dossier and its first payment; answers the dossier's
    id and its remaining amount after the payment."""
    driver = start_driver(app, home, display, bus.session_environment(home.environment(display)))
    started = application_processes(driver)
    try:
        wait_for_home(driver)
        check("session drives the application's own page", driver.current_url == "vora://app/index.html",
              driver.current_url)
        check("data folder and database created", home.database.is_file(), home.database)
        screenshot(display, shots / "e2e-home.png")

        bridge_contract(driver)
        navigation_stays_home(driver)
        page_facilities(driver, display)
        today = datetime.date.today()
        # A Monday two weeks back or more: the contract is running today, and a start on a
        # Sunday would count one day less than typed.
        start = today - datetime.timedelta(days=today.weekday() + 14)

        open_sale_mode_of(driver)
        dossier_id = create_dossier_through_form(driver, start, shots, display)
        client_cell = cell_text(driver, dossier_id, "client")
        check("new dossier shown in the sale mode table",
              "RAKOTOBE" in client_cell.upper() and BRAND.upper() in client_cell.upper(), client_cell)
        before = listed_dossier(driver, dossier_id)
        remaining_before = cell_text(driver, dossier_id, "remaining")
        check("remaining amount on screen is the core's figure",
              amount_text(before["remaining_amount"]) in remaining_before,
              f"{remaining_before!r} vs {before['remaining_amount']}")

        message = pay_through_dialog(driver, dossier_id, PAYMENT, shots, display)
        check("payment answered with the core's message", message.startswith("Paiement enregistré."), message)
        after = listed_dossier(driver, dossier_id)
        check("payment lowers the remaining amount by its amount",
              after["remaining_amount"] == before["remaining_amount"] - PAYMENT, (before, after))
        on_screen = eventually(driver, lambda: shown_amount(driver, dossier_id, after["remaining_amount"]))
        check("screen shows the remaining amount after the payment", on_screen,
              f"{cell_text(driver, dossier_id, 'remaining')!r} vs {after['remaining_amount']}")
        screenshot(display, shots / "e2e-sale-mode.png")
        outside_writes_shown(driver, app, home, dossier_id, after["remaining_amount"], today)
        page_payment_after_outside_write(driver, app, home, dossier_id, after["remaining_amount"], start, shots, display)

        dossier, movements = stored_records(home.database, dossier_id)
        check("dossier stored as typed into the form",
              dossier == (client_id, CLIENT_NAME, BRAND, "moto", start.isoformat(), CONTRACT_DAYS), dossier)
        kinds = [kind for kind, _, _ in movements]
        check("movements stored by the core: the creation, then the payment as typed",
              kinds[:1] == ["creation"] and ("versement", today.isoformat(), PAYMENT) in movements, movements)

        end_session(driver)
        return dossier_id, after["remaining_amount"]
    finally:
        if driver.service.process.poll() is None:
            driver.quit()
        end_leftovers(started)


def backup_holds(backup, client, dossier_id):
    """Whether the backup file holds the stored client (identity card included), the dossier and the first
    payment; `client` is the client's stored row (see stored_client)."""
    client_id, _, nom, prenoms, _, _, pieces = client
    saved_client = next((row for row in backup.get("rental_clients", []) if row.get("id") == client_id), {})
    saved_dossier = next((row for row in backup.get("rentals", []) if row.get("id") == dossier_id), {})
    payments = [row.get("amount") for row in backup.get("rental_movements", [])
                if row.get("rental_id") == dossier_id and row.get("type") == "versement"]
    saved_identity = (saved_client.get("nom"), saved_client.get("prenoms"), saved_client.get("pieces_json"))
    return (saved_identity == (nom, prenoms, pieces)
            and saved_dossier.get("brand") == BRAND and saved_dossier.get("client_id") == client_id
            and payments == [PAYMENT])


def afternoon(desk, home, documents, shots, dossier_id, remaining):
    """Summary printed, backup saved, a second payment, the backup restored: the data as it was saved."""
    open_sale_mode(desk)
    print_summary(desk, BRAND, [SUMMARY_HEADING, CLIENT_NAME, BRAND, amount_text(PAYMENT)],
                  documents / "summary.pdf", shots)

    client = stored_client(home.database, CLIENT["nom"])
    backup = save_backup(desk, documents / "backup.json")
    check("backup file holds the client, its identity card, the dossier and its payment",
          backup_holds(backup, client, dossier_id), str(backup)[:600])

    message = pay(desk, BRAND, SECOND_PAYMENT)
    check("second payment answered with the core's message", message.startswith("Paiement enregistré."), message)
    check("store holds both payments before the restore",
          stored_payments(home.database, dossier_id) == [(PAYMENT,), (SECOND_PAYMENT,)],
          stored_payments(home.database, dossier_id))

    restore_backup(desk, documents / "backup.json", shots)
    check("restore takes the store back to the backup: one payment",
          stored_payments(home.database, dossier_id) == [(PAYMENT,)], stored_payments(home.database, dossier_id))
    check("restore keeps the client and its identity card", stored_client(home.database, CLIENT["nom"]) == client,
          stored_client(home.database, CLIENT["nom"]))
    shown = desk.eventually(lambda: amount_text(remaining) in desk.screen.drawn_text(dossier_row(desk, BRAND)))
    check("screen shows the remaining amount of the backup after the restore", shown,
          desk.screen.drawn_text(dossier_row(desk, BRAND)))


def run(app, shots):
    require_tools("WebKitWebDriver")
    with XServer() as x, TempHome() as home, AccessibilityBus(home.environment(x.display)) as bus:
        documents = home.root / "documents"
        documents.mkdir()
        identity_card = write_picture(documents / "cin.png")
        with plain_window(app, x.display, home, bus) as desk:
            client_id = register_client(desk, CLIENT, identity_card, home.database, shots)
        dossier_id, remaining = window_contract_and_first_payment(app, home, x.display, bus, shots, client_id)
        with plain_window(app, x.display, home, bus) as desk:
            afternoon(desk, home, documents, shots, dossier_id, remaining)


def main():
    app, shots = test_arguments()
    try:
        run(app, shots)
    except (Failure, WebDriverException, StopIteration, KeyError) as failure:
        check("end-to-end test ran to its end", False, f"{type(failure).__name__}: {failure}")
        # Where it stopped: the step of this script, not only the driver's message.
        traceback.print_exc(limit=-4)
    names = ["e2e-client-form.png", "e2e-home.png", "e2e-dossier-form.png", "e2e-payment-message.png",
             "e2e-sale-mode.png", "e2e-summary-page.png", "e2e-restored.png"]
    print("screenshots: " + ", ".join(str(shots / name) for name in names))
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
