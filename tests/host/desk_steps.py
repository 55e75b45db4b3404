"""The steps of the agency's day taken in the plain window (desk.py): the ones
that go through GTK's own dialogs. Each makes its checks as it goes.
"""

import base64
import sqlite3
import struct
import zlib
from pathlib import Path

from desktop_session import colour_share, picture_spread, screenshot
from gtk_dialogs import choose_file, pdf_first_page_picture, pdf_text, print_to_pdf, save_download_as
from host_checks import check
from x_input import press_keys, type_text

CLIENT_FORM = "RENSEIGNEMENT CLIENT LOCATION"
SETTINGS = "Paramètres location"
PAYMENT_DIALOG = "Versement client"
SUMMARY_HEADING = "RÉSUMÉ DE SITUATION CLIENT LOCATION"
RESTORE_QUESTION = "Cette restauration remplacera les données location. Continuer ?"
RESTORED = "Restauration réussie."
RESTORE_GATE = "Protection restauration"
PIN_FILE = Path(__file__).resolve().parents[2] / "config" / "initial-pin"


PICTURE_COLOUR = (200, 30, 30)
FORM_FIELDS = (("Nom", "nom"), ("Prénoms", "prenoms"), ("N° CIN", "cin"), ("Numéro téléphone", "phone"))


def amount_text(amount):
    return f"{round(amount):,}".replace(",", ".") + " Ar"


def write_picture(path, width=12, height=8):
    """A small PNG picture of one colour, standing for a scanned identity card."""
    rows = b"".join(b"\x00" + bytes(PICTURE_COLOUR) * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
                     + chunk(b"IEND", b""))
    return path


def picture_data_url(path):
    return "data:image/png;base64," + base64.b64encode(path.read_bytes()).decode()


def stored_client(database, nom):
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        return db.execute("SELECT id, rental_type, nom, prenoms, cin, phone, pieces_json FROM rental_clients"
                          " WHERE nom = ?", (nom,)).fetchone()


def stored_payments(database, dossier_id):
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        return db.execute("SELECT amount FROM rental_movements WHERE rental_id = ? AND type = 'versement'"
                          " ORDER BY id", (dossier_id,)).fetchall()


def open_sale_mode(desk):
    """From the home screen, the sale mode's card."""
    desk.screen.click(desk.element("push button", contains="VENTE LOCATION"))


def register_client(desk, client, picture, database, shots):
    """The client typed into the client form, its identity card chosen through GTK's open dialog; answers its id."""
    open_sale_mode(desk)
    desk.press("Ajouter client")
    form = desk.dialog(CLIENT_FORM)
    for caption, field in FORM_FIELDS:
        desk.fill(form, caption, client[field])
    desk.press("Ajouter pièces justificatives", within=form)
    choose_file(desk.screen, picture)
    # The thumbnail has no accessible name (a picture without words): it is looked for on the screen.
    shot = shots / "e2e-client-form.png"
    drawn = desk.eventually(lambda: colour_share(screenshot(desk.screen.display, shot, desk.window),
                                                 PICTURE_COLOUR) > 0.005)
    check("chosen picture drawn in the client form", drawn, f"see {shot}")
    desk.press("Enregistrer client", within=form)
    closed = desk.eventually(lambda: not desk.screen.find_elements("dialog", CLIENT_FORM))
    check("client form closes once the client is saved", closed, "" if closed else desk.screen.drawn_text(form))
    stored = stored_client(database, client["nom"])
    expected = (client["rental_type"], client["nom"], client["prenoms"], client["cin"], client["phone"])
    check("client stored as typed into the form", stored is not None and stored[1:6] == expected, stored)
    check("identity card stored as the chosen file",
          stored is not None and stored[6] == f'["{picture_data_url(picture)}"]', stored and stored[6][:80])
    name = f"{client['nom']} {client['prenoms']}"
    shown = desk.eventually(lambda: name.upper() in desk.screen.drawn_text(desk.screen.application()).upper())
    check("client card shown", shown)
    return stored[0] if stored else None


def dossier_row(desk, brand):
    return desk.element("table row", text_contains=brand)


def print_summary(desk, brand, expected_texts, pdf_path, shots):
    """The dossier's summary printed to a PDF file through GTK's print dialog; its text and first page checked."""
    desk.press("PDF", within=dossier_row(desk, brand))
    print_to_pdf(desk.screen, pdf_path)
    text = " ".join(pdf_text(pdf_path).split())
    for expected in expected_texts:
        check(f"printed summary shows « {expected} »", expected in text, text[:600])
    page = pdf_first_page_picture(pdf_path, shots / "e2e-summary-page.png")
    spread = picture_spread(page)
    check("printed summary's first page is drawn", spread > 0.02, f"picture spread {spread:.3f}")
    desk.bring_forward()


def save_backup(desk, path):
    """The backup saved through the save dialog that the download opens; answers the parsed file."""
    desk.press("Paramètres")
    settings = desk.dialog(SETTINGS)
    desk.press("Sauvegarde", within=settings)
    backup = save_download_as(desk.screen.display, path)
    desk.press("Fermer", within=settings)
    desk.wait_until_closed(SETTINGS)
    return backup


def pay(desk, brand, amount):
    """A payment typed into the payment dialog; answers the message that follows it."""
    desk.press("Versement", within=dossier_row(desk, brand))
    dialog = desk.dialog(PAYMENT_DIALOG)
    desk.fill(dialog, "Montant versé", str(amount))
    desk.press("Valider versement", within=dialog)
    message = desk.answer_message()
    desk.wait_until_closed(PAYMENT_DIALOG)
    return message


def pass_action_gate(desk, title):
    """The action password typed into the gate titled `title` and sent with Enter in the same key queue."""
    gate = desk.dialog(title)
    # The field shows only bullets: what was typed cannot be read back from it.
    desk.screen.click(desk.element("password text", caption="Mot de passe Action", within=gate))
    type_text(desk.screen.display, desk.window, PIN_FILE.read_text().strip())
    press_keys(desk.screen.display, desk.window, "Return")


def restore_backup(desk, path, shots):
    """The backup file restored through the settings dialog's Restauration, GTK's open dialog and the action password."""
    desk.press("Paramètres")
    settings = desk.dialog(SETTINGS)
    desk.press("Restauration", within=settings)
    choose_file(desk.screen, path)
    pass_action_gate(desk, RESTORE_GATE)
    question = desk.answer_message("OK")
    check("restore asks first", question == RESTORE_QUESTION, question)
    screenshot(desk.screen.display, shots / "e2e-restored.png")
    told = desk.answer_message("OK")
    check("restore told done", told == RESTORED, told)


IMPORT_TITLE = "Importer depuis un tableur"


def open_import_screen(desk):
    """"Importer depuis un tableur" opened from the settings; answers the settings and the import dialogs."""
    desk.press("Paramètres")
    settings = desk.dialog(SETTINGS)
    desk.press(IMPORT_TITLE, within=settings)
    return settings, desk.dialog(IMPORT_TITLE)


def import_sheet_file(desk, dialog, path):
    """The sheet chosen through "Choisir un fichier" and GTK's open dialog."""
    desk.press("Choisir un fichier", within=dialog)
    choose_file(desk.screen, path)
