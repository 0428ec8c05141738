#pragma once

#include <QSize>

class QPushButton;
class QWidget;

// What every window of the program shares.
namespace Fenetre {

// The dark green background, red 0, green 128, blue 0.
void PeindreEnVert(QWidget* widget);

// A secondary window: a fixed tool window with a close box only, no icon,
// no task-bar entry, no owner, unloaded when closed.
void PreparerSecondaire(QWidget* fenetre, const char* nom, QSize client);

// A push button that Enter presses when it has the focus, as Space does.
// Only its own key: Enter in a text box presses nothing.
void PreparerBouton(QPushButton* bouton);

// Shows a window modeless, centred on the screen the first time, and brings
// it to the front.
void Montrer(QWidget* fenetre);

} // namespace Fenetre
