"""Large, realistic stores for the desktop benchmarks, built as backup documents.

A store is an agency's history over one or five years: dossiers of the three
modes (sale contracts on motorbikes and bicycles, daily rentals, one-time
rentals), each with its creation movement, its payments spread over the
contract's active days (some of them dated today), the modifications that left
a saved copy of the dossier in their note, and the closure of the contracts
paid off. Everything is drawn from a fixed seed and from today's date, so two
builds on the same day give the same document, byte for byte.

The document is written once per day into the cache folder; restoring it goes
through vora-request, that is through the application's own restore route.

The client register stores: 500 clients (one sale or daily dossier each),
drawn alike with or without two identity photographs per client (recto and
verso of the CIN) at the size the page keeps when a photograph is attached
(longest side 1600 pixels, JPEG, about 300 KB each). The benchmark never draws
them: each photograph is a data URL of that many bytes of a fixed random
pattern (a different one per client and side), which weighs on the store, the
copies and every read exactly as a photograph of that size does.
"""

import base64
import datetime
import json
import math
import random
import subprocess
from dataclasses import dataclass, field
from pathlib import Path

# Bumped whenever the generation changes, so that cached documents are rebuilt.
GENERATION = 4
CACHE = Path("/tmp/vora-bench-cache")
SEED = 20241216


@dataclass(frozen=True)
class StoreShape:
    name: str
    dossiers: int
    movements: int
    years: int
    # The share of dossiers opened for a client who already has one (0: one client per dossier).
    returning: float = 0.1
    # Identity photographs per client and the bytes of each (as a JPEG file, before Base64).
    photos: int = 0
    photo_bytes: int = 0
    # The store whose draws this one repeats (its own name when empty): two stores that differ
    # only by their photographs hold the same clients, dossiers and movements.
    draws: str = ""


STORES = {
    # Next to no data (one open sale dossier at the sale screen's first rate, a few
    # payments): the start the large stores are set against.
    "nearly_empty": StoreShape("nearly_empty", dossiers=1, movements=4, years=0),
    "one_year": StoreShape("one_year", dossiers=300, movements=73_000, years=1),
    "five_years": StoreShape("five_years", dossiers=1_500, movements=365_000, years=5),
    # The client register of an agency with 500 clients, without and with their CIN photographs.
    "clients_500": StoreShape("clients_500", dossiers=500, movements=20_000, years=1, returning=0.0),
    "clients_500_photos": StoreShape("clients_500_photos", dossiers=500, movements=20_000, years=1, returning=0.0,
                                     photos=2, photo_bytes=300_000, draws="clients_500"),
}

SURNAMES = ["RAKOTO", "RAKOTOBE", "RAKOTOMALALA", "RASOANAIVO", "RANDRIAMAMPIONONA", "RAZAFINDRAKOTO",
            "ANDRIANARISOA", "RAHARIMANANA", "RABEARIVELO", "RAVELOJAONA", "RANDRIANASOLO", "RAZAFIMAHATRATRA",
            "RAMAROSON", "RAJAONARISON", "ANDRIAMIHAJA", "RASOLOFONIRINA", "RATSIMBAZAFY", "RAKOTONIRINA",
            "RANAIVOSON", "RAFANOMEZANTSOA", "RAJAOFERA", "RAMANANTSOA", "RABENANDRASANA", "RAZANAKOTO"]
GIVEN_NAMES = ["Hery", "Fara", "Tiana", "Njaka", "Mialy", "Haja", "Voahangy", "Rivo", "Lalao", "Fanja", "Toky",
               "Andry", "Nirina", "Soa", "Mamy", "Zo", "Tahina", "Hanitra", "Faly", "Onja", "Sitraka", "Fetra",
               "Miora", "Rindra", "Tsiry", "Volana", "Hasina", "Ando", "Noro", "Lova"]
PLACES = ["Antananarivo", "Antsirabe", "Fianarantsoa", "Toamasina", "Mahajanga", "Ambatolampy", "Moramanga",
          "Ambositra", "Manjakandriana", "Arivonimamo"]
MOTO_BRANDS = ["HONDA WAVE 110", "YAMAHA CRYPTON", "TVS STAR HLX", "BAJAJ BOXER 150", "HAOJUE DK 125",
               "SUZUKI AX 100", "KYMCO AGILITY 125", "HONDA ACE 125"]
