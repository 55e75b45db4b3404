#!/usr/bin/env python3
"""Figures of the desktop application under Xvfb (medians over --runs starts).

- start to first drawn home screen: from the moment the process is started to
  the page's second animation frame after its first load, once on a fresh data
  folder (the store is created and the PINs are hashed) and once on an
  existing one;
- bridge round trip, page → core → page, for GET /api/settings/rental_bike_rates,
  next to the round trip of a refused call that never reaches the core, and the
  core's own time for the request;
- the acceleration choice: from the start to its line on standard error,
  and how long the window waited there for the GL renderer probe (which
  answers at once on a machine without a render node, and is not started
  when --acceleration forces the choice: --acceleration auto|on|off);
- a second start in the same session, from its start to its end (it hands
  over to the running instance, whose window comes forward);
- memory of all the application's processes (host and web view helpers), RSS
  and PSS from /proc/PID/smaps_rollup, two seconds after the first frame;
- the size of the Debian package, when --deb is given.

The application runs with --measure, which makes it report these timings on
standard error and quit; nothing else in it changes.
The runs share one private session bus, as the starts of one desktop session do.

    python3 bench/host/host_benchmark.py --app build/vora-location [--deb build/vora-location_1.1.0_amd64.deb]
"""

import argparse
import os
import re
import statistics
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "host"))
from desktop_session import Application, SessionBus, TempHome, XServer, memory_of, process_tree  # noqa: E402

LINE = re.compile(r"vora-measure (.*)")


def measures(application):
    found = {}
    for line in application.stderr_text().splitlines():
        match = LINE.search(line)
        if match:
            for item in match.group(1).split():
                key, _, value = item.partition("=")
                found[key] = value
    return found


def wait_for(application, key, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = measures(application)
        if key in found or "error" in found:
            return found
        if application.process.poll() is not None:
            break
        time.sleep(0.01)
    raise RuntimeError(f"no {key} from the application: {application.stderr_text()[-800:]}")


def memory_total(root_pid):
    per_process = [m for m in (memory_of(pid) for pid in process_tree(root_pid)) if m]
    return (sum(rss for _, rss, _ in per_process) / 1024, sum(pss for _, _, pss in per_process) / 1024,
            [name for name, _, _ in per_process])


def later_start_ms(app, environment):
    """Milliseconds from a second start in the same session to its end."""
    with TempHome() as streams:  # its output files only: it runs in the first start's environment
        started_ns = time.monotonic_ns()
        with Application(app, environment["DISPLAY"], streams, environment=environment) as later:
            status = later.process.wait(timeout=60)
            ended_ns = time.monotonic_ns()
    if status != 0:
        raise RuntimeError(f"second start ended with status {status}")
    return (ended_ns - started_ns) / 1e6


def one_start(app, display, home, bus, acceleration):
    environment = bus.session_environment(home.environment(display))
    forced = [] if acceleration == "auto" else [f"--acceleration={acceleration}"]
    started_ns = time.monotonic_ns()
    with Application(app, display, home, args=["--measure", *forced], environment=environment) as application:
        first = wait_for(application, "first_frame_monotonic_ns", 60)
        start_ms = (int(first["first_frame_monotonic_ns"]) - started_ns) / 1e6
        decided_ms = (int(first["acceleration_decided_ns"]) - started_ns) / 1e6
        acceleration_wait_ms = float(first["acceleration_wait_ms"])
        acceleration_line = next((line for line in application.stderr_text().splitlines()
                                  if line.startswith("Accélération matérielle : ")), None)
        # Taken at once: the first start quits by itself a few seconds after its first frame.
        later_ms = later_start_ms(app, environment)
        time.sleep(2.0)
        rss, pss, names = memory_total(application.pid)
        trips = wait_for(application, "round_trip_ms", 60)
        application.process.wait(timeout=30)
    return {"start_ms": start_ms, "decided_ms": decided_ms, "acceleration_wait_ms": acceleration_wait_ms,
            "acceleration": acceleration_line, "later_start_ms": later_ms, "rss_mib": rss, "pss_mib": pss, "processes": names,
            "round_trip_ms": float(trips["round_trip_ms"]), "refused_ms": float(trips["refused_round_trip_ms"]),
            "core_ms": float(trips["core_ms"])}


def median(runs, key):
    return statistics.median(run[key] for run in runs)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--deb")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--acceleration", choices=("auto", "on", "off"), default="auto")
    arguments = parser.parse_args()

    fresh, existing = [], []
    # A session bus of the runs' own, as a desktop session has (the application is one per session bus).
    with XServer() as x, SessionBus() as bus:
        for _ in range(arguments.runs):
            with TempHome() as home:
                fresh.append(one_start(arguments.app, x.display, home, bus, arguments.acceleration))
                existing.append(one_start(arguments.app, x.display, home, bus, arguments.acceleration))

    print(f"runs: {arguments.runs} (medians), acceleration {arguments.acceleration}")
    print(f"start to first drawn home screen, fresh data folder:    {median(fresh, 'start_ms'):8.1f} ms")
    print(f"start to first drawn home screen, existing data folder: {median(existing, 'start_ms'):8.1f} ms")
    everything = fresh + existing
    print(f"start to the acceleration line:                         {median(everything, 'decided_ms'):8.1f} ms")
    print(f"  of which waiting for the GL renderer probe:           {median(everything, 'acceleration_wait_ms'):8.3f} ms")
    print(f"second start in the same session, to its end:           {median(everything, 'later_start_ms'):8.1f} ms")
    print(f"bridge round trip, GET setting:                         {median(everything, 'round_trip_ms'):8.3f} ms")
    print(f"bridge round trip, refused call (no core):              {median(everything, 'refused_ms'):8.3f} ms")
    print(f"core time of the request (host side):                   {median(everything, 'core_ms'):8.3f} ms")
    print(f"memory after start, all processes, RSS:                 {median(existing, 'rss_mib'):8.1f} MiB")
    print(f"memory after start, all processes, PSS:                 {median(existing, 'pss_mib'):8.1f} MiB")
    print(f"processes: {', '.join(existing[-1]['processes'])}")
    print(f"acceleration: {'; '.join(sorted({str(run['acceleration']) for run in everything}))}")
    if arguments.deb:
        size = os.path.getsize(arguments.deb)
        print(f"package {Path(arguments.deb).name}:                   {size / 1e6:8.2f} MB ({size} bytes)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
