#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

// What every window of the program shares.
namespace Fenetre {

// The dark green background, red 0, green 128, blue 0.
void PeindreEnVert(QWidget* widget);

// A secondary window: a fixed tool window with a close box only, no icon,
// no task-bar entry, no owner, unloaded when closed.
void PreparerSecondaire(QWidget* fenetre, const char* nom, QSize client);

// Shows a window modeless, centred on the screen the first time, and brings
// it to the front.
void Montrer(QWidget* fenetre);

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