BIKE_BRANDS = ["VTT ROCKRIDER 340", "VELO DE VILLE ELOPS", "VTT SCOTT ASPECT", "VELO CARGO PEUGEOT"]
ONE_TIME_VEHICLES = {
    "one_time_voiture": (["TOYOTA COROLLA", "PEUGEOT 405", "RENAULT 4L", "HYUNDAI ACCENT"], (60_000, 150_000)),
    "one_time_moto": (MOTO_BRANDS, (15_000, 30_000)),
    "one_time_tuctuc": (["BAJAJ RE TUCTUC", "PIAGGIO APE"], (30_000, 50_000)),
    "one_time_bicyclette": (BIKE_BRANDS, (3_000, 6_000)),
    "one_time_autres": (["GROUPE ELECTROGENE", "REMORQUE", "PIROGUE"], (10_000, 40_000)),
}
MOTO_RATES = [7000, 8000, 10000, 12000, 13000]
BIKE_RATE = 4000
DAILY_RATES = [10000, 12000, 15000, 20000, 25000]
BREAKDOWN_CLAUSES = ["PANNE=A_LA_CHARGE_DU_CLIENT;MIN=5000;MAX=TOUS",
                     "PANNE=A_LA_CHARGE_DU_PROPRIETAIRE;MIN=TOUS;MAX=TOUS",
                     "PANNE=A_REMBOURSER_AUX_VERSEMENTS;TOTAL=150000;JOUR=2000;TARIF_LOCATION=13000"]
SETTINGS = {
    "agency_adresse": "Lot IVG 12 Behoririka, Antananarivo",
    "agency_email": "contact@agence-vora.mg",
    "agency_nif": "4001234567",
    "agency_nom": "RAKOTOARISOA",
    "agency_prenoms": "Jean Aimé",
    "agency_raison_sociale": "VORA LOCATION SARL",
    "agency_stat": "49101 11 2019 0 01234",
    "agency_telephone": "034 11 222 33",
    "rental_bike_rates": "4000",
    "rental_custom_tabs": "[]",
    "rental_moto_rates": "7000,8000,10000,12000,13000,32000",
}


def working_days_after(start, count):
    """The day that ends `count` working days (Sundays left out) counted from `start`."""
    day, left = start, count
    while left > 0:
        day += datetime.timedelta(days=1)
        if day.weekday() != 6:
            left -= 1
    return day


def working_days(first, last):
    """The days d with first <= d <= last that are not Sundays."""
    days, day = [], first
    while day <= last:
        if day.weekday() != 6:
            days.append(day)
        day += datetime.timedelta(days=1)
    return days or [first]


def clock(rng, day):
    return f"{day.isoformat()} {rng.randint(7, 18):02d}:{rng.randint(0, 59):02d}:{rng.randint(0, 59):02d}"


@dataclass
class Plan:
    """One dossier while it is being drawn: its record and its movements without ids."""
    kind: str  # sale, daily, onetime
    record: dict
    first_day: datetime.date
    last_day: datetime.date  # last active day (payments stop there)
    closed: bool
    fixed_movements: int = 1
    payments: int = 0
    movements: list = field(default_factory=list)


def draw_client(rng, client_id, rental_type, today):
    nom = rng.choice(SURNAMES)
    prenoms = " ".join(rng.sample(GIVEN_NAMES, rng.choice([1, 2, 2, 3])))
    born = today - datetime.timedelta(days=rng.randint(19 * 365, 60 * 365))
    card = born + datetime.timedelta(days=18 * 365 + rng.randint(0, 2000))
    place = rng.choice(PLACES)
    return {
        "address": f"Lot {rng.choice('IVX')}{rng.randint(1, 99)} {rng.choice('ABCDEFGH')} {rng.choice(PLACES)}",
        "birth_date": born.isoformat(), "birth_place": place,
        "cin": " ".join(f"{rng.randint(100, 999)}" for _ in range(4)),
        "cin_date": card.isoformat(), "cin_place": place,
        "created_at": None, "duplicata_date": "", "duplicata_place": "",
        "id": client_id, "nom": nom,
        "phone": f"03{rng.choice('2348')} {rng.randint(10, 99)} {rng.randint(100, 999)} {rng.randint(10, 99)}",
        "pieces_json": "[]", "prenoms": prenoms, "rental_type": rental_type,
    }


