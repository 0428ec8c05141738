#pragma once

#include "platform/PlateformeQt.h"

#include <QFont>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <initializer_list>
#include <span>

class QGridLayout;

class FichierLangue;
class QColor;
class QPushButton;

// What every window of the program shares.
namespace Fenetre {

// The captions of a box's Yes, No and OK buttons in the language file in
// use; each empty where the file has none.
PlateformeQt::Legendes legendesBoites(const FichierLangue& langue);

// The dark green background, red 0, green 128, blue 0.
void peindreEnVert(QWidget* widget);

// A secondary window: a fixed tool window with a close box only, no icon,
// no task-bar entry, no owner, unloaded when closed.
void preparerSecondaire(QWidget* fenetre, const char* nom, QSize client);

// One of Vobi's own windows: a tool window with a close box only, no icon,
// no task-bar entry, no owner, unloaded when closed; laid out, it grows and
// shrinks, and Esc closes it. `Fenetre::montrer` opens it at the size its
// layout asks for, within the screen it opens on.
void preparerExtensible(QWidget* fenetre, const char* nom);

// A laid-out window shown grows to the size its layout now asks for (new
// figures wider than the old), within the screen it is on, and stays on it.
void agrandir(QWidget* fenetre);

// Rows of controls in a grid: each row's label and first field in the two
// first columns, the rest side by side in the third, which takes the width.
void ranger(QGridLayout* grille, std::span<const std::initializer_list<QWidget*>> rangees);

// A push button that Enter presses when it has the focus, as Space does.
// Only its own key: Enter in a text box presses nothing.
void preparerBouton(QPushButton* bouton);

// The width in pixels that a label, a one-line text box or a button gives
// its text: the contents rectangle less the control's own margins.
qreal largeurDuTexte(const QWidget* controle);

// The type in which each of `textes` fits the text width of `controle`: the
// design's `police` when it fits, else the largest that does, trying at each
// size from the design's down by half a point the face itself and then its
// condensed form, down to 6 points. Every window fits its controls this way.
QFont policeQuiTient(const QWidget* controle, const QFont& police, const QStringList& textes);

// Gives `controle` the type that fits `textes`, from its design type (the
// type it had at the first call).
void ajuster(QWidget* controle, const QStringList& textes);

// Fits each one-line label and each button of a window to its current
// text; called whenever the texts change.
void ajusterTextes(QWidget* fenetre);

// A contrast of at least 4.5 to 1 between each text colour and its
// background (text on window, on base, on button, on highlight), in every
// state, disabled included: a colour short of it is darkened or lightened,
// keeping its hue, just enough. Applied to a window and to each of its
// controls that has colours of its own, once they are set.
void rendreLisible(QWidget* fenetre);

// Asks where to save a file, in a box titled `titre` that suggests `nom`
// (with its extension): in the player's documents folder the first time,
// then in the folder last saved to in this run. `extension` (without its
// dot) is added to a name the player gives without it. Empty when the
// player cancels.
QString cheminEnregistrement(QWidget* parent, const QString& titre, const QString& nom, const QString& filtre,
    const QString& extension);

// Shows a window modeless, centred on the screen the first time, and brings
// it to the front.
void montrer(QWidget* fenetre);

// Held by a handler of a secondary window for as long as it runs. A handler
// may run a nested event loop (a box, a report being sent) in which the
// window gets closed: it is then hidden at once, and deleted only when the
// last of its running handlers has returned.
class Occupee {
public:
    explicit Occupee(QWidget* fenetre);
    ~Occupee();
    Occupee(const Occupee&) = delete;
    Occupee& operator=(const Occupee&) = delete;

    // False once the window has been closed: the handler should stop there.
    bool chargee() const;

private:
    QPointer<QWidget> m_fenetre;
};

} // namespace Fenetre
