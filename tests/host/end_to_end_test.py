#!/usr/bin/env python3
"""End-to-end test through the real window: WebKitWebDriver starts the
application with its automation flag under Xvfb, in a temporary XDG home.

The page is driven as a user drives it (clicks on the real screen, text read
back from the real screen); the records are written through the page's own
command bridge (window.voraShell.call) inside the real window, so that every
write goes page → host → core → page. Screenshots are taken by the X server.

Checks: the session gets the application's own view on its own origin; the
bridge answers and refuses as specified; navigation away is refused; a mode
opens; a client, a dossier and a payment made through the bridge appear on the
real screen with the core's figures; ending the session closes the window and
ends the application.
"""

import datetime
import os
import signal
import sqlite3
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from desktop_session import (Failure, TempHome, XServer, command_line, find_window, process_tree,  # noqa: E402
                             require_tools, screenshot, wait_until, window_info)
from host_checks import check, exit_status, test_arguments  # noqa: E402
from webdriver_client import Driver, WebDriverError  # noqa: E402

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

SALE_CARD = "//button[.//h2[normalize-space()='VENTE LOCATION']]"


def amount_text(amount):
    return f"{round(amount):,}".replace(",", ".") + " Ar"


def call(driver, method, path, body=None):
    request = {"path": path, "method": method}
    if body is not None:
        request["body"] = body
    outcome = driver.execute_async(BRIDGE_CALL, request)
    if "failure" in outcome:
        raise Failure(f"{method} {path} refusé : {outcome['failure']}")
    return outcome["answer"]


def wait_for_home(driver):
    return driver.wait_for("xpath", SALE_CARD, timeout=30)


def open_sale_mode(driver):
    driver.click(wait_for_home(driver))
    driver.wait_for("css selector", "table", timeout=20)


def dossier_row(driver, dossier_id):
    return driver.wait_for("css selector", f'tr[data-dossier-id="{dossier_id}"]', timeout=20)


def cell_text(driver, dossier_id, column):
    found = driver.find_all("css selector", f'tr[data-dossier-id="{dossier_id}"] td[data-column="{column}"]')
    return driver.text(found[0]) if found else ""


def bridge_contract(driver):
    kind = driver.execute("return typeof (window.voraShell && window.voraShell.call);")
    check("bridge installed before the page's scripts", kind == "function", kind)
    kept = driver.execute("const before = window.voraShell; try { window.voraShell = null; } catch (e) {}"
                          "return window.voraShell === before;")
    check("bridge cannot be replaced by page script", kept is True, kept)
    unknown = driver.execute_async(RAW_CALL, "drop_everything", {})
    check("unknown command rejected with its text",
          unknown.get("failure", "").startswith("commande inconnue : drop_everything"), unknown)
    invalid = driver.execute_async(RAW_CALL, "native_data_request", {"request": {"method": "GET"}})
    check("request without path rejected with a clear message", "path" in invalid.get("failure", ""), invalid)
    unknown_route = call(driver, "PATCH", "/native/rentals")
    check("error answers come back as responses", unknown_route.get("status") == 404, unknown_route)


def navigation_stays_home(driver):
    driver.execute("window.location.href = 'https://example.com/'; return null;")
    # The host says so when it turns a navigation down; from then on that navigation cannot happen.
    refusal = "Navigation refusée : https://example.com/"
    refused = wait_until(lambda: refusal in driver.log_text(), timeout=10)
    check("navigation to another origin refused by the host", refused, driver.log_text()[-500:])
    url = driver.url()
    check("page stays on the application's origin", url.startswith("vora://app/"), url)
    opened = driver.execute("return window.open('https://example.com/', '_blank') === null;")
    check("window to another origin refused", opened is True, opened)


def page_facilities(driver, display):
    stored = driver.execute("localStorage.setItem('vora_e2e', 'gardé'); return localStorage.getItem('vora_e2e');")
    check("localStorage works on the application's origin", stored == "gardé", stored)
    opened = driver.execute("const w = window.open('', '_blank', 'width=1000,height=800');"
                            "if (!w) return false;"
                            "w.document.write('<title>Résumé e2e</title><p>Résumé du dossier</p>');"
                            "w.document.close(); window.voraE2eSummary = w; return true;")
    check("window.open gives a window for the printed summary", opened is True, opened)
    try:
        summary = find_window(display, title="Résumé e2e", timeout=10)
        info = window_info(display, summary)
        check("summary window is 1000×800", (info.get("Width"), info.get("Height")) == ("1000", "800"), info)
    except Failure as failure:
        check("summary window is shown", False, failure)
    driver.execute("window.voraE2eSummary.close(); return null;")


