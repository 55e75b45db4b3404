#!/usr/bin/env python3
"""The setup program under Wine: silent install and uninstall (/S).

Installs into the prefix of tests/windows/run.sh (made fresh for each run),
then checks the installed files, the Start-menu and desktop shortcuts and the
entry of "Applications et fonctionnalités"; the installed vora-request.exe
answers a request on a store in the prefix's roaming folder; the silent
uninstall removes the program, its shortcuts and its entry and leaves the store
as it was.

The uninstaller is run in place (NSIS's _?= argument), so that it ends only
once it has done its work: run as Windows runs it, it copies itself to a
temporary folder and returns at once. In place, it cannot remove itself, so it
is the one file left in the program's folder.
"""
import argparse
import os
import subprocess
import sys
from pathlib import Path

NAME = "VORA LOCATION"
KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\com.vora.location"
UNINSTALLER = f"Désinstaller {NAME}.exe"
PROGRAM_FILES = ["vora-location.exe", "vora-request.exe", "WebView2Loader.dll",
                 "licences/WebView2-LICENSE.txt", "licences/libsqlite3-0.txt"]


def check(condition: bool, message: str) -> None:
    if not condition:
        print(f"ÉCHEC : {message}", file=sys.stderr)
        sys.exit(1)


def registry_values(wine: str, work: Path) -> dict[str, str] | None:
    """The entry's text values, read from an export (UTF-16): reg query writes in the OEM code page."""
    exported = work / "entry.reg"
    export = subprocess.run([wine, "reg", "export", KEY, str(exported), "/y"], capture_output=True)
    if export.returncode != 0:
        return None
    values = {}
    for line in exported.read_text(encoding="utf-16").splitlines():
        if line.startswith('"') and '"="' in line:
            name, value = line.split('"="', 1)
            values[name[1:]] = value[:-1].replace('\\"', '"').replace("\\\\", "\\")
    exported.unlink()
    return values


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--setup", required=True, type=Path)
    parser.add_argument("--version", required=True)
    args = parser.parse_args()
    drive_c = Path(os.environ["WINEPREFIX"]) / "drive_c"
    work = Path(os.environ["WINEPREFIX"]).parent

    install = subprocess.run([args.wine, str(args.setup), "/S"], capture_output=True)
    check(install.returncode == 0, f"installation silencieuse : code {install.returncode}")
    program = drive_c / "Program Files" / NAME
    for name in PROGRAM_FILES + [UNINSTALLER]:
        check((program / name).is_file(), f"{name} absent de {program}")
    start_menu = drive_c / "ProgramData/Microsoft/Windows/Start Menu/Programs" / f"{NAME}.lnk"
    desktop = drive_c / "users/Public/Desktop" / f"{NAME}.lnk"
    check(start_menu.is_file(), f"raccourci du menu Démarrer absent ({start_menu})")
    check(desktop.is_file(), f"raccourci du bureau absent ({desktop})")

    entry = registry_values(args.wine, work)
    check(entry is not None, f"entrée de désinstallation absente ({KEY})")
    expected = {"DisplayName": NAME, "DisplayVersion": args.version, "Publisher": NAME,
                "DisplayIcon": rf"C:\Program Files\{NAME}\vora-location.exe,0",
                "UninstallString": rf'"C:\Program Files\{NAME}\{UNINSTALLER}"'}
    for value, wanted in expected.items():
        check(entry.get(value) == wanted, f"{value} = {entry.get(value)!r}, {wanted!r} attendu")

    # The installed tool, on a store where the application keeps it.
    users = [p for p in (drive_c / "users").iterdir() if p.name != "Public" and (p / "AppData/Roaming").is_dir()]
    check(len(users) == 1, f"un seul utilisateur attendu dans {drive_c / 'users'}")
    store = users[0] / "AppData/Roaming/com.vora.location/credits.db"
    windows_store = rf"C:\users\{users[0].name}\AppData\Roaming\com.vora.location\credits.db"
    request = '{"path":"/api/rental-clients","method":"POST","body":{"nom":"Rasoa","prenoms":"Hery"}}\n'
    answer = subprocess.run([args.wine, str(program / "vora-request.exe"), "--db", windows_store,
                             "--now", "2025-03-01 14:05:09"], input=request.encode(), capture_output=True)
    check(answer.returncode == 0, f"vora-request installé : code {answer.returncode}")
    check(answer.stdout.decode().strip() ==
          '{"body":{"id":1,"nom":"Rasoa","prenoms":"Hery","rental_type":"moto"},"status":200}',
          f"réponse inattendue : {answer.stdout!r}")
    check(store.is_file(), f"base absente de {store}")
    kept = store.read_bytes()

    # NSIS reads _?= to the end of its command line, unquoted: Wine would quote
    # one argument holding blanks, so the folder goes as several.
    in_place = rf"_?=C:\Program Files\{NAME}".split(" ")
    uninstall = subprocess.run([args.wine, str(program / UNINSTALLER), "/S", *in_place], capture_output=True)
    check(uninstall.returncode == 0, f"désinstallation silencieuse : code {uninstall.returncode}")
    left = sorted(str(p.relative_to(program)) for p in program.rglob("*")) if program.exists() else []
    check(left == [UNINSTALLER], f"restes dans {program} : {left}")
    check(not start_menu.exists() and not desktop.exists(), "raccourcis restés après la désinstallation")
    check(registry_values(args.wine, work) is None, "entrée de désinstallation restée")
    check(store.is_file() and store.read_bytes() == kept, "la base de l’agence doit rester intacte")
    print(f"Installé puis désinstallé en silence ; base conservée ({store.stat().st_size} octets)")


if __name__ == "__main__":
    main()