def draw_dossier(rng, dossier_id, client, today, span_days):
    start = today - datetime.timedelta(days=rng.randint(2, span_days))
    roll = rng.random()
    record = {"brand": "", "client_id": client["id"], "contract_days": 0, "created_at": clock(rng, start),
              "daily_rate": 0, "end_date": "", "id": dossier_id, "is_completed": 0,
              "name": f"{client['nom']} {client['prenoms']}", "notes": "", "paid_days": 0,
              "start_date": start.isoformat(), "type": ""}
    if roll < 0.75:  # sale contract, motorbike or bicycle
        bike = roll >= 0.62
        record.update(type="bicyclette" if bike else "moto", daily_rate=BIKE_RATE if bike else rng.choice(MOTO_RATES),
                      brand=rng.choice(BIKE_BRANDS if bike else MOTO_BRANDS))
        if rng.random() < 0.08:
            record["notes"] = f"ANCIEN_CONTRAT_CAHIER|DEPART={start.isoformat()}"
        elif rng.random() < 0.2:
            record["notes"] = "NOTE=" + rng.choice(["client fidèle", "casque fourni", "garant : son frère",
                                                    "paie le samedi"])
        last = start + datetime.timedelta(days=rng.randint(150, 560))
        return Plan("sale", record, start, min(last, today), closed=last < today)
    if roll < 0.88:  # daily rental, no end date
        record.update(type="daily_simple", daily_rate=rng.choice(DAILY_RATES), brand=rng.choice(MOTO_BRANDS),
                      notes="APP_MODE=DAILY_SIMPLE|" + rng.choice(BREAKDOWN_CLAUSES))
        last = start + datetime.timedelta(days=rng.randint(60, 700))
        return Plan("daily", record, start, min(last, today), closed=last < today)
    tab = rng.choice(list(ONE_TIME_VEHICLES))  # one-time rental, paid once at the end
    brands, (low, high) = ONE_TIME_VEHICLES[tab]
    days = rng.randint(2, 30)
    end = start + datetime.timedelta(days=days)
    record.update(type=tab, daily_rate=rng.randrange(low, high + 1, 1000 if low >= 10_000 else 500),
                  brand=rng.choice(brands), contract_days=days, end_date=end.isoformat(), notes="APP_MODE=ONE_TIME")
    return Plan("onetime", record, start, min(end, today), closed=end <= today)


def draw_open_sale_plan(rng, dossier_id, client, today):
    """An open motorbike sale contract at the first moto rate, started three weeks ago: shown at once."""
    start = today - datetime.timedelta(days=21)
    record = {"brand": MOTO_BRANDS[0], "client_id": client["id"], "contract_days": 0,
              "created_at": clock(rng, start), "daily_rate": MOTO_RATES[0], "end_date": "", "id": dossier_id,
              "is_completed": 0, "name": f"{client['nom']} {client['prenoms']}", "notes": "", "paid_days": 0,
              "start_date": start.isoformat(), "type": "moto"}
    return Plan("sale", record, start, today, closed=False)


def movement(rng, plan, day, kind, amount, remaining_days, remaining_amount, note, days_count=0):
    record = plan.record
    return {"amount": float(amount), "client_name": record["name"], "created_at": clock(rng, day),
            "days_count": days_count, "id": None, "movement_date": day.isoformat(), "note": note,
            "remaining_amount": float(remaining_amount), "rental_id": record["id"], "rental_type": record["type"],
            "remaining_days": remaining_days, "type": kind}


def count_fixed_movements(rng, plan):
    """Creation, modifications, and for a paid-off contract its closure line."""
    plan.modifications = rng.choice([0, 0, 0, 0, 1, 1, 2]) if plan.kind != "onetime" else 0
    plan.closing_with_cloture = plan.kind == "sale" and plan.closed and rng.random() < 0.5
    plan.fixed_movements = 1 + plan.modifications + (1 if plan.closing_with_cloture else 0)
    if plan.kind == "onetime":
        plan.fixed_movements += 1 if plan.closed or rng.random() < 0.5 else 0


def share_payments(plans, total):
    """Splits the payment lines of the sale and daily dossiers by their active days (largest remainder)."""
    paying = [plan for plan in plans if plan.kind != "onetime"]
    left = total - sum(plan.fixed_movements for plan in plans)
    weights = [len(working_days(plan.first_day, plan.last_day)) for plan in paying]
    whole = sum(weights)
    shares = [left * weight / whole for weight in weights]
    counts = [math.floor(share) for share in shares]
    order = sorted(range(len(paying)), key=lambda index: shares[index] - counts[index], reverse=True)
    for index in order[:left - sum(counts)]:
        counts[index] += 1
    for plan, count in zip(paying, counts):
        plan.payments = count


