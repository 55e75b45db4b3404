#!/usr/bin/env python3
"""vora-location.exe under Wine with the WebView2 stand-in in place of the
loader (webview2_standin/standin.cpp), which plays the page and records what
the window does and which of WebView2's rules it breaks.

One run of the whole scenario: the page and every asset it names answered
with their types and security headers; bridge calls answered in order, a
payment through native_data_request written to the store; the folder picker
cancelled; a printed document opened in a window of the application's own,
with its settings and no way back to the bridge, then closed by the document;
a download saved where the save dialog was answered (with the suggested name
shown), another cancelled with nothing written; a renderer that ends (the page
reloads) then a browser process that ends (the view is made anew); a second
start while the first runs; the window closed with every WebView2 object
released before COM ends. Then a start where WebView2's environment cannot be
made: the message box tells the failure's code, after the handler returned.

Runs inside tests/windows/run.sh: WINEPREFIX and DISPLAY come from there.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

TITLE = "VORA LOCATION"
FINISHED = "SCÉNARIO TERMINÉ"
DEADLINE = 180  # seconds: a window that stops answering fails here rather than hanging the suite


def check(condition: bool, message: str, log: str = "") -> None:
    if not condition:
        print(f"ÉCHEC : {message}", file=sys.stderr)
        if log:
            print("--- journal du substitut ---\n" + log, file=sys.stderr)
        sys.exit(1)


def windows_path(path: Path) -> str:
    return "Z:" + str(path).replace("/", "\\")


def read_log(path: Path) -> str:
    return path.read_text(encoding="utf-8") if path.exists() else ""


def wait_for_line(path: Path, line: str, app: subprocess.Popen) -> str:
    """The log once it holds `line`, or once the program ended or the deadline passed."""
    limit = time.monotonic() + DEADLINE
    while time.monotonic() < limit and app.poll() is None:
        log = read_log(path)
        if line in log.splitlines():
            return log
        time.sleep(0.2)
    return read_log(path)


def check_rules_kept(log: str) -> None:
    violations = [line for line in log.splitlines() if line.startswith("VIOLATION")]
    check(not violations, "règles de WebView2 enfreintes :\n" + "\n".join(violations), log)


def run_window(wine: str, app_path: Path, env: dict, while_open) -> tuple[int, str]:
    """Starts the program, lets `while_open(app)` act while it runs, and waits for its end."""
    app = subprocess.Popen([wine, str(app_path)], cwd=app_path.parent, env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        while_open(app)
        _, stderr = app.communicate(timeout=60)
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()
    return app.returncode, stderr.decode("utf-8", "replace")


def answers(log: str) -> dict[int, dict]:
    found = {}
    for line in log.splitlines():
        if line.startswith("réponse "):
            frame = json.loads(line[len("réponse "):])
            found.setdefault(frame["id"], frame)
    return found


def answer_order(log: str) -> list[int]:
    return [json.loads(line[len("réponse "):])["id"] for line in log.splitlines() if line.startswith("réponse ")]


def settings_of(line: str) -> dict[str, str]:
    return dict(re.findall(r"(\w+)=([01])", line))


def downloads_state(prefix: Path) -> dict[str, float]:
    return {str(file): file.stat().st_mtime for file in prefix.glob("drive_c/users/*/Downloads/*")}


def check_scenario(log: str, prefix: Path, save_as: Path, downloads_before: dict[str, float]) -> None:
    lines = log.splitlines()
    check_rules_kept(log)

    check("langue : fr-FR" in lines, "environnement sans la langue fr-FR", log)
    profile = next((line for line in lines if line.startswith("profil : ")), "")
    check("\\AppData\\Local\\com.vora.location\\WebView2" in profile, f"dossier de profil inattendu : {profile}", log)
    check("focus donné à la page au chargement=1" in lines, "la page n’a pas reçu le focus à son ouverture", log)

    main = settings_of(next((line for line in lines if line.startswith("réglages de la fenêtre principale")), ""))
    for name, value in (("AreDevToolsEnabled", "0"), ("AreBrowserAcceleratorKeysEnabled", "0"),
                        ("IsZoomControlEnabled", "0"), ("IsPinchZoomEnabled", "0"),
                        ("IsSwipeNavigationEnabled", "0"), ("AreHostObjectsAllowed", "0"),
                        ("IsWebMessageEnabled", "1")):
        check(main.get(name) == value, f"fenêtre principale : {name}={main.get(name)}, {value} attendu", log)

    resources = [line.split(" ", 4) for line in lines if line.startswith("ressource ")]
    paths = [fields[1] for fields in resources]
    check("/index.html" in paths and any(p.endswith(".js") for p in paths) and any(p.endswith(".css") for p in paths),
          f"la page et ses ressources n’ont pas été demandées : {paths}", log)
    types = {".html": "text/html", ".js": "text/javascript", ".css": "text/css"}
    for _, path, status, rest in (fields[:3] + [" ".join(fields[3:])] for fields in resources):
        check(status == "200", f"{path} : statut {status}", log)
        check("csp=1" in rest and "nosniff=1" in rest, f"{path} sans ses en-têtes de sécurité : {rest}", log)
        expected = types.get(Path(path).suffix)
        check(expected is None or f"type={expected}" in rest, f"{path} : type {rest}", log)

    got = answers(log)
    check(set(got) >= {1, 2, 3, 4, 5, 6}, f"appels du pont sans réponse : {sorted({1, 2, 3, 4, 5, 6} - set(got))}", log)
    data_order = [i for i in answer_order(log) if i in (1, 2, 3)]
    check(data_order == [1, 2, 3], f"réponses du pont dans le désordre : {data_order}", log)
    check(got[2]["answer"]["status"] == 200, f"versement refusé : {got[2]}", log)
    check(got[4] == {"answer": {"folder": None}, "id": 4}, f"choix du dossier annulé mal répondu : {got[4]}", log)

    popup = next((line for line in lines if line.startswith("pop-up : vue donnée")), "")
    check(popup != "", "le document imprimé n’a pas eu de fenêtre faite par l’application", log)
    check("script avant la vue=1" in popup, "script du pop-up installé après la remise de sa vue", log)
    popup_settings = settings_of(popup.split("réglages :", 1)[-1])
    for name in ("AreDevToolsEnabled", "AreBrowserAcceleratorKeysEnabled", "IsWebMessageEnabled", "IsZoomControlEnabled"):
        check(popup_settings.get(name) == "0", f"pop-up : {name}={popup_settings.get(name)}, 0 attendu", log)
    for needed in ("pop-up : lien vers la page coupé", "pop-up : fenêtre à part=1", "pop-up fermé"):
        check(needed in lines, f"pop-up : « {needed} » manquant", log)
    # The page asks for 1000×800 of content (page/print/summaryWindow.ts), as many logical pixels at any scale.
    size = next((line for line in lines if line.startswith("pop-up : vue de ")), "")
    shown = re.fullmatch(r"pop-up : vue de (\d+)x(\d+) à (\d+) ppp", size)
    check(shown is not None, f"pop-up : taille de la vue non relevée ({size!r})", log)
    width, height, dpi = (int(value) for value in shown.groups())
    expected = ((1000 * dpi + 48) // 96, (800 * dpi + 48) // 96)
    check((width, height) == expected, f"pop-up : vue de {width}x{height} à {dpi} ppp, {expected} attendu", log)

    check("dialogue d’enregistrement : nom proposé vora-sauvegarde-2025-03-01.json" in lines,
          "le dialogue d’enregistrement n’a pas proposé le nom de la page", log)
    check(f"téléchargement enregistré : {windows_save_path(save_as, prefix)}" in lines,
          "le téléchargement n’a pas été enregistré où le dialogue l’a dit", log)
    check(save_as.is_file(), f"fichier absent : {save_as}", log)
    check(any(line.startswith("téléchargement annulé : ") and line.endswith("vora-versements.csv") for line in lines),
          "le téléchargement annulé a été enregistré", log)
    written = {name for name, stamp in downloads_state(prefix).items() if downloads_before.get(name) != stamp}
    check(not written, f"fichiers écrits sans dialogue : {sorted(written)}", log)

    for needed in ("processus arrêté : type 1", "rechargement demandé", "chargement de la page 2",
                   "processus arrêté : type 0", "environnement 2 demandé", "chargement de la page 3",
                   "CoUninitialize : aucun objet WebView2 tenu"):
        check(needed in lines, f"« {needed} » manquant", log)


def windows_save_path(save_as: Path, prefix: Path) -> str:
    return "C:\\" + str(save_as.relative_to(prefix / "drive_c")).replace("/", "\\")


def store_rentals(request_tool: Path, prefix: Path) -> list:
    databases = list(prefix.glob("drive_c/users/*/AppData/Roaming/com.vora.location/credits.db"))
    check(len(databases) == 1, f"base de l’application introuvable : {databases}")
    out = subprocess.run([str(request_tool), "--db", str(databases[0]), "--now", "2025-03-01 14:05:09"],
                         input='{"path":"/api/rentals"}\n', capture_output=True, text=True, check=True)
    return json.loads(out.stdout.splitlines()[0])["body"]


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--app", required=True, type=Path)
    parser.add_argument("--standin", required=True, type=Path)
    parser.add_argument("--reader", required=True, type=Path)
    parser.add_argument("--linux-request-tool", required=True, type=Path)
    args = parser.parse_args()
    prefix = Path(os.environ["WINEPREFIX"])

    with tempfile.TemporaryDirectory(prefix="vora-standin.") as work_text:
        work = Path(work_text)
        folder = work / "app"
        folder.mkdir()
        shutil.copy2(args.app, folder / "vora-location.exe")
        shutil.copy2(args.standin, folder / "WebView2Loader.dll")
        app_path = folder / "vora-location.exe"
        log_path = work / "standin.log"
        save_as = prefix / "drive_c" / "vora-standin" / "choisi.json"
        save_as.parent.mkdir(parents=True, exist_ok=True)
        save_as.unlink(missing_ok=True)  # the dialog would ask whether to replace it
        env = dict(os.environ, VORA_STANDIN_LOG=windows_path(log_path),
                   VORA_STANDIN_SAVE_AS=windows_save_path(save_as, prefix))

        downloads_before = downloads_state(prefix)

        def use_and_close(app: subprocess.Popen) -> None:
            log = wait_for_line(log_path, FINISHED, app)
            check(FINISHED in log.splitlines(), "le scénario ne s’est pas terminé", log)
            second = subprocess.run([args.wine, str(app_path)], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                    capture_output=True, timeout=60)
            check(second.returncode == 0, f"second lancement : code {second.returncode}, 0 attendu")
            check(app.poll() is None, "le premier lancement s’est arrêté au second")
            subprocess.run([args.wine, "rundll32", windows_path(folder / "WebView2Loader.dll") + ",CloseStandIn"],
                           env=env, capture_output=True, timeout=60, check=True)

        status, errors = run_window(args.wine, app_path, env, use_and_close)
        log = read_log(log_path)
        check(status == 0, f"fin avec le code {status} ; erreurs :\n{errors}", log)
        check(log.count("environnement 1 demandé") == 1 and "environnement 3 demandé" not in log,
              "le second lancement a fait un environnement", log)
        check_scenario(log, prefix, save_as, downloads_before)
        made = answers(log)[1]["answer"]["body"]["id"]
        rental = next((r for r in store_rentals(args.linux_request_tool, prefix) if r["id"] == made), None)
        check(rental is not None and rental["name"] == "Élodie", f"dossier {made} absent de la base")
        check(rental["paid_amount"] == 3000, f"versement absent de la base : {rental}")
        print("Substitut de WebView2 : page, pont, pop-up, téléchargements, pannes et fermeture conformes")

        # The environment cannot be made: the box tells the code, once the handler has returned.
        log_path.unlink()
        env["VORA_STANDIN_MODE"] = "environment-fails"
        def read_box(_: subprocess.Popen) -> None:
            box = subprocess.run([args.wine, str(args.reader), TITLE, "60"], capture_output=True, timeout=90)
            check(box.returncode == 0, "boîte de message introuvable", read_log(log_path))
            text = box.stdout.decode("utf-8")
            for needed in ("environnement WebView2 non créé", "0x80004005"):
                check(needed in text, f"la boîte ne dit pas « {needed} » :\n{text}")

        status, _ = run_window(args.wine, app_path, env, read_box)
        log = read_log(log_path)
        check(status == 1, f"échec de l’environnement : code {status}, 1 attendu", log)
        check_rules_kept(log)
        print("Environnement WebView2 refusé : code lu dans la boîte, fin avec le code 1")


if __name__ == "__main__":
    main()
