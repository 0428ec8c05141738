#!/usr/bin/env python3
"""Plays the real program as a person would, in a real X window.

A private Xvfb display with a window manager (the close boxes are its own), a
copy of the program folder whose update and report files point at a local
HTTP server, and a settings folder of its own. The keyboard and the mouse go
through xdotool; the figures of the statistics window are read back through
the clipboard (xclip); each window is captured into the output folder.

Exits 0 on success, 1 on a failure (with a clear message and a capture of
the whole screen), 77 when the desktop tools are missing (1 when the
environment sets VOBI_E2E_OBLIGATOIRE, as ./vobi.sh test does).
"""

import argparse
import http.server
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

OUTILS = ("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "xclip")

# Twips to pixels, as the program lays its windows out.
TWIPS = 15

CONFIG = "Vrel Interactives/Vobi v2.ini"
NUMEROS = ("3", "11", "19", "27", "35", "43", "49")


class Echec(Exception):
    pass


def attendre(condition, delai, message):
    """Polls `condition` until it gives a true value; fails after `delai` s."""
    fin = time.monotonic() + delai
    while True:
        resultat = condition()
        if resultat:
            return resultat
        if time.monotonic() > fin:
            raise Echec(message)
        time.sleep(0.1)


# --- The HTTP server standing in for the update and report servers ---------

class Serveur:
    def __init__(self):
        self.version = b"Ver=2.0.0.4\r\n"
        self.requetes = []
        serveur = self

        class Gestionnaire(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                serveur.requetes.append((self.path, self.headers.get("User-Agent")))
                corps = serveur.version if self.path == "/version.txt" else b"ok"
                self.send_response(200)
                self.send_header("Content-Length", str(len(corps)))
                self.end_headers()
                self.wfile.write(corps)

            def log_message(self, *args):
                pass

        self.http = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Gestionnaire)
        self.fil = threading.Thread(target=self.http.serve_forever, daemon=True)
        self.fil.start()

    @property
    def port(self):
        return self.http.server_address[1]

    def fermer(self):
        self.http.shutdown()
        self.http.server_close()


# --- The display ------------------------------------------------------------

class Ecran:
    """Xvfb with its frame buffer in a file (read for the captures) and openbox."""

    def __init__(self, dossier, delai):
        self.delai = delai
        self.xvfb = self.wm = None
        try:
            self.demarrer(dossier)
        except BaseException:
            self.fermer()
            raise

    def demarrer(self, dossier):
        delai = self.delai
        self.dossierFb = os.path.join(dossier, "fb")
        os.makedirs(self.dossierFb)
        lecture, ecriture = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(ecriture), "-screen", "0", "1024x768x24",
             "-fbdir", self.dossierFb, "-nolisten", "tcp"],
            pass_fds=(ecriture,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(ecriture)
        with os.fdopen(lecture, "rb") as tube:
            pret, _, _ = select.select([tube], [], [], delai)
            numero = tube.readline().strip() if pret else b""
        if not numero:
            raise Echec("Xvfb did not start within %d s" % delai)
        self.display = ":" + numero.decode()
        self.env = dict(os.environ, DISPLAY=self.display)
        # The window manager keeps its own files away from the program's.
        wm = dict(self.env, XDG_CONFIG_HOME=os.path.join(dossier, "wm"), XDG_CACHE_HOME=os.path.join(dossier, "wm"))
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=wm,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        attendre(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.x(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]),
                 delai, "the window manager did not start")

    def x(self, commande, verifier=False):
        try:
            resultat = subprocess.run(commande, env=self.env, capture_output=True, text=True, timeout=self.delai)
        except subprocess.TimeoutExpired:
            raise Echec("%s did not end within %d s" % (" ".join(commande), self.delai))
        if verifier and resultat.returncode != 0:
            raise Echec("%s failed: %s" % (" ".join(commande), resultat.stderr.strip()))
        return resultat.stdout

    def fenetres(self, pid, titre):
        """The visible windows of `pid` whose whole title matches `titre`."""
        sortie = self.x(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", titre])
        return [int(w) for w in sortie.split()]

    def fenetre(self, pid, titre, quoi):
        ids = attendre(lambda: self.fenetres(pid, titre), self.delai,
                       "%s (title matching %r) did not appear within %d s" % (quoi, titre, self.delai))
        return ids[0]

    def disparue(self, pid, titre, quoi):
        attendre(lambda: not self.fenetres(pid, titre), self.delai,
                 "%s (title matching %r) was still open after %d s" % (quoi, titre, self.delai))

    def geometrie(self, wid):
        """The client area (x, y, width, height) on the screen, and the frame
        extents (left, right, top, bottom) that the window manager adds."""
        info = self.x(["xwininfo", "-id", str(wid)], verifier=True)
        valeur = lambda nom: int(re.search(nom + r":\s+(-?\d+)", info).group(1))
        client = (valeur("Absolute upper-left X"), valeur("Absolute upper-left Y"), valeur("Width"), valeur("Height"))
        cadre = re.search(r"= (\d+), (\d+), (\d+), (\d+)", self.x(["xprop", "-id", str(wid), "_NET_FRAME_EXTENTS"]))
        return client, tuple(int(v) for v in cadre.groups()) if cadre else (0, 0, 0, 0)

    def activer(self, wid):
        self.x(["xdotool", "windowactivate", "--sync", str(wid)])
        attendre(lambda: self.x(["xdotool", "getwindowfocus"]).strip() == str(wid), self.delai,
                 "window %d did not take the focus" % wid)

    def touches(self, *touches):
        self.x(["xdotool", "key", "--delay", "60"] + list(touches), verifier=True)
        time.sleep(0.2)

    def taper(self, texte):
        self.x(["xdotool", "type", "--delay", "60", texte], verifier=True)

    def cliquer(self, x, y, fois=1):
        self.x(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "--repeat", str(fois), "1"], verifier=True)
        time.sleep(0.2)

    def cliquerTwips(self, wid, gauche, haut, largeur, hauteur, decalage=0):
        """Clicks the middle of a control placed in twips in the client area;
        `decalage` is what stands above the area (a menu bar)."""
        (x, y, _, _), _ = self.geometrie(wid)
        self.cliquer(x + (gauche + largeur // 2) // TWIPS, y + decalage + (haut + hauteur // 2) // TWIPS)

    def cliquerPart(self, wid, px, py):
        """Clicks the point of a laid-out window's client area at `px`, `py`
        of its width and height."""
        (x, y, largeur, hauteur), _ = self.geometrie(wid)
        self.cliquer(x + int(largeur * px), y + int(hauteur * py))

    def caseCliquee(self, wid, gauche, haut, largeur, hauteur):
        """The text of a text box, selected and copied as a person would."""
        # xclip stays behind to own the emptied clipboard until the program
        # takes it: no pipe of ours may stay open in it.
        subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=self.delai)
        self.cliquerTwips(wid, gauche, haut, largeur, hauteur)
        self.touches("ctrl+a", "ctrl+c")
        return attendre(self.pressePapiers, self.delai, "nothing copied from the box at %d, %d" % (gauche, haut))

    def pressePapiers(self):
        try:
            r = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=self.env, capture_output=True, text=True,
                               timeout=self.delai)
        except subprocess.TimeoutExpired:
            return None
        return r.stdout if r.returncode == 0 and r.stdout else None

    def fermerParLaCase(self, wid):
        """Clicks the close box of the window manager's title bar."""
        (x, y, l, _), (_, droite, haut, _) = self.geometrie(wid)
        self.cliquer(x + l + droite - 9, y - haut // 2)

    def capturer(self, chemin, wid=None):
        """The window with its frame (or the whole screen) as a PNG file."""
        if wid is None:
            zone = None
        else:
            (x, y, l, h), (g, d, hh, b) = self.geometrie(wid)
            zone = (x - g, y - hh, l + g + d, h + hh + b)
        time.sleep(0.3)  # the last paint reaches the frame buffer
        ecrirePng(os.path.join(self.dossierFb, "Xvfb_screen0"), chemin, zone)

    def fermer(self):
        for p in (self.wm, self.xvfb):
            if p and p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


def ecrirePng(xwd, chemin, zone):
    """Crops Xvfb's frame buffer, an XWD image of 32-bit pixels, into a PNG."""
    with open(xwd, "rb") as f:
        donnees = f.read()
    entete = struct.unpack(">25I", donnees[:100])
    tailleEntete, largeur, hauteur, parLigne, couleurs = entete[0], entete[4], entete[5], entete[12], entete[19]
    if entete[11] != 32:
        raise Echec("unexpected frame buffer depth %d" % entete[11])
    debut = tailleEntete + 12 * couleurs
    x, y, l, h = zone or (0, 0, largeur, hauteur)
    x0, y0, x1, y1 = max(0, x), max(0, y), min(largeur, x + l), min(hauteur, y + h)
    lignes = bytearray()
    for ligne in range(y0, y1):
        bgrx = donnees[debut + ligne * parLigne + 4 * x0: debut + ligne * parLigne + 4 * x1]
        rgb = bytearray(3 * (x1 - x0))
        rgb[0::3], rgb[1::3], rgb[2::3] = bgrx[2::4], bgrx[1::4], bgrx[0::4]
        lignes += b"\0" + rgb

    def morceau(type_, contenu):
        return struct.pack(">I", len(contenu)) + type_ + contenu + struct.pack(">I", zlib.crc32(type_ + contenu))

    with open(chemin, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n"
                + morceau(b"IHDR", struct.pack(">IIBBBBB", x1 - x0, y1 - y0, 8, 2, 0, 0, 0))
                + morceau(b"IDAT", zlib.compress(bytes(lignes), 6))
                + morceau(b"IEND", b""))


# --- The program ------------------------------------------------------------

class Programme:
    def __init__(self, source, dossier, ecran, serveur):
        self.ecran = ecran
        self.dossier = os.path.join(dossier, "programme")
        shutil.copytree(source, self.dossier)
        for nom in ("ver.tmp", "erreur.txt", "Update.exe"):
            if os.path.exists(os.path.join(self.dossier, nom)):
                os.remove(os.path.join(self.dossier, nom))
        base = "http://127.0.0.1:%d" % serveur.port
        self.ecrire("Update.cfg", "Url=%s/version.txt\r\nVers=Version.txt\r\n" % base)
        self.ecrire("Rapport.cfg", "[Vrel - Vobi - Rapport]\r\nUrl=%s/bug.php\r\nAcces=vuno\r\n" % base)
        self.reglages = os.path.join(dossier, "reglages")
        os.makedirs(self.reglages)
        execution = os.path.join(dossier, "run")
        os.makedirs(execution, mode=0o700)
        self.env = dict(ecran.env, XDG_CONFIG_HOME=self.reglages, XDG_RUNTIME_DIR=execution, QT_QPA_PLATFORM="xcb")
        self.journal = os.path.join(dossier, "vobi.log")
        self.processus = None

    def ecrire(self, nom, texte):
        with open(os.path.join(self.dossier, nom), "wb") as f:
            f.write(texte.encode("cp1252"))

    @property
    def config(self):
        return os.path.join(self.reglages, CONFIG)

    def lancer(self):
        self.sortie = open(self.journal, "ab")
        self.processus = subprocess.Popen([os.path.join(self.dossier, "vobi")], cwd=self.dossier, env=self.env,
                                          stdout=self.sortie, stderr=subprocess.STDOUT)
        return self.processus.pid

    def attendreFin(self, delai, quoi):
        try:
            code = self.processus.wait(delai)
        except subprocess.TimeoutExpired:
            raise Echec("the program was still running %d s after %s" % (delai, quoi))
        self.sortie.close()
        if code != 0:
            raise Echec("the program ended with code %d after %s" % (code, quoi))

    def arreter(self):
        if self.processus and self.processus.poll() is None:
            self.processus.kill()
            self.processus.wait()


def attenduConfig(copyright_, langue, total, parCorrespondances):
    lignes = ["# Vobi v2. Configuration & Stat File", "# " + copyright_, "# https://www.vrel.fr/",
              "#", "# please do not edit.", "", "[Vrel - Vobi v2.0 - Config]", "", "Langue=" + langue,
              "StatsAtStart=False", "UpdateAtStart=True", "", "[Vrel - Vobi v2.0 - Stats]",
              "TirageTotal=%d" % total]
    lignes += ["TirageDe%d=%d" % (n, parCorrespondances[n]) for n in range(1, 8)]
    return "".join(l + "\r\n" for l in lignes).encode("cp1252")


def lire(chemin):
    with open(chemin, "rb") as f:
        return f.read()


# --- The plays ---------------------------------------------------------------

class Partie:
    def __init__(self, args):
        self.args = args
        self.serveur = self.ecran = self.programme = None
        self.captures = 0

    def preparer(self, dossier):
        self.serveur = Serveur()
        self.ecran = Ecran(dossier, self.args.delai)
        self.programme = Programme(self.args.programme, dossier, self.ecran, self.serveur)

    def capture(self, nom, wid):
        self.captures += 1
        self.ecran.capturer(os.path.join(self.args.sortie, "%02d-%s.png" % (self.captures, nom)), wid)

    def principale(self, pid):
        wid = self.ecran.fenetre(pid, "^Vrel Vobi$", "the main window")
        self.ecran.activer(wid)
        return wid

    def ouvrir(self, main, pid, touches, titre, quoi, capture):
        """A window opened from the main window's menu by its access keys."""
        self.ecran.activer(main)
        self.ecran.touches(*touches)
        wid = self.ecran.fenetre(pid, titre, quoi)
        self.capture(capture, wid)
        return wid

    def decalageMenu(self, wid):
        # The client area of the main window is 160 pixels high; the menu bar
        # stands above it.
        return self.ecran.geometrie(wid)[0][3] - 2400 // TWIPS

    def lireStatistiques(self, wid):
        """The count row and the percent row of the statistics window."""
        comptes = [self.ecran.caseCliquee(wid, 1200 + 720 * i, 600, 495, 285) for i in range(9)]
        parts = [self.ecran.caseCliquee(wid, 1200 + 720 * i, 1080, 495, 285) for i in range(9)]
        return comptes, parts

    def lireSimulation(self, wid, lignes=8):
        """The counts column of the simulation window's table, as numbers,
        copied cell by cell; None before a run has ended."""
        e = self.ecran
        # The table: left of the chart, between the settings and the totals.
        e.cliquerPart(wid, 0.25, 0.5)
        e.touches("ctrl+Home", "Right")
        comptes = []
        for _ in range(lignes):
            subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"], env=e.env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=e.delai)
            e.touches("ctrl+c")
            texte = attendre(e.pressePapiers, e.delai, "nothing copied from the simulation's table")
            chiffres = re.sub(r"\D", "", texte)
            if not chiffres:
                return None
            comptes.append(int(chiffres))
            e.touches("Down")
        return comptes

    def simuler(self, main, pid):
        """Options > Simulation: a million draws of the preset, read back."""
        e = self.ecran
        simulation = self.ouvrir(main, pid, ("alt+o", "m"), "^Simulation : vos num.*fois$", "the simulation window",
                                 "simulation")
        if self.lireSimulation(simulation) is not None:
            raise Echec("the simulation window shows counts before any run")
        e.activer(simulation)
        e.touches("alt+l")
        comptes = attendre(lambda: self.lireSimulation(simulation), self.args.delai,
                           "the simulation of a million draws did not end")
        self.capture("simulation-resultats", simulation)
        if sum(comptes) != 1000000:
            raise Echec("the simulation's counts %r do not add up to a million" % comptes)
        # Some 314,000 draws with no match and 428,000 with one, give or take a few thousand.
        if not (300000 < comptes[0] < 330000 and 410000 < comptes[1] < 445000):
            raise Echec("the simulation's counts %r are far from the law" % comptes)
        self.loteries(simulation, pid, "alt+l", "Table des gains : ", "", "Powerball (États-Unis)")
        self.vies(simulation, pid, "", True)
        e.fermerParLaCase(simulation)
        e.disparue(pid, "^Simulation : vos num.*fois$", "the simulation window")

    def loteries(self, simulation, pid, lancer, table, suffixe, powerball):
        """EuroMillions, then the United States' Powerball, picked in the format
        list by typing their names, a million draws of each, their prize
        tables opened."""
        e = self.ecran
        # The list is sorted by the names shown: Australia's Powerball comes
        # just before the United States'.
        for tape, suite, nom, capture in (("EuroM", (), "EuroMillions", "euromillions"),
                                          ("Powerball", ("Down",), powerball, "powerball")):
            e.activer(simulation)
            e.touches("alt+o")
            e.taper(tape)
            if suite:
                e.touches(*suite)
            e.touches(lancer)
            comptes = attendre(lambda: self.lireSimulation(simulation, 1), self.args.delai,
                               "the simulation of %s did not end" % nom)
            self.capture("simulation-%s%s" % (capture, suffixe), simulation)
            # The prize table, one click away, says which lottery was played.
            e.activer(simulation)
            e.touches("alt+t")
            titre = "^%s%s$" % (re.escape(table), re.escape(nom))
            gains = e.fenetre(pid, titre, "the prize table of %s" % nom)
            self.capture("table-%s%s" % (capture, suffixe), gains)
            e.fermerParLaCase(gains)
            e.disparue(pid, titre, "the prize table of %s" % nom)
            if comptes[0] > 1000000:
                raise Echec("%s: %d lines won the top tier in a million draws" % (nom, comptes[0]))

    def vies(self, simulation, pid, suffixe, francais):
        """The lifetimes of the habit set in the simulation window, ten years
        of it, and its comparison on one budget, each captured."""
        e = self.ecran
        ouvrir, nombre, jouer, comparer = ("alt+v", "alt+v", "alt+j", "alt+m") if francais else ("alt+i", "alt+f", "alt+p", "alt+m")
        titreVies = "^Vies de cette habitude$" if francais else "^Lifetimes of this habit$"
        titreComparaison = "^Habitudes à budget égal$" if francais else "^Habits on one budget$"
        e.activer(simulation)
        # The number of draws: ten years at the format's two draws a week.
        e.touches("alt+n")
        e.touches("ctrl+a")
        e.taper("1040")
        e.touches(ouvrir)
        vies = e.fenetre(pid, titreVies, "the lifetime view")
        e.activer(vies)
        e.touches(nombre, "ctrl+a")
        e.taper("2000")
        e.touches(jouer)
        # Two thousand lifetimes of a thousand draws: well under a second.
        time.sleep(3)
        self.capture("vies%s" % suffixe, vies)
        e.touches(comparer)
        comparaison = e.fenetre(pid, titreComparaison, "the comparison on one budget")
        e.activer(comparaison)
        e.touches(jouer)
        time.sleep(5)
        self.capture("comparaison%s" % suffixe, comparaison)
        e.fermerParLaCase(comparaison)
        e.disparue(pid, titreComparaison, "the comparison on one budget")
        e.fermerParLaCase(vies)
        e.disparue(pid, titreVies, "the lifetime view")

    def fermerPrincipale(self, wid, quoi):
        self.ecran.fermerParLaCase(wid)
        self.programme.attendreFin(self.args.delai, quoi)

    def verifierMiseAJourDemandee(self, attendues):
        # The check runs once the main window is up: its request may follow.
        def vues():
            return [r for r in self.serveur.requetes if r[0] == "/version.txt"]
        verTmp = os.path.join(self.programme.dossier, "ver.tmp")
        try:
            attendre(lambda: len(vues()) >= attendues and not os.path.exists(verTmp), self.args.delai, "")
        except Echec:
            pass
        if len(vues()) != attendues or any(agent != "Ondulaxe" for _, agent in vues()):
            raise Echec("update server requests: expected %d with the agent Ondulaxe, got %r" % (attendues, vues()))
        if os.path.exists(verTmp):
            raise Echec("ver.tmp was left in the program folder")

    def premierLancement(self):
        e = self.ecran
        if os.path.exists(self.programme.config):
            raise Echec("a settings file exists before the first start")
        pid = self.programme.lancer()
        main = self.principale(pid)
        self.verifierMiseAJourDemandee(1)
        self.capture("principale", main)

        # Seven numbers typed into the seven boxes, then the draw button.
        decalage = self.decalageMenu(main)
        e.cliquerTwips(main, 360, 240, 855, 285, decalage)
        for numero in NUMEROS:
            e.taper(numero)
            e.touches("Tab")
        self.capture("numeros", main)
        e.cliquerTwips(main, 1320, 960, 1815, 375, decalage)
        resultat = e.fenetre(pid, "^R.{1,2}sultat du tirage$", "the result box")
        self.capture("resultat", resultat)
        e.touches("Return")
        e.disparue(pid, "^R.{1,2}sultat du tirage$", "the result box")

        # Options > Statistics.
        stat = self.ouvrir(main, pid, ("alt+o", "s"), "^Statistiques de vos tirages$", "the statistics window", "statistiques")
        comptes, parts = self.lireStatistiques(stat)
        if comptes[8] != "1" or sorted(comptes[:8]) != ["0"] * 7 + ["1"]:
            raise Echec("the statistics do not show one draw: %r" % comptes)
        correspondances = comptes.index("1")
        attendues = ["100" if c == "1" else "0" for c in comptes]
        if parts != attendues:
            raise Echec("the percent row reads %r, expected %r" % (parts, attendues))

        # Simulated draws go into no statistics: the settings checked at the end hold one draw.
        self.simuler(main, pid)

        # Options > Languages, English picked with the mouse (the list is
        # in name order: English comes first).
        choix = self.ouvrir(main, pid, ("alt+o", "l"), "^Langue$", "the language chooser", "langues")
        e.cliquerTwips(choix, 120, 720, 1335, 240)
        e.disparue(pid, "^Langue$", "the language chooser")

        # Help > Rules, closed by its Ok button; Help > About, by its close box.
        regles = self.ouvrir(main, pid, ("alt+h", "r"), "^Rules of the game$", "the rules window in English", "regles")
        e.cliquerTwips(regles, 1853, 2640, 975, 375)
        e.disparue(pid, "^Rules of the game$", "the rules window")
        apropos = self.ouvrir(main, pid, ("alt+h", "a"), "^About de Vobi v2$", "the About window in English", "apropos")
        e.fermerParLaCase(apropos)
        e.disparue(pid, "^About de Vobi v2$", "the About window")

        # Quit by the close box, the statistics window still open.
        self.fermerPrincipale(main, "a click on the main window's close box")
        par = [0] * 8
        par[correspondances] = 1
        attendu = attenduConfig(self.args.copyright, "English", 1, par)
        if lire(self.programme.config) != attendu:
            raise Echec("settings file after the first run:\n%r\nexpected:\n%r" % (lire(self.programme.config), attendu))
        return comptes, parts, attendu

    def secondLancement(self, comptes, parts, config):
        e = self.ecran
        pid = self.programme.lancer()
        main = self.principale(pid)
        self.verifierMiseAJourDemandee(2)
        stat = self.ouvrir(main, pid, ("alt+o", "s"), "^Your draw statistics$", "the statistics window in English",
                           "statistiques-english")
        lus = self.lireStatistiques(stat)
        if lus != (comptes, parts):
            raise Echec("the second start shows %r, the first showed %r" % (lus, (comptes, parts)))
        simulation = self.ouvrir(main, pid, ("alt+o", "m"), "^Simulation: your numbers played millions of times$",
                                 "the simulation window in English", "simulation-english")
        self.loteries(simulation, pid, "alt+s", "Prize table: ", "-english", "Powerball (US)")
        self.vies(simulation, pid, "-english", False)
        e.fermerParLaCase(simulation)
        e.disparue(pid, "^Simulation: your numbers", "the simulation window in English")
        self.fermerPrincipale(main, "a click on the main window's close box")
        if lire(self.programme.config) != config:
            raise Echec("the second run changed the settings file: %r" % lire(self.programme.config))

    def lancerJusquALaQuestion(self):
        pid = self.programme.lancer()
        question = self.ecran.fenetre(pid, "^Vobi update$", "the update question")
        # The check never holds up the main window: it is up by then.
        if not self.ecran.fenetres(pid, "^Vrel Vobi$"):
            raise Echec("the main window is not shown when the update question comes")
        return pid, question

    def miseAJour(self, config):
        e = self.ecran
        marque = os.path.join(self.programme.dossier, "updater-started")
        self.programme.ecrire("Update.exe", '#!/bin/sh\necho "$$" > "%s"\n' % marque)
        os.chmod(os.path.join(self.programme.dossier, "Update.exe"), 0o755)
        self.serveur.version = b"Ver=2.0.0.5\r\n"

        # No: the game goes on, and quits through File > Quit.
        pid, question = self.lancerJusquALaQuestion()
        self.capture("mise-a-jour", question)
        e.activer(question)
        e.touches("Escape")
        main = self.principale(pid)
        self.verifierMiseAJourDemandee(3)
        if os.path.exists(marque):
            raise Echec("the updater started although the player said No")
        self.capture("apres-non", main)
        e.touches("alt+f", "q")
        self.programme.attendreFin(self.args.delai, "File > Quit")
        if lire(self.programme.config) != config:
            raise Echec("the run after No changed the settings: %r" % lire(self.programme.config))

        # Yes: on Linux there is no updater to hand over to. The product's
        # page opens with the desktop's opener, never "Update.exe", and the
        # game goes on; Help > Update opens the page again.
        ouvreurs = os.path.join(os.path.dirname(self.programme.dossier), "ouvreurs")
        os.makedirs(ouvreurs, exist_ok=True)
        ouvertes = os.path.join(ouvreurs, "ouvertes")
        with open(os.path.join(ouvreurs, "xdg-open"), "w") as f:
            f.write('#!/bin/sh\necho "$*" >> "%s"\n' % ouvertes)
        os.chmod(os.path.join(ouvreurs, "xdg-open"), 0o755)
        chemin = self.programme.env.get("PATH", os.environ.get("PATH", ""))
        self.programme.env["PATH"] = ouvreurs + os.pathsep + chemin

        def pages():
            return lire(ouvertes).decode().splitlines() if os.path.exists(ouvertes) else []
        pid, question = self.lancerJusquALaQuestion()
        e.activer(question)
        e.touches("Return")
        e.disparue(pid, "^Vobi update$", "the update question")
        attendre(lambda: len(pages()) == 1, self.args.delai, "Yes to the update did not open the product's page")
        main = self.principale(pid)
        e.activer(main)
        e.touches("alt+h", "u")
        attendre(lambda: len(pages()) == 2, self.args.delai, "Help > Update did not open the product's page")
        if any(page != "https://vobi.vrel.fr/" for page in pages()):
            raise Echec("the opener was asked for %r, expected the product's page" % pages())
        if os.path.exists(marque):
            raise Echec("Update.exe started on Linux")
        self.capture("apres-oui", main)
        e.touches("alt+f", "q")
        self.programme.attendreFin(self.args.delai, "File > Quit after the page opened")
        if lire(self.programme.config) != config:
            raise Echec("the run after Yes changed the settings: %r" % lire(self.programme.config))
        self.verifierMiseAJourDemandee(4)

    def jouer(self):
        comptes, parts, config = self.premierLancement()
        self.secondLancement(comptes, parts, config)
        self.miseAJour(config)

    def fermer(self, echec):
        if echec and self.ecran:
            try:
                self.ecran.capturer(os.path.join(self.args.sortie, "echec.png"))
            except Exception as e:  # the capture only helps the diagnosis
                print("no capture of the failure: %s" % e, file=sys.stderr)
        if self.programme:
            self.programme.arreter()
            if echec and os.path.exists(self.programme.journal):
                with open(self.programme.journal, errors="replace") as journal:
                    sys.stderr.write("program output:\n" + journal.read())
        if self.ecran:
            self.ecran.fermer()
        if self.serveur:
            self.serveur.fermer()


def main():
    analyse = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    analyse.add_argument("--programme", required=True, help="the program folder (the build's bin)")
    analyse.add_argument("--sortie", required=True, help="where the captures go")
    analyse.add_argument("--copyright", required=True, help="the copyright line of the settings file")
    analyse.add_argument("--delai", type=int, default=int(os.environ.get("VOBI_E2E_DELAI", "20")),
                         help="seconds a window may take to appear")
    args = analyse.parse_args()

    return executer(args, Partie, OUTILS, "", "./vobi.sh test")


def executer(args, Jeu, outils, prefixe, installe):
    """Plays `Jeu(args)` in a scratch folder once the tools are there: its
    captures (named from `prefixe`) replace the last run's in args.sortie.
    The exit code of the end-to-end tests."""
    manquants = [o for o in outils if not shutil.which(o)]
    if manquants:
        print("%s: %s missing (%s installs them)"
              % ("FAILED" if os.environ.get("VOBI_E2E_OBLIGATOIRE") else "skipped", ", ".join(manquants), installe))
        return 1 if os.environ.get("VOBI_E2E_OBLIGATOIRE") else 77

    os.makedirs(args.sortie, exist_ok=True)
    for nom in os.listdir(args.sortie):
        if nom.startswith(prefixe) and nom.endswith(".png"):
            os.remove(os.path.join(args.sortie, nom))
    # A hang-up of the test runner ends the children too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    with tempfile.TemporaryDirectory(prefix="vobi-e2e-") as dossier:
        partie = Jeu(args)
        echec = True
        try:
            partie.preparer(dossier)
            partie.jouer()
            echec = False
        except Echec as e:
            print("FAILED: %s" % e, file=sys.stderr)
        finally:
            partie.fermer(echec)
    print("captures in %s" % args.sortie)
    return 1 if echec else 0

if __name__ == "__main__":
    sys.exit(main())
