"""Seeded batches of the agency's writes, chosen from what a store holds:
client and dossier creations, payments (partial, settling, beyond the
balance, negative, as text), modifications, undos, dossier deletions,
backups, restores of earlier backups (as a document or as its text) and,
now and then, a reset.

Every write here keeps the ledger's rules (ledger_invariants.py); deleting a
single movement, which may break them on purpose, is never sent.
"""

import json

from store_tool import request_line

RESET_PHRASE = "ENTDUXLHS IWLN"
MODES = ("", "APP_MODE=DAILY_SIMPLE", "APP_MODE=ONE_TIME")
PAYMENT_TYPES = ("versement", "paiement_capitaux")

# rentals columns, in the order of the table
RENTAL_ID, DAILY_RATE, CONTRACT_DAYS, NOTES, IS_COMPLETED = 0, 4, 8, 10, 11
# rental_movements columns
MOVEMENT_RENTAL_ID, MOVEMENT_TYPE, MOVEMENT_AMOUNT = 1, 5, 6


class Documents:
    """Backup documents met so far, to restore later: the most recent few, plus a large one."""

    def __init__(self, large=None, keep=6):
        self.large = large
        self.recent = []
        self.keep = keep

    def add(self, document):
        self.recent.append(document)
        del self.recent[:-self.keep]

    def choose(self, rng):
        pool = self.recent + ([self.large] if self.large else [])
        return rng.choice(pool) if pool else None


def remaining_balance(state, dossier):
    """The contract total not yet paid (what a settling payment pays), from the stored rows."""
    paid = sum(m[MOVEMENT_AMOUNT] for m in state["rental_movements"]
               if m[MOVEMENT_RENTAL_ID] == dossier[RENTAL_ID] and m[MOVEMENT_TYPE] in PAYMENT_TYPES)
    return dossier[DAILY_RATE] * dossier[CONTRACT_DAYS] - paid


class WriteLoop:
    def __init__(self, rng, documents):
        self.rng = rng
        self.documents = documents
        self.serial = 0

    def batch(self, state, size):
        """`size` requests as (method, path, body) for a store in `state` (store_tool.snapshot)."""
        return [self.request(state) for _ in range(size)]

    def request(self, state):
        rng = self.rng
        self.serial += 1
        dossiers = state["rentals"]
        kinds = ["client", "dossier", "dossier"]
        if dossiers:
            kinds += ["payment"] * 4 + ["modification"] * 2 + ["undo"] * 2 + ["deletion"]
        kinds += ["backup", "restore"] + (["reset"] if rng.random() < 0.05 else [])
        if len(dossiers) > 150:
            kinds = ["restore", "reset", "payment", "undo"]
        kind = rng.choice(kinds)
        return getattr(self, kind)(state)

    def dossier_id(self, state):
        dossiers = state["rentals"]
        if self.rng.random() < 0.07:
            return (max(d[RENTAL_ID] for d in dossiers) if dossiers else 0) + self.rng.randint(1, 5)  # names no dossier
        return self.rng.choice(dossiers)[RENTAL_ID]

    def client(self, state):
        rng = self.rng
        body = {"nom": f"Rakoto {self.serial}", "prenoms": rng.choice(["Jean", "Hery", "Voahangy"]),
                "rental_type": rng.choice(["moto", "velo", "auto"]), "cin": str(rng.randrange(10 ** 11, 10 ** 12)),
                "phone": "034 12 345 67", "pieces_json": json.dumps([{"name": "cin.png", "data": "A" * rng.randint(0, 6000)}])}
        return "POST", "/api/rental-clients", body

    def dossier(self, state):
        rng = self.rng
        clients = state["rental_clients"]
        body = {"client_id": rng.choice(clients)[0] if clients and rng.random() < 0.8 else None,
                "name": f"Client {self.serial}", "brand": rng.choice(["Honda", "Yamaha", "Piaggio"]),
                "daily_rate": rng.choice([0, 4000, 8000, 12500, "9000"]), "type": rng.choice(["moto", "velo"]),
                "start_date": f"2024-0{rng.randint(1, 3)}-{rng.randint(10, 28)}", "end_date": "2024-04-30",
                "contract_days": rng.choice([0, 1, 10, 30, 90]), "notes": rng.choice(MODES)}
        if rng.random() < 0.15:
            body["initial_remaining_days"] = rng.randint(0, 40)
            body["old_real_start_date"] = rng.choice(["", "2023-11-02"])
        return "POST", "/api/rentals", body

    def payment(self, state):
        rng = self.rng
        dossier_id = self.dossier_id(state)
        known = [d for d in state["rentals"] if d[RENTAL_ID] == dossier_id]
        balance = remaining_balance(state, known[0]) if known else 0
        amount = rng.choice([balance, balance, balance - 1, balance + 5000, 1000, 0, -4000, str(max(balance, 1))])
        body = {"amount": amount, "date": f"2024-03-{rng.randint(1, 20):02d}", "note": rng.choice(["", "espèces"])}
        return "POST", f"/api/rentals/{dossier_id}/payment", body

    def modification(self, state):
        rng = self.rng
        body = {"name": f"Client modifié {self.serial}", "brand": "Honda", "daily_rate": rng.choice([0, 5000, 8000]),
                "type": "moto", "start_date": "2024-02-01", "end_date": "2024-04-01",
                "contract_days": rng.choice([0, 20, 60]), "notes": rng.choice(MODES)}
        if rng.random() < 0.2:
            body["is_completed"] = True
        return "PUT", f"/api/rentals/{self.dossier_id(state)}", body

    def undo(self, state):
        return "POST", f"/api/rentals/{self.dossier_id(state)}/undo-last-change", None

    def deletion(self, state):
        return "DELETE", f"/api/rentals/{self.dossier_id(state)}", None

    def backup(self, state):
        return "GET", "/api/backup/rentals", None

    def restore(self, state):
        document = self.documents.choose(self.rng)
        if document is None:
            return self.backup(state)
        body = json.dumps(document, ensure_ascii=False) if self.rng.random() < 0.3 else document
        return "POST", "/api/restore/rentals", body

    def reset(self, state):
        return "POST", "/api/reset/all", {"confirm": RESET_PHRASE}


def lines_of(batch):
    return [request_line(*request) for request in batch]


def is_backup(request):
    return request[:2] == ("GET", "/api/backup/rentals")
