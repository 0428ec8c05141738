#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QProcessEnvironment>
#include <QLineEdit>
#include <QObject>
#include <QStringList>
#include <QWidget>

// The program's windows as a GUI test sees them.
namespace Fenetres {

// The visible top-level windows of type T.
template <class T>
QList<T*> ouvertes()
{
    QList<T*> trouvees;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* f = qobject_cast<T*>(w); f && f->isVisible())
            trouvees.append(f);
    }
    return trouvees;
}

// The one visible window of type T; nullptr when there is none or several.
template <class T>
T* seule()
{
    const QList<T*> trouvees = ouvertes<T>();
    return trouvees.size() == 1 ? trouvees.first() : nullptr;
}

// A window's control by its object name: "Command1", "Text1(8)", a menu
// item such as "OptUpdate". The test fails at once when there is none.
template <class T = QWidget>
T* enfant(const QObject* fenetre, const QString& nom)
{
    T* trouve = fenetre->findChild<T*>(nom);
    if (!trouve)
        qFatal("%s has no %s named %s", qPrintable(fenetre->objectName()), T::staticMetaObject.className(), qPrintable(nom));
    return trouve;
}

// The main window's box "Text1(index)": 0 to 6 the picks, 7 to 13 the
// drawn numbers.
inline QLineEdit* boite(const QWidget& principale, int index)
{
    return enfant<QLineEdit>(&principale, QStringLiteral("Text1(%1)").arg(index));
}

// Types the picks into the main window's seven boxes, 1 to 7 unless given;
// a box past the list is emptied.
inline void saisir(QWidget& principale,
    const QStringList& choix = { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
        QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7") })
{
    for (int i = 0; i < 7; ++i)
        boite(principale, i)->setText(choix.value(i));
}

// Closes every window still open and deletes those unloaded on close.
// Returns the names of the windows that were open, for a cleanup() check
// that a test left none behind.
inline QStringList fermerToutes()
{
    QStringList noms;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) {
            noms.append(w->objectName());
            w->close();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return noms;
}

// Sets `environnement` for a child on the offscreen platform with one
// screen of `logique` pixels at scale `echelle`: the screen's device pixels
// written to a file in `dossier`. False when the file cannot be written.
inline bool ecranSimule(QProcessEnvironment& environnement, QSize logique, const QString& echelle, const QString& dossier)
{
    const double e = echelle.toDouble();
    const QString chemin = QStringLiteral("%1/ecran-%2x%3-x%4.json").arg(dossier).arg(logique.width()).arg(logique.height()).arg(echelle);
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    fichier.write(QStringLiteral("{ \"screens\": [ { \"name\": \"vobi\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2, "
                                 "\"logicalDpi\": 96, \"dpr\": 1 } ] }\n")
                      .arg(qRound(logique.width() * e))
                      .arg(qRound(logique.height() * e))
                      .toUtf8());
    environnement.insert(QStringLiteral("QT_SCALE_FACTOR"), echelle);
    environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + chemin);
    return true;
}

} // namespace Fenetres
