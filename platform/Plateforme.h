#pragma once

#include <QList>
#include <QString>

class QWidget;

// What the program asks of the windowing platform. The running program
// passes PlateformeQt to what needs it; tests pass a double that answers
// boxes from a script.
class Plateforme {
public:
    enum class Boutons { Ok, OuiNon };
    enum class Icone { Aucune, Erreur, Information };
    enum class Reponse { Ok, Oui, Non };
    enum class Style { NormalAvecFocus, MinimiseAvecFocus };
    // How a newer version reaches the copy of the program in a folder: its
    // updater, "Update.exe" beside it; a download from the product's web
    // page; or the system's package manager, which installed it.
    enum class MiseAJour { Programme, PageWeb, Paquet };

    virtual ~Plateforme() = default;

    // A modal box; CR LF in the text shows as a line break.
    virtual Reponse boiteMessage(const QString& texte, const QString& titre, Boutons boutons, Icone icone) = 0;
    // Starts a program by its full path, without arguments and without
    // waiting. Raises a failure when it cannot be started.
    virtual void lancer(const QString& programme, Style style) = 0;
    // Opens a web or "mailto:" address with the desktop's opener, the way
    // "explorer <address>" does on Windows. Raises a failure when the opener
    // cannot be started.
    virtual void ouvrirAdresse(const QString& adresse) = 0;
    // How the program in `dossierProgramme` is updated on this system.
    virtual MiseAJour modeMiseAJour(const QString& dossierProgramme) const = 0;
    // Ends the process on the spot: no window is unloaded, nothing is written.
    virtual void terminerImmediatement() = 0;
    // Handles the window events waiting in the queue, then returns.
    virtual void traiterEvenements() = 0;
    // The program's loaded windows, in no particular order: the visible
    // top-level widgets marked as the program's own (see marquer).
    virtual QList<QWidget*> fenetresChargees() = 0;

    // Marks a window as one of the program's, which fenetresChargees lists.
    static void marquer(QWidget* fenetre);
    static bool marquee(const QWidget* fenetre);
};
