// Linked beside the program's own main(): leaves as soon as the main window
// shows. exit(), not quit(): quit() would close the windows first.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace {

class Guetteur : public QObject {
protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Show && objet->objectName() == QLatin1String("Main")) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return false;
    }
};

void guetterAffichage()
{
    qApp->installEventFilter(new Guetteur);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(guetterAffichage)
