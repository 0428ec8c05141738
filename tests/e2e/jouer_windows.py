#!/usr/bin/env python3
"""Plays the Windows build under Wine as a Windows player would.

A private Xvfb display with a window manager, a Wine prefix of its own, a
copy of the portable program folder (nothing else on Wine's search path)
whose update and report files point at a local HTTP server. It plays a first
start, a draw typed and clicked, the statistics window and a quit by the close
box; checks the settings file byte for byte in the prefix's roaming
application-data folder; starts again, reads the saved statistics and plays
the simulation window with its lifetimes and their comparison, in French then
in English; ends the Windows session after a draw and under a draw's result
box; plays two copies at once; starts with the settings file held open by
another Windows process; starts the updater from Help > Update; then installs
and uninstalls the installer silently. Captures of the windows go to the output folder.

Exits 0 on success, 1 on a failure (with a message and a capture of the whole
screen), 77 when the tools are missing and VOBI_E2E_OBLIGATOIRE is not set.
"""

import argparse
import glob
import json
import os
import select
import shutil
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jouer import (NUMEROS, Echec, Ecran, Serveur, attendre, attenduConfig,  # noqa: E402
                   executer, lire)

OUTILS = ("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "wine", "wineboot", "wineserver")

PRINCIPALE = "^Vrel Vobi$"
RESULTAT = "^R.{1,2}sultat du tirage$"
STATISTIQUES = "^Statistiques de vos tirages$"
SIMULATION = "^Simulation : vos num.*fois$"
ERREUR = "^(Erreur|Error)( \\[BUG\\])?$"


class Wine:
    """A prefix of the test's own: a copy of the stage's fresh one when it
    has one, else a new one."""

    def __init__(self, dossier, ecran, delai):
        self.delai = delai
        self.prefixe = os.path.join(dossier, "wine")
        self.env = dict(ecran.env, WINEPREFIX=self.prefixe, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        for cle in ("WINEPATH", "VOBI_DONNEES_JETABLES", "QT_QPA_PLATFORM"):
            self.env.pop(cle, None)
        source = os.environ.get("WINEPREFIX")
        if source and os.path.isfile(os.path.join(source, "system.reg")):
            subprocess.run(["wineserver", "-w"], env=dict(os.environ, WINEPREFIX=source), timeout=60)
            shutil.copytree(source, self.prefixe, symlinks=True)
        else:
            self.lancer(["wineboot", "-i"], attendre=True, delai=300)
        self.attendreServeur()

    def lancer(self, commande, cwd=None, attendre=False, delai=None, journal=None):
        processus = subprocess.Popen(commande, cwd=cwd, env=self.env, stdin=subprocess.DEVNULL,
                                     stdout=journal or subprocess.DEVNULL, stderr=subprocess.STDOUT)
        if attendre:
            try:
                code = processus.wait(delai or self.delai)
            except subprocess.TimeoutExpired:
                processus.kill()
                raise Echec("%s did not end within %d s" % (" ".join(commande), delai or self.delai))
            if code != 0:
                raise Echec("%s ended with code %d" % (" ".join(commande), code))
        return processus

    def attendreServeur(self):
        """Waits until no program of the prefix runs any more."""
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=max(self.delai, 60))

    def arreter(self):
        subprocess.run(["wineserver", "-k"], env=self.env, timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def drive_c(self, *chemin):
        return os.path.join(self.prefixe, "drive_c", *chemin)

    def roaming(self):
        trouves = glob.glob(self.drive_c("users", "*", "AppData", "Roaming"))
        trouves = [t for t in trouves if os.path.basename(os.path.dirname(os.path.dirname(t))) != "Public"]
        if len(trouves) != 1:
            raise Echec("no single roaming application-data folder in the prefix: %r" % trouves)
        return trouves[0]

    def registre(self, cle):
        """The values under a registry key, as `reg query` prints them; None
        when the key is missing."""
        r = subprocess.run(["wine", "reg", "query", cle], env=self.env, capture_output=True, text=True,
                           timeout=self.delai)
        return r.stdout if r.returncode == 0 else None


class PartieWindows:
    def __init__(self, args):
        self.args = args
        self.serveur = self.ecran = self.wine = self.processus = self.journal = None
        self.captures = 0

    # --- Set-up ---------------------------------------------------------------

    def preparer(self, dossier):
        self.dossier = dossier
        self.serveur = Serveur()
        self.ecran = Ecran(dossier, self.args.delai)
        self.wine = Wine(dossier, self.ecran, self.args.delai)
        self.programme = os.path.join(dossier, "Vobi")
        shutil.copytree(self.args.programme, self.programme)
        for nom in ("ver.tmp", "erreur.txt", "Update.exe"):
            if os.path.exists(os.path.join(self.programme, nom)):
                os.remove(os.path.join(self.programme, nom))
        base = "http://127.0.0.1:%d" % self.serveur.port
        self.ecrire("Update.cfg", "Url=%s/version.txt\r\nVers=Version.txt\r\n" % base)
        self.ecrire("Rapport.cfg", "[Vrel - Vobi - Rapport]\r\nUrl=%s/bug.php\r\nAcces=vuno\r\n" % base)
        self.config = os.path.join(self.wine.roaming(), "Vrel Interactives", "Vobi v2.ini")
        self.journal = open(os.path.join(dossier, "vobi.log"), "ab")

    def ecrire(self, nom, texte):
        with open(os.path.join(self.programme, nom), "wb") as f:
            f.write(texte.encode("cp1252"))

    def capture(self, nom, wid):
        self.captures += 1
        self.ecran.capturer(os.path.join(self.args.sortie, "windows-%02d-%s.png" % (self.captures, nom)), wid)

    # --- Windows of the game ----------------------------------------------------

    def fenetres(self, titre):
        sortie = self.ecran.x(["xdotool", "search", "--all", "--onlyvisible", "--name", titre])
        return [int(w) for w in sortie.split()]

    def fenetre(self, titre, quoi):
        return attendre(lambda: self.fenetres(titre), self.args.delai,
                        "%s (title matching %r) did not appear within %d s" % (quoi, titre, self.args.delai))[0]

    def disparue(self, titre, quoi):
        attendre(lambda: not self.fenetres(titre), self.args.delai,
                 "%s (title matching %r) was still open after %d s" % (quoi, titre, self.args.delai))

    def demarrer(self):
        self.processus = self.wine.lancer(["wine", os.path.join(self.programme, "vobi.exe")], cwd=self.programme,
                                          journal=self.journal)
        main = self.fenetre(PRINCIPALE, "the main window")
        self.ecran.activer(main)
        return main

    def attendreFin(self, quoi, tue=False, seul=True):
        """`tue`: the system may end the process itself, as Windows does
        once the session has ended. `seul`: no other Windows program runs,
        so the prefix's server winds down too."""
        try:
            code = self.processus.wait(self.args.delai)
        except subprocess.TimeoutExpired:
            raise Echec("the program was still running %d s after %s" % (self.args.delai, quoi))
        if code != 0 and not tue:
            raise Echec("the program ended with code %d after %s" % (code, quoi))
        if seul:
            self.wine.attendreServeur()

    def decalageMenu(self, wid, hauteur=2400):
        """What stands above the client area of a window `hauteur` twips
        high: Wine draws the title bar inside the window."""
        return self.ecran.geometrie(wid)[0][3] - hauteur // 15

    def ouvrir(self, main, touches, titre, quoi):
        self.ecran.activer(main)
        self.ecran.touches(*touches)
        return self.fenetre(titre, quoi)

    def fermerParLaCase(self, main, quoi, seul=True):
        self.ecran.fermerParLaCase(main)
        self.attendreFin(quoi, seul=seul)

    def montrerResultat(self, main, taper=True):
        """Seven numbers typed into the seven boxes (or those of the last
        draw kept), the draw button clicked: the result box."""
        e = self.ecran
        e.activer(main)
        decalage = self.decalageMenu(main)
        if taper:
            e.cliquerTwips(main, 360, 240, 855, 285, decalage)
            for numero in NUMEROS:
                e.taper(numero)
                e.touches("Tab")
        e.cliquerTwips(main, 1320, 960, 1815, 375, decalage)
        return self.fenetre(RESULTAT, "the result box")

    def tirer(self, main, capture=None, taper=True):
        """A draw, its result box closed with Enter."""
        e = self.ecran
        resultat = self.montrerResultat(main, taper)
        if capture:
            self.capture(capture, resultat)
        e.activer(resultat)
        e.touches("Return")
        self.disparue(RESULTAT, "the result box")

    def chiffres(self, stat):
        """The pixels of the statistics window's two rows of boxes: Wine's
        clipboard does not reach the X selections, so the figures are
        compared as they are drawn."""
        return self.pixels(stat, 1140, 540, 720 * 8 + 495 + 120, 1080 + 285 + 60 - 540)

    def pixels(self, wid, gauche, haut, largeur, hauteur):
        """The pixels of a rectangle of the client area, given in twips."""
        self.ecran.x(["xdotool", "mousemove", "0", "0"])
        time.sleep(0.5)  # the last paint reaches the frame buffer
        (x, y, _, _), _ = self.ecran.geometrie(wid)
        gauche, haut = x + gauche // 15, y + haut // 15
        largeur, hauteur = largeur // 15, hauteur // 15
        with open(os.path.join(self.ecran.dossierFb, "Xvfb_screen0"), "rb") as f:
            donnees = f.read()
        entete = struct.unpack(">25I", donnees[:100])
        debut = entete[0] + 12 * entete[19]
        parLigne = entete[12]
        return b"".join(donnees[debut + ligne * parLigne + 4 * gauche: debut + ligne * parLigne + 4 * (gauche + largeur)]
                        for ligne in range(haut, haut + hauteur))

    def simuler(self, main):
        """Options > Simulation: EuroMillions picked by typing its name, a
        million draws played, the window and the prize table captured."""
        e = self.ecran
        simulation = self.ouvrir(main, ("alt+o", "m"), SIMULATION, "the simulation window")
        e.activer(simulation)
        etat = lambda: self.pixels(simulation, 4800, 1860, 9960, 285)
        vide = etat()
        e.touches("alt+o")
        e.taper("EuroM")
        e.touches("alt+l")
        # The status line tells the end of the run: Wine's clipboard does
        # not reach the X selections.
        attendre(lambda: etat() != vide, self.args.delai, "the simulation of EuroMillions showed no status")
        time.sleep(2)
        self.capture("simulation-euromillions", simulation)
        e.activer(simulation)
        e.touches("alt+t")
        gains = self.fenetre("^Table des gains : EuroMillions$", "the prize table of EuroMillions")
        self.capture("table-euromillions", gains)
        # Wine places the table again once shown: its Close button's access
        # key closes it wherever it ends up.
        e.activer(gains)
        e.touches("alt+f")
        self.disparue("^Table des gains : EuroMillions$", "the prize table of EuroMillions")
        self.vies(simulation)
        e.activer(simulation)
        e.touches("alt+f")
        self.disparue(SIMULATION, "the simulation window")

    def vies(self, simulation, anglais=False):
        """The lifetimes of the habit set, ten years of it, and their
        comparison on one budget, each captured."""
        e = self.ecran
        ouvrir, nombre, jouer, comparer, fermer = (("alt+i", "alt+f", "alt+p", "alt+m", "alt+l") if anglais
                                                   else ("alt+v", "alt+v", "alt+j", "alt+m", "alt+f"))
        titreVies = "^Lifetimes of this habit$" if anglais else "^Vies de cette habitude$"
        titreComparaison = "^Habits on one budget$" if anglais else "^Habitudes à budget égal$"
        suffixe = "-english" if anglais else ""
        e.activer(simulation)
        e.touches("alt+n")
        e.touches("ctrl+a")
        e.taper("1040")
        e.touches(ouvrir)
        vies = self.fenetre(titreVies, "the lifetime view")
        e.activer(vies)
        e.touches(nombre, "ctrl+a")
        e.taper("2000")
        self.calculer(vies, jouer, "the lifetimes")
        self.capture("vies" + suffixe, vies)
        e.activer(vies)
        e.touches(comparer)
        comparaison = self.fenetre(titreComparaison, "the comparison on one budget")
        e.activer(comparaison)
        self.calculer(comparaison, jouer, "the comparison on one budget")
        self.capture("comparaison" + suffixe, comparaison)
        e.activer(comparaison)
        e.touches(fermer)
        self.disparue(titreComparaison, "the comparison on one budget")
        e.activer(vies)
        e.touches(fermer)
        self.disparue(titreVies, "the lifetime view")

    def calculer(self, wid, touche, quoi):
        """The key that starts a run in the window, then a wait until the
        window changed and stays still for two seconds."""
        e = self.ecran
        image = lambda: self.pixels(wid, 0, 0, *(15 * c for c in e.geometrie(wid)[0][2:]))
        avant = image()
        e.activer(wid)
        e.touches(touche)
        attendre(lambda: image() != avant, self.args.delai, "%s showed nothing" % quoi)
        images = [image()]

        def immobile():
            time.sleep(2)
            images.append(image())
            return images[-1] == images[-2]

        attendre(immobile, self.args.delai, "%s kept changing" % quoi)

    def langue(self, main, titre, touches):
        """Options > Languages, a language picked from the keyboard."""
        choix = self.ouvrir(main, ("alt+o", "l"), titre, "the language chooser")
        self.ecran.activer(choix)
        self.ecran.touches(*touches)
        self.disparue(titre, "the language chooser")

    def simulerEnAnglais(self, main):
        """The program switched to English (first in the chooser's list), its
        lifetimes and comparison captured, then switched back to French
        (last in the list)."""
        e = self.ecran
        self.langue(main, "^Langue$", ("Home", "space"))
        simulation = self.ouvrir(main, ("alt+o", "m"), "^Simulation: your numbers played millions of times$",
                                 "the simulation window in English")
        e.activer(simulation)
        e.touches("alt+o")
        e.taper("EuroM")
        self.vies(simulation, anglais=True)
        e.activer(simulation)
        e.touches("alt+l")
        self.disparue("^Simulation: your numbers", "the simulation window in English")
        self.langue(main, "^Language$", ("End",))

    def requetesVersion(self):
        return [r for r in self.serveur.requetes if r[0] == "/version.txt"]

    # --- The plays --------------------------------------------------------------

    def premierLancement(self):
        e = self.ecran
        if os.path.exists(self.config):
            raise Echec("a settings file exists before the first start")
        main = self.demarrer()
        attendre(lambda: len(self.requetesVersion()) == 1, self.args.delai,
                 "the start-up update check reached no server: %r" % self.serveur.requetes)
        if self.requetesVersion()[0][1] != "Ondulaxe":
            raise Echec("the update check's agent is %r" % self.requetesVersion()[0][1])
        self.capture("principale", main)

        # The statistics window stays open through the draw, which refreshes it.
        stat = self.ouvrir(main, ("alt+o", "s"), STATISTIQUES, "the statistics window")
        self.zero = self.chiffres(stat)
        self.ecran.activer(main)
        self.tirer(main, "resultat")
        self.capture("tirage", main)
        self.ecran.activer(stat)
        self.capture("statistiques", stat)
        apres = self.chiffres(stat)
        if apres == self.zero:
            raise Echec("the statistics window did not change after the draw")

        self.fermerParLaCase(main, "a click on the main window's close box")
        texte = lire(self.config) if os.path.exists(self.config) else None
        if texte is None:
            raise Echec("no settings file in the roaming application-data folder (%s)" % self.config)
        attendus = []
        for correspondances in range(8):
            par = [0] * 8
            par[correspondances] = 1
            attendus.append(attenduConfig(self.args.copyright, "Francais", 1, par))
        if texte not in attendus:
            raise Echec("settings file after the first run:\n%r\nexpected one draw:\n%r" % (texte, attendus[0]))
        return apres, texte

    def secondLancement(self, statistiques, config):
        main = self.demarrer()
        stat = self.ouvrir(main, ("alt+o", "s"), STATISTIQUES, "the statistics window")
        self.capture("statistiques-relues", stat)
        if self.chiffres(stat) != statistiques:
            raise Echec("the second start does not show the statistics the first one showed")
        self.simuler(main)
        self.simulerEnAnglais(main)
        self.fermerParLaCase(main, "a click on the main window's close box")
        if lire(self.config) != config:
            raise Echec("the second run changed the settings file: %r" % lire(self.config))

    def finDeSession(self):
        """The Windows session ends (Wine sends WM_QUERYENDSESSION and
        WM_ENDSESSION): the game closes through its shut-down and the draw of
        this run is in the file."""
        main = self.demarrer()
        self.tirer(main)
        self.wine.lancer(["wine", "wineboot", "--end-session"], attendre=True)
        self.attendreFin("the end of the Windows session", tue=True)
        texte = lire(self.config)
        if b"TirageTotal=2\r\n" not in texte:
            raise Echec("the draw made before the session ended is not in the file: %r" % texte)

    def comptes(self):
        """The settings file's counts of draws, by name."""
        lignes = lire(self.config).decode("cp1252").split("\r\n")
        return {cle: int(valeur) for cle, _, valeur in (l.partition("=") for l in lignes) if cle.startswith("Tirage")}

    def verifierAjout(self, avant, tirages, quoi):
        """The file counts `tirages` more draws, each in the total and at
        most once by its matches."""
        apres = self.comptes()
        ajouts = [apres["TirageDe%d" % n] - avant["TirageDe%d" % n] for n in range(1, 8)]
        if apres["TirageTotal"] - avant["TirageTotal"] != tirages or min(ajouts) < 0 or sum(ajouts) > tirages:
            raise Echec("%s: %d draws expected in the file, which went from %r to %r" % (quoi, tirages, avant, apres))

    def sansErreur(self):
        if self.fenetres(ERREUR):
            raise Echec("an error box appeared")

    def finDeSessionSousLeResultat(self):
        """The session ends while a draw's result box shows: the file counts
        that draw, by its matches too."""
        avant = self.comptes()
        main = self.demarrer()
        self.montrerResultat(main)
        self.wine.lancer(["wine", "wineboot", "--end-session"], attendre=True)
        self.attendreFin("the end of the Windows session under the result box", tue=True)
        self.verifierAjout(avant, 1, "the session ended under the result box")

    def deuxCopies(self):
        """A second copy starts while the first one draws and writes; both
        draw and close: the file counts every draw of both, and no error box
        ever shows."""
        avant = self.comptes()
        a = self.demarrer()
        premiere = self.processus
        # Out of the way of the second copy's window, which shows where
        # the first one did.
        self.ecran.x(["xdotool", "windowmove", str(a), "20", "40"], verifier=True)
        attendre(lambda: self.ecran.geometrie(a)[0][0] < 100, self.args.delai, "the first copy's window did not move")
        self.tirer(a)
        tiresA, tiresB = 1, 0
        seconde = self.wine.lancer(["wine", os.path.join(self.programme, "vobi.exe")], cwd=self.programme,
                                   journal=self.journal)
        # The first copy draws on while the second starts and reads the
        # file: each draw is written within a second.
        fin = time.monotonic() + self.args.delai
        while len(self.fenetres(PRINCIPALE)) < 2:
            if time.monotonic() > fin:
                raise Echec("the second copy's main window did not appear within %d s" % self.args.delai)
            self.sansErreur()
            self.tirer(a, taper=False)
            tiresA += 1
        b = next(w for w in self.fenetres(PRINCIPALE) if w != a)
        self.capture("deux-copies", b)
        for taper in (True, False):
            self.tirer(b, taper=taper)
            tiresB += 1
            self.tirer(a, taper=False)
            tiresA += 1
        self.sansErreur()
        self.processus = seconde
        self.fermerParLaCase(b, "closing the second copy", seul=False)
        self.processus = premiere
        self.fermerParLaCase(a, "closing the first copy")
        self.verifierAjout(avant, tiresA + tiresB, "two copies drew %d and %d times" % (tiresA, tiresB))

    def fichierTenu(self, config):
        """Another Windows program holds the file: the game starts on the
        defaults and leaves the file alone."""
        avant = os.stat(self.config).st_mtime_ns
        garde = subprocess.Popen(["wine", self.args.garder, self.config], env=self.wine.env,
                                 stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        try:
            pret, _, _ = select.select([garde.stdout], [], [], self.args.delai)
            if not pret or b"ouvert" not in garde.stdout.readline():
                raise Echec("the holding program could not open the settings file")
            main = self.demarrer()
            stat = self.ouvrir(main, ("alt+o", "s"), STATISTIQUES, "the statistics window")
            if self.chiffres(stat) != self.zero:
                raise Echec("a start with the file held open does not show the defaults")
            self.fermerParLaCase(main, "a close with the settings file held open", seul=False)
        finally:
            garde.kill()
            garde.wait()
            self.wine.attendreServeur()
        if lire(self.config) != config or os.stat(self.config).st_mtime_ns != avant:
            raise Echec("the settings file held open was written")

    def miseAJour(self):
        """Help > Update starts the updater beside the program and closes."""
        updater = os.path.join(self.programme, "Update.exe")
        shutil.copy(self.args.temoin, updater)
        marque = updater + ".lance"
        main = self.demarrer()
        self.ecran.touches("alt+a", "m")
        attendre(lambda: os.path.exists(marque), self.args.delai, "Help > Update did not start Update.exe")
        self.attendreFin("Help > Update")
        os.remove(updater)

    def installation(self):
        """The installer, silent, for all users (Wine's user is an
        administrator), then its uninstaller, silent too."""
        installeur = os.path.join(self.args.paquets, "Vobi-%s-setup.exe" % self.args.version)
        if not os.path.isfile(installeur):
            raise Echec("no installer at %s" % installeur)
        reglages = lire(self.config)
        self.wine.lancer(["wine", installeur, "/S"], attendre=True)
        self.wine.attendreServeur()
        dossier = self.wine.drive_c("Program Files", "Vrel Interactives", "Vobi")
        for nom in ("vobi.exe", "vobi-simulation.exe", "Qt6Core.dll", "platforms/qwindows.dll", "Langues/Francais.lng", "Update.cfg",
                    "Formats/classic.json", "Formats/euromillions.json", "Desinstaller.exe"):
            if not os.path.isfile(os.path.join(dossier, nom)):
                raise Echec("the installer left no %s in %s" % (nom, dossier))
        raccourci = glob.glob(self.wine.drive_c("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                                                "Vrel Interactives", "Vobi.lnk"))
        if not raccourci:
            raise Echec("the installer made no Start menu entry")
        cle = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vobi"
        valeurs = self.wine.registre(cle)
        if not valeurs or self.args.version not in valeurs or "Vrel Interactives" not in valeurs \
                or "Desinstaller.exe" not in valeurs:
            raise Echec("the uninstaller is not registered with its version and maker: %r" % valeurs)

        # The installed copy plays as the portable one does.
        self.processus = self.wine.lancer(["wine", os.path.join(dossier, "vobi.exe")], cwd=dossier,
                                          journal=self.journal)
        main = self.fenetre(PRINCIPALE, "the installed program's main window")
        self.ecran.activer(main)
        self.capture("installe", main)
        self.fermerParLaCase(main, "closing the installed program")
        self.console(dossier)

        self.wine.lancer(["wine", os.path.join(dossier, "Desinstaller.exe"), "/S"], attendre=True)
        attendre(lambda: not os.path.exists(dossier), self.args.delai, "the uninstaller left %s behind" % dossier)
        self.wine.attendreServeur()
        if self.wine.registre(cle) is not None:
            raise Echec("the uninstaller left its registry key")
        if glob.glob(self.wine.drive_c("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                                       "Vrel Interactives")):
            raise Echec("the uninstaller left the Start menu entry")
        if lire(self.config) != reglages:
            raise Echec("the uninstaller touched the player's settings file")

    def console(self, dossier):
        """The installed console program: EuroMillions' odds as JSON, kept
        beside the captures."""
        chemin = os.path.join(self.args.sortie, "windows-vobi-simulation.json")
        with open(chemin, "wb") as sortie:
            self.wine.lancer(["wine", os.path.join(dossier, "vobi-simulation.exe"), "--format", "euromillions",
                              "--odds", "--json"], cwd=self.args.sortie, attendre=True, journal=sortie)
        texte = lire(chemin).decode("utf-8", "replace")
        try:
            cotes = json.loads(texte[texte.index("{"):texte.rindex("}") + 1])
        except ValueError:
            raise Echec("vobi-simulation.exe printed no JSON: %r" % texte[:300])
        if cotes.get("format") != "euromillions" or cotes.get("currency") != "EUR" \
                or len(cotes.get("tiers", [])) != 13 or cotes["tiers"][0].get("probability") != "1/139838160":
            raise Echec("vobi-simulation.exe gave other odds: %r" % texte[:300])

    def jouer(self):
        statistiques, config = self.premierLancement()
        self.secondLancement(statistiques, config)
        self.finDeSession()
        self.finDeSessionSousLeResultat()
        self.deuxCopies()
        self.fichierTenu(lire(self.config))
        self.miseAJour()
        self.installation()

    def fermer(self, echec):
        if echec and self.ecran:
            try:
                self.ecran.capturer(os.path.join(self.args.sortie, "windows-echec.png"))
            except Exception as e:  # the capture only helps the diagnosis
                print("no capture of the failure: %s" % e, file=sys.stderr)
        if self.processus and self.processus.poll() is None:
            self.processus.kill()
            self.processus.wait()
        if self.wine:
            self.wine.arreter()
        if echec and self.journal:
            self.journal.close()
            with open(self.journal.name, errors="replace") as f:
                sys.stderr.write("program output:\n" + f.read()[-4000:])
        if self.ecran:
            self.ecran.fermer()
        if self.serveur:
            self.serveur.fermer()


def main():
    analyse = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    analyse.add_argument("--programme", required=True, help="the Windows program folder (build-windows/bin)")
    analyse.add_argument("--paquets", required=True, help="where the zip and the installer are")
    analyse.add_argument("--temoin", required=True, help="the stand-in program that records its start")
    analyse.add_argument("--garder", required=True, help="the program that holds a file open")
    analyse.add_argument("--sortie", required=True, help="where the captures go")
    analyse.add_argument("--copyright", required=True, help="the copyright line of the settings file")
    analyse.add_argument("--version", required=True, help="the program's version")
    analyse.add_argument("--delai", type=int, default=int(os.environ.get("VOBI_E2E_DELAI", "60")),
                         help="seconds a window may take to appear")
    args = analyse.parse_args()

    return executer(args, PartieWindows, OUTILS, "windows-", "./vobi.sh windows")

if __name__ == "__main__":
    sys.exit(main())
