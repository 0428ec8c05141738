// A generic Qt plugin that drives the real program from its standard input
// and tells on its standard output what it shows, so that tests can play it
// as a subprocess. Loaded by Qt itself through QT_QPA_GENERIC_PLUGINS; the
// program knows nothing of it.
//
// Commands, one a line:
//     tirer            clicks the draw button; the result box stays open
//     tirer N          N draws, each result box answered at once; then "tire N"
//     repondre R       answers the open box: ok, oui or non
//     declencher Nom   triggers the menu item of that name
//     liste            prints "liste " and the chooser's entries, joined by "|"
// Events:
//     montre Main MS   the main window shows, MS milliseconds after start
//     boite T<tab>X    a box shows, with its title and text (line breaks as "|")
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <cstdio>

namespace {

QWidget* fenetre(const QString& nom)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == nom)
            return w;
    }
    return nullptr;
}

void dire(const QString& ligne)
{
    const QByteArray octets = ligne.toUtf8() + '\n';
    [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, octets.constData(), size_t(octets.size()));
}

class Pilote : public QObject {
public:
    Pilote()
    {
        m_depart.start();
        qApp->installEventFilter(this);
        auto* entree = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(entree, &QSocketNotifier::activated, this, &Pilote::lire);
    }

    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() != QEvent::Show || !objet->isWidgetType())
            return false;
        if (objet->objectName() == QLatin1String("Main")) {
            dire(QStringLiteral("montre Main %1").arg(m_depart.elapsed()));
        } else if (auto* boite = qobject_cast<QMessageBox*>(objet)) {
            dire(QStringLiteral("boite ") + boite->windowTitle() + QLatin1Char('\t')
                + QString(boite->text()).replace(QLatin1Char('\n'), QLatin1Char('|')));
            // Only the result boxes: a question waits for its answer.
            if (m_repondreSeul && boite->button(QMessageBox::Ok))
                QTimer::singleShot(0, boite, [boite] { boite->button(QMessageBox::Ok)->click(); });
        }
        return false;
    }

private:
    void lire()
    {
        char octets[4096];
        const ssize_t n = ::read(STDIN_FILENO, octets, sizeof octets);
        if (n <= 0)
            return;
        m_tampon.append(octets, n);
        qsizetype fin;
        while ((fin = m_tampon.indexOf('\n')) >= 0) {
            const QString ligne = QString::fromUtf8(m_tampon.left(fin)).trimmed();
            m_tampon.remove(0, fin + 1);
            // Later commands wait for this one, which may open boxes.
            QTimer::singleShot(0, this, [this, ligne] { executer(ligne); });
        }
    }

    void executer(const QString& ligne)
    {
        const QStringList mots = ligne.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (mots.isEmpty())
            return;
        QWidget* principale = fenetre(QStringLiteral("Main"));
        const QString& commande = mots[0];
        if (commande == QLatin1String("tirer") && principale) {
            for (int i = 0; i < 7; ++i) {
                auto* choix = principale->findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(i));
                if (choix->text().isEmpty())
                    choix->setText(QString::number(i + 1));
            }
            auto* bouton = principale->findChild<QPushButton*>(QStringLiteral("Command1"));
            if (mots.size() == 1) {
                QTimer::singleShot(0, bouton, &QPushButton::click);
                return;
            }
            const int fois = mots[1].toInt();
            m_repondreSeul = true;
            for (int i = 0; i < fois; ++i)
                bouton->click();
            m_repondreSeul = false;
            dire(QStringLiteral("tire %1").arg(fois));
        } else if (commande == QLatin1String("repondre") && mots.size() == 2) {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!boite)
                return;
            const QMessageBox::StandardButton bouton = mots[1] == QLatin1String("oui") ? QMessageBox::Yes
                : mots[1] == QLatin1String("non")                                   ? QMessageBox::No
                                                                                    : QMessageBox::Ok;
            if (QAbstractButton* b = boite->button(bouton))
                QTimer::singleShot(0, b, &QAbstractButton::click);
        } else if (commande == QLatin1String("declencher") && mots.size() == 2 && principale) {
            if (auto* action = principale->findChild<QAction*>(mots[1]))
                action->trigger();
        } else if (commande == QLatin1String("liste")) {
            QStringList entrees;
            if (QWidget* choix = fenetre(QStringLiteral("Langueform"))) {
                auto* liste = choix->findChild<QListWidget*>(QStringLiteral("List1"));
                for (int i = 0; i < liste->count(); ++i)
                    entrees.append(liste->item(i)->text());
            }
            dire(QStringLiteral("liste ") + entrees.join(QLatin1Char('|')));
        }
    }

    QElapsedTimer m_depart;
    QByteArray m_tampon;
    bool m_repondreSeul = false;
};

class PilotePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "pilote.json")

public:
    QObject* create(const QString&, const QString&) override { return new Pilote; }
};

} // namespace

#include "Pilote.moc"
