#!/usr/bin/env python3
"""Figures of the desktop application on large stores, in the real window.

Two stores are drawn as backup documents (bench/host/large_store.py) and
restored through vora-request: one agency-year (300 dossiers, 73,000
movements) and five years (1,500 dossiers, 365,000 movements); a third,
nearly_empty (one open sale dossier at the first moto rate, four movements),
gives what the same steps cost with next to no data, the figures the large
ones are set against (--stores nearly_empty,five_years). The client register
stores, clients_500 and clients_500_photos, hold the same 500 clients (one
dossier each, 20,000 movements), the second with two CIN photographs per
client at the size the page keeps (--stores clients_500,clients_500_photos). For each store,
--runs sessions start the application under Xvfb with --automation through
WebKitWebDriver, each on a fresh copy of the restored database, open
"VENTE LOCATION" and measure, inside the page with performance.now() (from the
click to the second animation frame after the outcome is in the document):

- opening: from the page's own start to the drawn dossier table of the sale
  mode (this covers the first data reload);
- "+ Nouveau Dossier": the page's data reload, then the dossier form shown
  (--reloads times per session, closed with "Annuler" each time);
- memory (PSS of the application and its web processes, /proc/PID/smaps_rollup)
  2 s after the first of those reloads and 2 s after the last, and their ratio;
- a payment on the first row: "Versement" until the dialog is shown, then, with
  an amount typed in "Montant versé", "Valider versement" until the message
  dialog shows its text (it comes after the data reload);
- a modification of the first row: "Modifier", the action password in its gate
  (the build's initial one, or VORA_INITIAL_PIN), a new "Marque et modèle", then
  "Mettre à jour" until the row shows the new brand (a change with its reload),
  and on until the form's closing fade is over;
- "Historique" until the first row of the history is drawn, then its scroll
  container to the end until the row of the oldest movement is drawn there,
  then "Masquer" until the panel is gone;
- the peak PSS over the session, sampled every second.

A page that draws every movement of the history can take minutes and more
memory than the machine has: the application is ended when its PSS goes above
--memory-cap-mib or when the history shows nothing within --history-timeout,
and the figure reads "stopped"; once the history has been stopped, or has
taken longer than --history-once-above, the later sessions leave it out.

Figures are medians over the sessions (over every reload for "+ Nouveau
Dossier"); "(n=…)" tells a figure taken fewer times than --runs. Before each
store's sessions the script waits, up to --quiet-wait seconds, for a one-minute
load average below --quiet-load, and reports it with the load after each session.

--acceleration on|off starts the window with --acceleration=on|off (the web
view composites on the GPU, or in software); auto (the default) lets it choose
from the GL renderer. Each session's "Accélération matérielle" line is kept
with its figures.

    python3 bench/host/large_store_benchmark.py --app build/vora-location \\
        [--stores one_year,five_years] [--runs 5] [--reloads 20] [--acceleration auto|on|off] [--json figures.json]

vora-request is taken next to the application unless --request-tool names it.
The documents are cached in /tmp/vora-bench-cache (one per store and per day).
"""

import argparse
import datetime
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

sys.dont_write_bytecode = True  # nothing written next to the sources
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parents[1] / "tests" / "host"))
from desktop_session import TempHome, XServer, memory_of, process_tree  # noqa: E402
from webdriver_client import Driver, WebDriverError  # noqa: E402

import large_store  # noqa: E402
import page_probes  # noqa: E402

SALE_CARD = "//button[.//h2[normalize-space()='VENTE LOCATION']]"
SALE_TAB_IDS = ("moto", "bicyclette")
PAYMENT_AMOUNT = "1000"
SETTLE_SECONDS = 2.0
ACCELERATION_LINE = "Accélération matérielle : "

FIGURES = [  # key, label, unit
    ("open_ms", "start → sale table drawn", "ms"),
    ("new_dossier_ms", "+ Nouveau Dossier → form (reload)", "ms"),
    ("payment_open_ms", "Versement → payment dialog", "ms"),
    ("payment_ms", "Valider versement → message", "ms"),
    ("modification_ms", "Mettre à jour → changed row drawn", "ms"),
    ("modification_closed_ms", "Mettre à jour → form faded out", "ms"),
    ("history_ms", "Historique → first row", "ms"),
    ("history_scroll_ms", "history scrolled to end → last row", "ms"),
    ("history_hide_ms", "Masquer → history gone", "ms"),
    ("peak_pss_mib", "PSS peak over the session", "MiB"),
    ("pss_first_mib", "PSS after first reload", "MiB"),
    ("pss_last_mib", "PSS after last reload", "MiB"),
    ("pss_ratio", "PSS ratio last / first", ""),
]