def payment_days(rng, plan, count, today):
    """`count` dates over the active days, in order; an open dossier is often paid today as well."""
    days = working_days(plan.first_day, plan.last_day)
    if count <= len(days):
        chosen = sorted(rng.sample(days, count))
    else:  # more payments than days: some days hold two
        chosen = sorted(days[index * len(days) // count] for index in range(count))
    if chosen and not plan.closed and plan.last_day == today and rng.random() < 0.35:
        chosen[-1] = today
    return chosen


def backup_note(record):
    return "BACKUP_JSON:" + json.dumps(record, sort_keys=True, separators=(",", ":"), ensure_ascii=False)


def write_paying_movements(rng, plan, today):
    """Payments (and modifications, closure) of a sale or daily dossier; sets its contract and flags."""
    record, rate = plan.record, plan.record["daily_rate"]
    days = payment_days(rng, plan, plan.payments, today)
    amounts = [rate * rng.choices([1, 2, 0.5, 3], weights=[70, 15, 10, 5])[0] for _ in days]
    sale = plan.kind == "sale"
    if sale:
        paid_before_last = sum(amounts[:-1]) if plan.closed else sum(amounts)
        extra = rng.randint(1, 25) if plan.closed else rng.randint(20, 300)
        record["contract_days"] = math.ceil(paid_before_last / rate) + extra
        if plan.closed and amounts:
            amounts[-1] = record["contract_days"] * rate - paid_before_last
        record["end_date"] = working_days_after(plan.first_day, record["contract_days"]).isoformat()
    contract = record["contract_days"] * rate
    creation_note = "Création du dossier location"
    if record["notes"].startswith("ANCIEN_CONTRAT_CAHIER"):
        creation_note = (f"Reprise ancien contrat depuis cahier : reste actuel {record['contract_days']} jour(s), "
                         f"vraie date de départ {record['start_date']}. Les dates début/fin du haut restent historiques.")
    plan.movements.append(movement(rng, plan, plan.first_day, "creation", 0, record["contract_days"] if sale else 0,
                                   contract if sale else 0, creation_note))
    modification_at = set(rng.sample(range(len(days)), min(plan.modifications, len(days))))
    paid = 0
    for index, (day, amount) in enumerate(zip(days, amounts)):
        if index in modification_at:
            saved = dict(record, paid_days=int(paid // rate), is_completed=0)
            remaining = max(contract - paid, 0) if sale else 0
            plan.movements.append(movement(rng, plan, day, "modification", 0, math.ceil(remaining / rate),
                                           remaining, backup_note(saved)))
        paid += amount
        remaining = max(contract - paid, 0) if sale else 0
        settling = sale and plan.closed and index == len(days) - 1 and not plan.closing_with_cloture
        note = "Payement des capitaux (dossier cloturé)" if settling else rng.choice(["", "", "", "versement",
                                                                                   "payé par mobile money"])
        plan.movements.append(movement(rng, plan, day, "paiement_capitaux" if settling else "versement", amount,
                                       math.ceil(remaining / rate), remaining, note, days_count=int(amount // rate)))
    if plan.closing_with_cloture:
        last = days[-1] if days else plan.last_day
        plan.movements.append(movement(rng, plan, last, "cloture", 0, 0, 0,
                                       f"Dossier clôturé automatiquement le {last.isoformat()}"))
    record["paid_days"] = int(paid // rate)
    record["is_completed"] = 1 if plan.closed else 0


def write_one_time_movements(rng, plan):
    record, rate = plan.record, plan.record["daily_rate"]
    contract = record["contract_days"] * rate
    plan.movements.append(movement(rng, plan, plan.first_day, "creation", 0, record["contract_days"], contract,
                                   "Création du dossier location"))
    if plan.fixed_movements == 1:
        return
    if plan.closed:
        plan.movements.append(movement(rng, plan, plan.last_day, "paiement_capitaux", contract, 0, 0,
                                       "Payement des capitaux (dossier cloturé)", days_count=record["contract_days"]))
        record.update(paid_days=record["contract_days"], is_completed=1)
    else:
        advance = rate * rng.randint(1, max(1, record["contract_days"] // 2))
        plan.movements.append(movement(rng, plan, plan.first_day, "versement", advance,
                                       math.ceil((contract - advance) / rate), contract - advance, "avance",
                                       days_count=advance // rate))
        record["paid_days"] = advance // rate


def photo_of(client_id, side, size):
    """A data URL of `size` bytes standing for one JPEG photograph (see the head of this file)."""
    pattern = random.Random(f"{SEED}-photo-{client_id}-{side}").randbytes(4096)
    body = (b"\xff\xd8\xff\xe0" + pattern * (size // len(pattern) + 1))[:size]
    return "data:image/jpeg;base64," + base64.b64encode(body).decode("ascii")


def attach_photos(clients, shape):
    for client in clients:
        pieces = [photo_of(client["id"], side, shape.photo_bytes) for side in range(shape.photos)]
        client["pieces_json"] = json.dumps(pieces)


def build_document(shape, today):
    rng = random.Random(f"{SEED}-{shape.draws or shape.name}")
    span_days = shape.years * 365
    clients, plans = [], []
    for dossier_id in range(1, shape.dossiers + 1):
        if clients and rng.random() < shape.returning:  # a client coming back for another contract
            client = rng.choice(clients)
        else:
            client = draw_client(rng, len(clients) + 1, "", today)
            clients.append(client)
        plan = draw_open_sale_plan(rng, dossier_id, client, today) if shape.years == 0 else \
            draw_dossier(rng, dossier_id, client, today, span_days)
        if not client["rental_type"]:
            client["rental_type"] = plan.record["type"]
            client["created_at"] = plan.record["created_at"]
        count_fixed_movements(rng, plan)
        plans.append(plan)
    share_payments(plans, shape.movements)
    for plan in plans:
        if plan.kind == "onetime":
            write_one_time_movements(rng, plan)
        else:
            write_paying_movements(rng, plan, today)
    movements = [line for plan in plans for line in plan.movements]
    movements.sort(key=lambda line: line["created_at"][:10])  # stable: a dossier's own lines keep their order
    for number, line in enumerate(movements, start=1):
        line["id"] = number
    if len(movements) != shape.movements:
        raise RuntimeError(f"{shape.name}: {len(movements)} movements drawn, {shape.movements} wanted")
    attach_photos(clients, shape)
    return {
        "module": "rentals",
        "rental_clients": clients,
        "rental_movements": movements,
        "rentals": [plan.record for plan in plans],
        "settings": [{"key": key, "value": value} for key, value in sorted(SETTINGS.items())],
        "version": 1,
    }


def document_path(shape, today):
    return CACHE / f"{shape.name}-{today.isoformat()}-g{GENERATION}.json"


def cached_document(shape, today=None):
    """The store's backup document as a file, drawn on the first call of the day."""
    today = today or datetime.date.today()
    path = document_path(shape, today)
    if not path.is_file():
        CACHE.mkdir(parents=True, exist_ok=True)
        text = json.dumps(build_document(shape, today), ensure_ascii=False, separators=(",", ":"))
        partial = path.with_suffix(".partial")
        partial.write_text(text, encoding="utf-8")
        partial.rename(path)
    return path


def restore(request_tool, document, database):
    """Restores the document into `database` through the application's own restore route."""
    Path(database).parent.mkdir(parents=True, exist_ok=True)
    line = (b'{"path":"/api/restore/rentals","method":"POST","body":' + Path(document).read_bytes() + b"}\n")
    result = subprocess.run([str(request_tool), "--db", str(database)], input=line, capture_output=True,
                            timeout=900)
    answer = result.stdout.decode(errors="replace").strip()
    if result.returncode != 0 or '"success":true' not in answer.replace(" ", ""):
        raise RuntimeError(f"restore failed ({result.returncode}): {answer[:300]} {result.stderr[-300:]!r}")


def oldest_movement_of(document, tab_ids):
    """The id of the movement shown last by the history under its default order (newest date first)."""
    document = json.loads(Path(document).read_text(encoding="utf-8"))
    shown = [line for line in document["rental_movements"] if line["rental_type"] in tab_ids]
    return min(shown, key=lambda line: (line["movement_date"], line["id"]))["id"]


def describe(document):
    data = json.loads(Path(document).read_text(encoding="utf-8"))
    rentals = data["rentals"]
    kinds = {}
    for line in data["rental_movements"]:
        kinds[line["type"]] = kinds.get(line["type"], 0) + 1
    today = datetime.date.today().isoformat()
    return {
        "dossiers": len(rentals), "open": sum(1 for r in rentals if not r["is_completed"]),
        "clients": len(data["rental_clients"]),
        "photos": sum(len(json.loads(client["pieces_json"])) for client in data["rental_clients"]),
        "movements": len(data["rental_movements"]), "by_type": kinds,
        "paid_today": sum(1 for line in data["rental_movements"]
                          if line["movement_date"] == today and line["type"] in ("versement", "paiement_capitaux")),
        "bytes": Path(document).stat().st_size,
    }


if __name__ == "__main__":
    for store in STORES.values():
        path = cached_document(store)
        print(store.name, path, describe(path))
