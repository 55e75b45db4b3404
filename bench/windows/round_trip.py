#!/usr/bin/env python3
"""Payment round trips of vora-request on Linux and of vora-request.exe under
Wine: one process per tool kept running, request lines written one at a time
and each answer awaited before the next (as the window talks to the core).
Prints figures only; it asserts nothing about speed.

  bench/windows/round_trip.py [--linux build/vora-request]
      [--windows build-windows/vora-request.exe] [--wine /usr/lib/wine/wine64] [--payments 500]

Also prints a cold start under Wine: the time from launching
vora-request.exe to its first answer, in a prefix whose Wine server is
stopped first, and a warm start with the server already running.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
NOW = "2025-03-01 14:05:09"
WINESERVER = "/usr/lib/wine/wineserver"
DOSSIER = {"name": "Rakoto", "brand": "Honda", "daily_rate": 8000, "type": "moto", "start_date": "2025-01-06",
           "contract_days": 3000}


def line(method, path, body=None):
    return (json.dumps({"path": path, "method": method, "body": body}) + "\n").encode()


def start(command, database):
    return subprocess.Popen([*command, "--db", str(database), "--now", NOW], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, bufsize=0)


def ask(process, request):
    process.stdin.write(request)
    answer = process.stdout.readline()
    if not answer:
        raise SystemExit("the tool ended early")
    return json.loads(answer)


def payment_round_trips(command, template, folder, payments):
    database = folder / "credits.db"
    shutil.copyfile(template, database)
    process = start(command, database)
    try:
        dossier = ask(process, line("POST", "/api/rentals", DOSSIER))["body"]["id"]
        times = []
        for number in range(payments):
            request = line("POST", f"/api/rentals/{dossier}/payment", {"amount": 100, "date": "2025-03-01"})
            began = time.perf_counter()
            answer = ask(process, request)
            times.append(time.perf_counter() - began)
            if answer.get("status") != 200:
                raise SystemExit(f"payment {number}: {answer}")
        return times
    finally:
        process.stdin.close()
        process.wait(timeout=60)


def first_answer(command, template, folder):
    database = folder / "first.db"
    shutil.copyfile(template, database)
    began = time.perf_counter()
    process = start(command, database)
    ask(process, line("GET", "/api/rentals"))
    elapsed = time.perf_counter() - began
    process.stdin.close()
    process.wait(timeout=60)
    return elapsed


def describe(name, times):
    ms = [t * 1000 for t in times]
    return (f"{name:<28} median {statistics.median(ms):6.2f} ms   mean {statistics.fmean(ms):6.2f} ms   "
            f"p95 {sorted(ms)[int(len(ms) * 0.95)]:6.2f} ms   ({len(ms)} payments)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--linux", default=str(ROOT / "build" / "vora-request"))
    parser.add_argument("--windows", default=str(ROOT / "build-windows" / "vora-request.exe"))
    parser.add_argument("--wine", default="/usr/lib/wine/wine64")
    parser.add_argument("--payments", type=int, default=500)
    arguments = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="vora-round-trip-") as work:
        work = Path(work)
        env = {**os.environ, "WINEPREFIX": str(work / "prefix"), "WINEDEBUG": "-all"}
        os.environ.update(env)
        template = work / "template.db"
        subprocess.run([arguments.linux, "--db", str(template), "--now", NOW], stdin=subprocess.DEVNULL, check=True)
        subprocess.run([arguments.wine, "wineboot", "--init"], capture_output=True, check=True)
        subprocess.run([WINESERVER, "-w"], check=True)
        windows = [arguments.wine, arguments.windows]
        cold = first_answer(windows, template, work)
        warm = first_answer(windows, template, work)
        linux_start = first_answer([arguments.linux], template, work)
        for name, command in (("Linux vora-request", [arguments.linux]), ("Wine vora-request.exe", windows)):
            folder = work / name.split()[0]
            folder.mkdir()
            print(describe(name, payment_round_trips(command, template, folder, arguments.payments)))
        print(f"{'first answer, Linux':<28} {linux_start * 1000:8.1f} ms")
        print(f"{'first answer, Wine cold':<28} {cold * 1000:8.1f} ms   (Wine server started by it)")
        print(f"{'first answer, Wine warm':<28} {warm * 1000:8.1f} ms   (Wine server still running)")
        subprocess.run([WINESERVER, "-k"], capture_output=True)


if __name__ == "__main__":
    main()