class BenchmarkError(Exception):
    pass


def initial_pin():
    """The action password of a new store: VORA_INITIAL_PIN when set, else the one the build reads."""
    return os.environ.get("VORA_INITIAL_PIN") or (HERE.parents[1] / "config" / "initial-pin").read_text().strip()


def load_average():
    return float(Path("/proc/loadavg").read_text().split()[0])


def wait_for_quiet(threshold, longest, log):
    """Waits for a one-minute load average below the threshold; answers (load, seconds waited, quiet)."""
    started = time.monotonic()
    load = load_average()
    while load >= threshold and time.monotonic() - started < longest:
        log(f"  load {load:.2f} ≥ {threshold}: waiting ({time.monotonic() - started:.0f} s)")
        time.sleep(20)
        load = load_average()
    return load, time.monotonic() - started, load < threshold


def application_pids(driver):
    return [pid for pid in process_tree(driver.process.pid) if pid != driver.process.pid]


def application_pss_mib(driver):
    """PSS of the application and everything it started (the driver itself left out)."""
    found = [memory for memory in (memory_of(pid) for pid in application_pids(driver)) if memory]
    return sum(pss for _, _, pss in found) / 1024, sorted({name for name, _, _ in found})


def end_application(driver):
    """Kills the application's processes, each by its id; the driver then sees its session end."""
    for pid in application_pids(driver):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


class MemoryWatch(threading.Thread):
    """Samples the application's PSS every second, keeps its peak, and ends the application above the cap
    (the history of the older page draws every movement and can take the machine's whole memory)."""

    def __init__(self, driver, cap_mib):
        super().__init__(daemon=True)
        self.driver, self.cap_mib = driver, cap_mib
        self.peak_mib, self.tripped_mib = 0.0, None
        self.finished = threading.Event()

    def run(self):
        while not self.finished.wait(1.0):
            pss, _ = application_pss_mib(self.driver)
            self.peak_mib = max(self.peak_mib, pss)
            if pss > self.cap_mib and self.tripped_mib is None:
                self.tripped_mib = pss
                end_application(self.driver)

    def stop(self):
        self.finished.set()
        self.join(timeout=10)


def run_probe(driver, name, timeout_s, *args):
    body = {"script": getattr(page_probes, name), "args": [int(timeout_s * 1000), *args]}
    answer = driver.command("POST", "/execute/async", body, timeout=timeout_s + 30)
    if not isinstance(answer, dict) or "error" in answer:
        raise BenchmarkError(f"page script {name} failed: {answer}")
    return answer


class Session:
    """One start of the application on a fresh copy of the store, and the steps measured in it."""

    def __init__(self, driver, settings):
        self.driver, self.settings = driver, settings
        self.samples = {"new_dossier_ms": []}

    def probe(self, name, *args, timeout_s=None):
        return run_probe(self.driver, name, timeout_s or self.settings.timeout, *args)

    def open_sale_mode(self):
        self.driver.wait_for("xpath", SALE_CARD, timeout=120)
        opened = self.probe("OPEN_SALE_MODE")
        self.samples.update(open_ms=opened["ms"], table_rows=opened["rows"])

    def reloads(self):
        count = self.settings.reloads
        for number in range(count):
            self.samples["new_dossier_ms"].append(self.probe("NEW_DOSSIER")["ms"])
            self.probe("CLOSE_DOSSIER_FORM")
            if number in (0, count - 1):
                time.sleep(SETTLE_SECONDS)
                pss, names = application_pss_mib(self.driver)
                self.samples["pss_first_mib" if number == 0 else "pss_last_mib"] = pss
                self.samples["processes"] = names
        self.samples["pss_ratio"] = self.samples["pss_last_mib"] / self.samples["pss_first_mib"]

    def payment(self):
        payment = self.probe("PAYMENT", PAYMENT_AMOUNT)
        self.samples.update(payment_open_ms=payment["open_ms"], payment_ms=payment["ms"],
                            payment_message=payment["message"])
        self.probe("CLOSE_MESSAGE")

    def modification(self):
        modification = self.probe("MODIFICATION", initial_pin())
        self.samples.update(modification_ms=modification["ms"],
                            modification_closed_ms=modification["closed_ms"])

    def history(self, last_movement_id):
        history = self.probe("HISTORY", last_movement_id, timeout_s=self.settings.history_timeout)
        self.samples.update(history_ms=history["ms"], history_scroll_ms=history["scroll_ms"],
                            history_rows_in_document=history["rows_in_document"])
        self.samples["history_hide_ms"] = self.probe("HIDE_HISTORY", timeout_s=self.settings.history_timeout)["ms"]


