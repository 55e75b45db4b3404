#!/usr/bin/env python3
"""A payment taken with the keyboard alone in the real window under Xvfb, started as a user
starts it: key events only (xdotool), no click. What the window shows is read through its
accessible tree; the payment is checked in the store.

Tab to the sale mode's card, Return; "/" to the search, a client's name, ↓ to its row; "v" opens
the payment with the amount to type, Return records it, Return answers the message; "v" again
and Escape records nothing.
"""

import datetime
import sqlite3
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from accessible_screen import AccessibilityBus  # noqa: E402
from desk import MESSAGE_TITLE, plain_window  # noqa: E402
from desk_steps import PAYMENT_DIALOG  # noqa: E402
from desktop_session import Failure, TempHome, XServer, require_tools, screenshot, send_requests  # noqa: E402
from host_checks import check, exit_status, test_arguments  # noqa: E402
from x_input import press_keys, type_text  # noqa: E402

CLIENT = "CLAVIER"
BRAND = "YAMAHA"
AMOUNT = 12000
# The sale mode opens on the first rate of its moto tab.
RATE = 7000
MOST_TABS = 12


def arrange_dossier(app, home, today):
    """A running sale contract at the rate the mode opens on; answers its id."""
    home.data_folder.mkdir(parents=True)
    start = today - datetime.timedelta(days=14)
    end = today + datetime.timedelta(days=30)
    answers = send_requests(app, home.database,
                            ("POST", "/api/rentals", {"name": CLIENT, "brand": BRAND, "daily_rate": RATE, "type": "moto",
                                                      "start_date": start.isoformat(), "end_date": end.isoformat(),
                                                      "contract_days": 44, "notes": ""}),
                            now=f"{today.isoformat()} 08:00:00")
    if answers[0].get("status") != 200:
        raise Failure(f"dossier refusé : {answers[0]}")
    return answers[0]["body"]["id"]


def payments(database, dossier_id):
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        return db.execute("SELECT amount, movement_date FROM rental_movements WHERE rental_id = ? AND type = 'versement'"
                          " ORDER BY id", (dossier_id,)).fetchall()


def focused(desk, role, **how):
    return desk.screen.find_elements(role, focused=True, **how)


def keys(desk, *names):
    press_keys(desk.screen.display, desk.window, *names)


def tab_to_sale_card(desk):
    """Tab until the sale mode's card holds focus."""
    for _ in range(MOST_TABS):
        if desk.eventually(lambda: focused(desk, "push button", contains="VENTE LOCATION"), timeout=2):
            return True
        keys(desk, "Tab")
    return False


def open_sale_mode(desk):
    desk.element("push button", contains="VENTE LOCATION")
    check("Tab reaches the sale mode's card", tab_to_sale_card(desk))
    keys(desk, "Return")
    check("Return opens the sale mode", desk.eventually(lambda: desk.screen.find_elements("entry", contains="Recherche nom")))


def reach_row(desk):
    # Found while empty: the field is named by its placeholder until something is typed.
    search = desk.element("entry", contains="Recherche nom")
    keys(desk, "slash")
    check("/ puts focus in the dossier search", desk.eventually(lambda: focused(desk, "entry", contains="Recherche nom")))
    type_text(desk.screen.display, desk.window, CLIENT.lower())
    check("the name is typed into the search", desk.eventually(lambda: desk.screen.text(search).upper() == CLIENT))
    keys(desk, "Down")
    check("↓ puts focus on the client's row", desk.eventually(lambda: focused(desk, "table row", text_contains=BRAND)))


def pay_by_keys(desk, home, dossier_id, shots):
    keys(desk, "v")
    dialog = desk.dialog(PAYMENT_DIALOG)
    amount_field = lambda: focused(desk, "spin button", within=dialog) or focused(desk, "entry", caption="Montant versé", within=dialog)
    check("v opens the payment with focus in its amount", desk.eventually(amount_field))
    type_text(desk.screen.display, desk.window, str(AMOUNT))
    # The page takes the keys in turn: Return is pressed once the whole amount shows.
    shown = desk.eventually(lambda: any(desk.screen.text(node) == str(AMOUNT) for node in amount_field()))
    check("the amount is typed into its field", shown, [desk.screen.text(node) for node in amount_field()])
    screenshot(desk.screen.display, shots / "keyboard-payment.png")
    keys(desk, "Return")
    message = desk.waiting().until(lambda _: next(iter(desk.shown_messages()), None))
    check("Return records the payment: the core's message", message.startswith("Paiement enregistré."), message)
    keys(desk, "Return")
    check("Return answers the message", desk.eventually(lambda: not desk.screen.find_elements("dialog", MESSAGE_TITLE)))
    today = datetime.date.today().isoformat()
    check("the payment is stored as typed", payments(home.database, dossier_id) == [(AMOUNT, today)],
          payments(home.database, dossier_id))
    check("focus is back on the row", desk.eventually(lambda: focused(desk, "table row", text_contains=BRAND)))


def escape_records_nothing(desk, home, dossier_id):
    desk.wait_until_closed(PAYMENT_DIALOG)
    keys(desk, "v")
    desk.dialog(PAYMENT_DIALOG)
    keys(desk, "Escape")
    check("Escape closes the payment", desk.eventually(lambda: not desk.screen.find_elements("dialog", PAYMENT_DIALOG)))
    check("nothing more is stored", payments(home.database, dossier_id) == [(AMOUNT, datetime.date.today().isoformat())],
          payments(home.database, dossier_id))


def run(app, shots):
    require_tools("Xvfb", "xdotool")
    with XServer() as x, TempHome() as home, AccessibilityBus(home.environment(x.display)) as bus:
        dossier_id = arrange_dossier(app, home, datetime.date.today())
        with plain_window(app, x.display, home, bus) as desk:
            open_sale_mode(desk)
            reach_row(desk)
            pay_by_keys(desk, home, dossier_id, shots)
            escape_records_nothing(desk, home, dossier_id)


def main():
    app, shots = test_arguments()
    try:
        run(app, shots)
    except Failure as failure:
        check("the keyboard payment ran to its end", False, str(failure))
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
