#include "windows/Fenetre.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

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
}

void Fenetre::PreparerBouton(QPushButton* bouton)
{
    // Outside a dialog, an auto-default button takes Enter only while it has
    // the focus; it is never pressed from another control.
    bouton->setAutoDefault(true);
    bouton->setDefault(false);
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
