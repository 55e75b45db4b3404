#!/usr/bin/env python3
"""vora-location.exe where WebView2's runtime is missing, as under Wine.

The program must tell its user what to install in a message box titled
"VORA LOCATION", found here on the X display by its title and read through
Windows itself; once the box is closed the program ends with a failure status,
having touched no store. Also checked: vora-location.exe is a Windows program
(no console) carrying its application manifest, vora-request.exe a console
program, and neither needs a DLL that Windows lacks.

A second start while the first one runs ends at once with status 0 (one
instance per session).

Runs inside tests/windows/run.sh: WINEPREFIX and DISPLAY come from there.
"""
import argparse
import os
import struct
import subprocess
import sys
from pathlib import Path

TITLE = "VORA LOCATION"
GUI, CONSOLE = 2, 3  # PE optional header subsystems
# What the programs may import: DLLs of Windows itself (WebView2Loader.dll is
# loaded at run time from the program's folder, not imported).
WINDOWS_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "shlwapi.dll", "ole32.dll",
                "oleaut32.dll", "advapi32.dll", "bcrypt.dll", "crypt32.dll", "msvcrt.dll", "comctl32.dll"}


def subsystem(program: Path) -> int:
    data = program.read_bytes()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    assert data[pe:pe + 4] == b"PE\0\0", f"{program} is not a PE file"
    return struct.unpack_from("<H", data, pe + 24 + 68)[0]


def imported_dlls(program: Path) -> set[str]:
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", str(program)], capture_output=True, text=True,
                          check=True)
    return {line.split(":", 1)[1].strip().lower() for line in dump.stdout.splitlines() if "DLL Name:" in line}


def data_folders_state(prefix: Path) -> dict[str, bytes]:
    """Every file of the application's data folder in each user's roaming folder, with its content."""
    state = {}
    for roaming in (prefix / "drive_c" / "users").glob("*/AppData/Roaming"):
        for file in (roaming / "com.vora.location").rglob("*"):
            state[str(file)] = file.read_bytes() if file.is_file() else b""
    return state


def check(condition: bool, message: str) -> None:
    if not condition:
        print(f"ÉCHEC : {message}", file=sys.stderr)
        sys.exit(1)


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--app", required=True, type=Path)
    parser.add_argument("--request-tool", required=True, type=Path)
    parser.add_argument("--reader", required=True, type=Path)
    args = parser.parse_args()
    args.app = args.app.resolve()
    prefix = Path(os.environ["WINEPREFIX"])

    check(subsystem(args.app) == GUI, "vora-location.exe doit être un programme Windows sans console")
    check(subsystem(args.request_tool) == CONSOLE, "vora-request.exe doit rester un programme console")
    for program in (args.app, args.request_tool):
        foreign = imported_dlls(program) - WINDOWS_DLLS
        check(not foreign, f"{program.name} importe des DLL que Windows n’a pas : {sorted(foreign)}")
    manifest = args.app.read_bytes()
    for setting in (b"PerMonitorV2", b"<activeCodePage", b"Microsoft.Windows.Common-Controls"):
        check(setting in manifest, f"manifeste de vora-location.exe sans {setting.decode()}")

    data_before = data_folders_state(prefix)
    app = subprocess.Popen([args.wine, str(args.app)], cwd=args.app.parent, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        on_display = subprocess.run(["timeout", "60", "xdotool", "search", "--sync", "--name", f"^{TITLE}$"],
                                    capture_output=True, text=True)
        check(on_display.returncode == 0 and on_display.stdout.split(),
              f"aucune fenêtre « {TITLE} » sur l’affichage {os.environ.get('DISPLAY')}")
        windows = on_display.stdout.split()
        # A second start while the first runs: it ends at once with status 0 and opens nothing.
        second = subprocess.run([args.wine, str(args.app)], cwd=args.app.parent, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=60)
        check(second.returncode == 0, f"second lancement : code {second.returncode}, 0 attendu")
        again = subprocess.run(["xdotool", "search", "--name", f"^{TITLE}$"], capture_output=True, text=True)
        check(again.stdout.split() == windows, "le second lancement a ouvert une fenêtre")
        box = subprocess.run([args.wine, str(args.reader), TITLE, "60"], capture_output=True)
        check(box.returncode == 0, "boîte de message introuvable par son titre")
        text = box.stdout.decode("utf-8")
        for needed in ("Microsoft Edge WebView2 Runtime", "absent de cet ordinateur ou trop ancien",
                       "son éditeur, Microsoft", "https://developer.microsoft.com/microsoft-edge/webview2/",
                       "relancez VORA LOCATION"):
            check(needed in text, f"la boîte ne dit pas « {needed} » :\n{text}")
        # Closed by its OK button: the program must end on its own.
        stdout, stderr = app.communicate(timeout=60)
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()
    errors = stderr.decode("utf-8", "replace")
    check(app.returncode == 1, f"code de sortie {app.returncode}, 1 attendu ; erreurs :\n{errors}")
    check("Erreur au démarrage de VORA LOCATION: " in errors, f"ligne de diagnostic manquante :\n{errors}")
    check("Unhandled exception" not in errors and "wine: " not in errors, f"plantage :\n{errors}")
    check(data_folders_state(prefix) == data_before, "le dossier de données de l’application a changé")
    print(f"Boîte « {TITLE} » lue et fermée ; fin avec le code 1, base intacte ; second lancement : code 0")


if __name__ == "__main__":
    main()
