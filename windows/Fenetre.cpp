#include "windows/Fenetre.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace {

// Watches one secondary window: counts its running handlers and holds back
// the deletion that a close during one of them would bring.
class Gardien : public QObject {
public:
    explicit Gardien(QWidget* fenetre)
        : QObject(fenetre)
        , m_fenetre(fenetre)
    {
        setObjectName(QStringLiteral("vobiGardien"));
        fenetre->installEventFilter(this);
    }

    static Gardien* de(QWidget* fenetre)
    {
        return fenetre ? fenetre->findChild<Gardien*>(QStringLiteral("vobiGardien"), Qt::FindDirectChildrenOnly) : nullptr;
    }

    void entrer() { ++m_occupations; }

    void sortir()
    {
        if (--m_occupations == 0 && m_aSupprimer)
            m_fenetre->deleteLater();
    }

    bool ferme() const { return m_ferme; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (objet == m_fenetre && evenement->type() == QEvent::Close) {
            m_ferme = true;
            // The close goes on and hides the window; only its deletion waits.
            if (m_occupations > 0 && m_fenetre->testAttribute(Qt::WA_DeleteOnClose)) {
                m_fenetre->setAttribute(Qt::WA_DeleteOnClose, false);
                m_aSupprimer = true;
            }
        }
        return false;
    }

private:
    QWidget* m_fenetre;
    int m_occupations = 0;
    bool m_aSupprimer = false;
    bool m_ferme = false;
};

} // namespace

void Fenetre::PeindreEnVert(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor(0, 128, 0));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void Fenetre::PreparerSecondaire(QWidget* fenetre, const char* nom, QSize client)
{
    fenetre->setObjectName(QString::fromLatin1(nom));
    fenetre->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    fenetre->setFixedSize(client);
    new Gardien(fenetre);
}

void Fenetre::Montrer(QWidget* fenetre)
{
    if (!fenetre->isVisible() && !fenetre->property("vobiCentree").toBool()) {
        fenetre->setProperty("vobiCentree", true);
        fenetre->adjustSize();
        if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
            QRect cadre = fenetre->frameGeometry();
            cadre.moveCenter(ecran->availableGeometry().center());
            fenetre->move(cadre.topLeft());
        }
    }
    fenetre->show();
    fenetre->raise();
    fenetre->activateWindow();
}

Fenetre::Occupee::Occupee(QWidget* fenetre)
    : m_fenetre(fenetre)
{
    if (Gardien* gardien = Gardien::de(fenetre))
        gardien->entrer();
}

Fenetre::Occupee::~Occupee()
{
    if (Gardien* gardien = Gardien::de(m_fenetre))
        gardien->sortir();
}

bool Fenetre::Occupee::chargee() const
{
    const Gardien* gardien = Gardien::de(m_fenetre);
    return m_fenetre && !(gardien && gardien->ferme());
}