def write_records(driver, today):
    client = call(driver, "POST", "/native/rental-clients",
                  {"rental_type": "moto", "nom": "RAKOTOBE", "prenoms": "Hery Test", "cin": "101 202 303 404",
                   "phone": "034 00 000 00"})
    check("client created through the bridge", client.get("status") == 200 and "id" in client.get("body", {}), client)
    start = today - datetime.timedelta(days=14)
    end = today + datetime.timedelta(days=16)
    dossier = call(driver, "POST", "/native/rentals",
                   {"client_id": client["body"]["id"], "name": "RAKOTOBE Hery Test", "brand": "Honda Wave E2E",
                    "daily_rate": 7000, "type": "moto", "start_date": start.isoformat(),
                    "end_date": end.isoformat(), "contract_days": 26, "notes": ""})
    check("dossier created through the bridge", dossier.get("status") == 200 and "id" in dossier.get("body", {}),
          dossier)
    return dossier["body"]["id"]


def running_applications(pids):
    """Those of the processes that are still the application (one that has ended is gone)."""
    return [pid for pid in pids if "vora-location" in (command_line(pid) or "")]


def listed_dossier(driver, dossier_id):
    listing = call(driver, "GET", "/native/rentals")
    return next(row for row in listing["body"] if row["id"] == dossier_id)


def run(app, shots):
    require_tools("WebKitWebDriver")
    with XServer() as x, TempHome() as home:
        environment = home.environment(x.display)
        driver = Driver(environment, home.root / "webdriver.log")
        try:
            driver.start_session(app, ["--automation"])
            wait_for_home(driver)
            check("session drives the application's own page", driver.url() == "vora://app/index.html", driver.url())
            check("data folder and database created", home.database.is_file(), home.database)
            screenshot(x.display, shots / "e2e-home.png")

            bridge_contract(driver)
            navigation_stays_home(driver)
            page_facilities(driver, x.display)
            today = datetime.date.today()
            dossier_id = write_records(driver, today)

            driver.refresh()  # the page reads the lists again when it loads
            open_sale_mode(driver)
            dossier_row(driver, dossier_id)
            client_cell = cell_text(driver, dossier_id, "client")
            check("new dossier shown in the sale mode table",
                  "RAKOTOBE" in client_cell.upper() and "HONDA WAVE E2E" in client_cell.upper(), client_cell)
            before = listed_dossier(driver, dossier_id)
            remaining_before = cell_text(driver, dossier_id, "remaining")
            check("remaining amount on screen is the core's figure",
                  amount_text(before["remaining_amount"]) in remaining_before,
                  f"{remaining_before!r} vs {before['remaining_amount']}")

            payment = call(driver, "POST", f"/native/rentals/{dossier_id}/payment",
                           {"amount": 14000, "date": today.isoformat(), "note": "versement e2e"})
            check("payment recorded through the bridge", payment.get("status") == 200, payment)
            after = listed_dossier(driver, dossier_id)
            check("payment lowers the remaining amount by its amount",
                  after["remaining_amount"] == before["remaining_amount"] - 14000, (before, after))

            driver.refresh()
            open_sale_mode(driver)
            dossier_row(driver, dossier_id)
            remaining_after = cell_text(driver, dossier_id, "remaining")
            check("screen shows the remaining amount after the payment",
                  amount_text(after["remaining_amount"]) in remaining_after,
                  f"{remaining_after!r} vs {after['remaining_amount']}")
            screenshot(x.display, shots / "e2e-sale-mode.png")

            with sqlite3.connect(f"file:{home.database}?mode=ro", uri=True) as db:
                kinds = [row[0] for row in db.execute(
                    "SELECT type FROM rental_movements WHERE rental_id = ? ORDER BY id", (dossier_id,))]
            check("movements stored by the core", kinds[:1] == ["creation"] and "versement" in kinds, kinds)

            application_pids = [pid for pid in process_tree(driver.process.pid) if pid != driver.process.pid]
            driver.end_session()
            ended = wait_until(lambda: not running_applications(application_pids), timeout=15, interval=0.2)
            check("ending the session closes the window and ends the application", ended,
                  running_applications(application_pids))
        finally:
            driver.stop()
            try:
                os.killpg(driver.process.pid, signal.SIGTERM)  # anything the driver started and left behind
            except ProcessLookupError:
                pass


def main():
    app, shots = test_arguments()
    try:
        run(app, shots)
    except (Failure, WebDriverError, StopIteration, KeyError) as failure:
        check("end-to-end test ran to its end", False, f"{type(failure).__name__}: {failure}")
    print(f"screenshots: {shots / 'e2e-home.png'}, {shots / 'e2e-sale-mode.png'}")
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