def window_arguments(settings):
    """The application's flags: WebDriver's, and the acceleration when it is forced."""
    forced = [] if settings.acceleration == "auto" else [f"--acceleration={settings.acceleration}"]
    return ["--automation", *forced]


def acceleration_of(driver):
    """The application's acceleration line (the driver's log holds what the application wrote), or None."""
    lines = [line for line in driver.log_text().splitlines() if line.startswith(ACCELERATION_LINE)]
    return lines[0][len(ACCELERATION_LINE):] if lines else None


def one_session(app, template, last_movement_id, with_history, settings, log):
    with XServer() as x, TempHome() as home:
        home.data_folder.mkdir(parents=True)
        shutil.copyfile(template, home.database)
        # On the disk before the start, as an agency's store is: otherwise the first write's sync
        # (the payment) would also write out the whole copy just made (0.36 s for 400 MB).
        with open(home.database, "rb+") as copied:
            os.fsync(copied.fileno())
        log_path = home.root / "webdriver.log"
        driver = Driver(home.environment(x.display), log_path)
        session = Session(driver, settings)
        watch = None
        step = "start"
        started = time.monotonic()
        try:
            driver.start_session(app, window_arguments(settings))
            session.samples["acceleration"] = acceleration_of(driver)
            longest = max(settings.timeout, settings.history_timeout)
            driver.command("POST", "/timeouts", {"script": int((longest + 30) * 1000)})
            watch = MemoryWatch(driver, settings.memory_cap_mib)
            watch.start()
            for step, action in (("open", session.open_sale_mode), ("reloads", session.reloads),
                                 ("payment", session.payment), ("modification", session.modification)):
                started = time.monotonic()
                action()
            if with_history:
                step, started = "history", time.monotonic()
                session.history(last_movement_id)
        except (BenchmarkError, WebDriverError, OSError) as failure:
            elapsed = time.monotonic() - started
            if watch and watch.tripped_mib is not None:
                session.samples["stopped"] = (f"{step}: application ended at PSS {watch.tripped_mib:.0f} MiB "
                                              f"(cap {settings.memory_cap_mib:.0f}) after {elapsed:.0f} s")
            elif step == "history" and elapsed >= settings.history_timeout:
                end_application(driver)
                session.samples["stopped"] = f"history: nothing drawn after {elapsed:.0f} s"
            else:
                text = log_path.read_text(errors="replace")[-1500:] if log_path.exists() else ""
                raise BenchmarkError(f"{step}: {failure}\n--- driver log ---\n{text}") from None
        finally:
            if watch:
                watch.stop()
                session.samples["peak_pss_mib"] = watch.peak_mib
            driver.stop()
            try:
                os.killpg(driver.process.pid, signal.SIGTERM)  # anything the driver started and left behind
            except ProcessLookupError:
                pass
    samples = session.samples
    log("  session: " + ", ".join(f"{key}={value:.4g}" if isinstance(value, float) else f"{key}={value}"
                                  for key, value in samples.items()
                                  if key not in ("new_dossier_ms", "processes")))
    return samples


def medians(sessions):
    """Median of each figure over the sessions that reached it (None when none did)."""
    result = {}
    for key, _, _ in FIGURES:
        values = []
        for session in sessions:
            value = session.get(key)
            values.extend(value if isinstance(value, list) else [] if value is None else [value])
        result[key] = statistics.median(values) if values else None
        result[key + "_count"] = len(values)
    return result


def history_again(sessions, settings):
    """The history is measured in every session unless a first one was stopped or slower than the limit."""
    for session in sessions:
        if "history_ms" not in session or session["history_ms"] > settings.history_once_above * 1000:
            return False
    return True


def measure_store(shape, arguments, log):
    log(f"{shape.name}: document")
    document = large_store.cached_document(shape)
    last_id = large_store.oldest_movement_of(document, SALE_TAB_IDS)
    with tempfile.TemporaryDirectory(prefix="vora-large-store-") as folder:
        template = Path(folder) / "credits.db"
        started = time.monotonic()
        large_store.restore(arguments.request_tool, document, template)
        restore_s = time.monotonic() - started
        log(f"{shape.name}: restored in {restore_s:.1f} s ({template.stat().st_size / 1e6:.0f} MB)")
        load, waited, quiet = (load_average(), 0.0, None) if arguments.no_wait else \
            wait_for_quiet(arguments.quiet_load, arguments.quiet_wait, log)
        log(f"{shape.name}: load {load:.2f} after {waited:.0f} s{'' if quiet in (None, True) else ' (NOT quiet)'}")
        sessions, loads = [], [load]
        for number in range(arguments.runs):
            with_history = history_again(sessions, arguments)
            log(f"{shape.name}: session {number + 1}/{arguments.runs}, load {load_average():.2f}"
                f"{'' if with_history else ', history left out (stopped or slower than the limit once)'}")
            sessions.append(one_session(arguments.app, template, last_id, with_history, arguments, log))
            loads.append(load_average())
    return {"store": shape.name, "shape": vars(shape), "document": str(document), "restore_s": restore_s,
            "load_before": load, "waited_s": waited, "quiet": quiet, "load_during": loads,
            "medians": medians(sessions), "sessions": sessions}


