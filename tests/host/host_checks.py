"""Named checks of the desktop tests: each prints its line as it is made, and
the run ends with the count and the exit status.

Used by the smoke test and the end-to-end test.
"""

import argparse
from pathlib import Path

results = []


def check(name, condition, detail=""):
    results.append((name, bool(condition)))
    print(("ok   " if condition else "FAIL ") + name + ("" if condition else f" — {detail}"), flush=True)


def test_arguments():
    """(--app, --screenshots folder), the folder made if missing."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--screenshots", default="/tmp/vora-host-screenshots")
    arguments = parser.parse_args()
    shots = Path(arguments.screenshots)
    shots.mkdir(parents=True, exist_ok=True)
    return arguments.app, shots


def exit_status():
    """Prints the count of passed and failed checks; 0 when none failed, else 1."""
    passed = sum(1 for _, ok in results if ok)
    failed = len(results) - passed
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1
