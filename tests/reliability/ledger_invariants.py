"""What must hold in a store after any interruption: SQLite's own check of the
file, and the rules that tie the ledger's rows together.

Every rule holds for a store that only the ledger's routes have written
(creations, payments, modifications, undos, dossier deletions, restores of
their backups, resets); a deleted movement is the one write that may break
them on purpose, so the write loops send none.
"""

import sqlite3

from store_tool import integrity

DAILY_MODE = "APP_MODE=DAILY_SIMPLE"

# Each rule names the rows that break it.
RULES = {
    "dossier without its creation movement": """
        SELECT r.id FROM rentals r
        WHERE NOT EXISTS (SELECT 1 FROM rental_movements m WHERE m.rental_id = r.id AND m.type = 'creation')""",
    # A closure movement is written right after the payment that closed the dossier, in the same write.
    "closure movement without the closing payment right before it": """
        SELECT c.id FROM rental_movements c
        WHERE c.type = 'cloture' AND NOT EXISTS (
          SELECT 1 FROM rental_movements p
          WHERE p.id = c.id - 1 AND p.rental_id IS c.rental_id AND p.type = 'versement'
            AND p.remaining_amount <= 0 AND p.movement_date IS c.movement_date)""",
    # A payment decides is_completed afresh: closed exactly when nothing remains and the dossier is not
    # daily. Only an undo of a later payment reopens it after that, and a later modification (or its
    # undo) becomes the last change itself.
    "completed dossier whose last change is a payment that did not close it": f"""
        SELECT r.id FROM rentals r
        JOIN rental_movements m ON m.id = (
          SELECT max(id) FROM rental_movements
          WHERE rental_id = r.id AND type IN ('versement', 'paiement_capitaux', 'modification'))
        WHERE r.is_completed = 1 AND m.type IN ('versement', 'paiement_capitaux')
          AND (m.remaining_amount > 0 OR instr(COALESCE(r.notes, ''), '{DAILY_MODE}') > 0)""",
}


def ledger_faults(database):
    """The broken rules of a store, as readable lines; empty for a sound store."""
    checked = integrity(database)
    if checked != "ok":
        return [f"PRAGMA integrity_check: {checked}"]
    faults = []
    with sqlite3.connect(database, timeout=10) as db:
        for rule, query in RULES.items():
            rows = [row[0] for row in db.execute(query)]
            if rows:
                faults.append(f"{rule}: {rows[:10]}")
    return faults