def cell(key, unit, value, count, runs):
    if value is None:
        return "stopped"
    text = f"{value:.2f}" if key == "pss_ratio" else f"{value:.0f} {unit}"
    return text if count >= runs else f"{text} (n={count})"


def print_table(results, runs):
    width = 38
    print(f"{'figure (median)':<{width}}" + "".join(f"{result['store']:>22}" for result in results))
    for key, label, unit in FIGURES:
        cells = [cell(key, unit, result["medians"][key], result["medians"][key + "_count"], runs)
                 for result in results]
        print(f"{label:<{width}}" + "".join(f"{text:>22}" for text in cells))
    for result in results:
        session = result["sessions"][-1]
        print(f"{result['store']}: load before {result['load_before']:.2f} (waited {result['waited_s']:.0f} s), "
              f"after each session {', '.join(f'{load:.2f}' for load in result['load_during'][1:])}; "
              f"{len(result['sessions'])} sessions, {result['medians']['new_dossier_ms_count']} reloads; "
              f"restore {result['restore_s']:.1f} s; dossier rows {session.get('table_rows')}; "
              f"history rows in the document {session.get('history_rows_in_document', '—')}; "
              f"processes {', '.join(session.get('processes', []))}")
        print(f"{result['store']}: acceleration "
              + "; ".join(sorted({str(session.get('acceleration')) for session in result["sessions"]})))
        for number, stopped in enumerate(session.get("stopped") for session in result["sessions"]):
            if stopped:
                print(f"  session {number + 1} stopped: {stopped}")


def commit_of(app):
    folder = Path(app).resolve().parent
    result = subprocess.run(["git", "-C", str(folder), "rev-parse", "HEAD"], capture_output=True, text=True)
    return result.stdout.strip() or None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--app", required=True, help="the vora-location executable")
    parser.add_argument("--request-tool", help="vora-request used for the restore (default: next to --app)")
    parser.add_argument("--stores", default="one_year,five_years", help="comma-separated: " + ", ".join(large_store.STORES))
    parser.add_argument("--runs", type=int, default=5, help="application sessions per store")
    parser.add_argument("--reloads", type=int, default=20, help="'+ Nouveau Dossier' reloads per session (≥ 2)")
    parser.add_argument("--timeout", type=float, default=600, help="longest wait for one step, seconds")
    parser.add_argument("--history-timeout", type=float, default=1200,
                        help="longest wait for the history's first row, seconds")
    parser.add_argument("--history-once-above", type=float, default=120,
                        help="measure the history in one session only when it takes longer than this, seconds")
    parser.add_argument("--memory-cap-mib", type=float, default=6144,
                        help="end the application when its processes' PSS goes above this")
    parser.add_argument("--quiet-load", type=float, default=1.0)
    parser.add_argument("--quiet-wait", type=float, default=1200, help="longest wait for a quiet machine, seconds")
    parser.add_argument("--no-wait", action="store_true", help="do not wait for a quiet machine")
    parser.add_argument("--acceleration", choices=("auto", "on", "off"), default="auto",
                        help="force the web view's compositing on the GPU (on) or in software (off); "
                             "auto lets the application choose")
    parser.add_argument("--json", help="also write every sample and median to this file")
    arguments = parser.parse_args()
    arguments.app = Path(arguments.app).resolve()
    arguments.request_tool = Path(arguments.request_tool or arguments.app.parent / "vora-request").resolve()
    if arguments.reloads < 2:
        parser.error("--reloads must be 2 or more")

    def log(text):
        print(text, file=sys.stderr, flush=True)

    results = []
    for name in arguments.stores.split(","):
        results.append(measure_store(large_store.STORES[name.strip()], arguments, log))
    print(f"application: {arguments.app} (commit {commit_of(arguments.app)}), "
          f"{datetime.datetime.now():%Y-%m-%d %H:%M}, runs {arguments.runs}, reloads {arguments.reloads}, "
          f"acceleration {arguments.acceleration}")
    print_table(results, arguments.runs)
    if arguments.json:
        Path(arguments.json).write_text(json.dumps(
            {"application": str(arguments.app), "commit": commit_of(arguments.app), "runs": arguments.runs,
             "reloads": arguments.reloads, "acceleration": arguments.acceleration, "stores": results}, indent=2, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
