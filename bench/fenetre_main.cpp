// The baseline of the start-up figures: the main window's widget tree built
// bare, with the same menus, boxes, button and label, the same sizes and the
// French texts, and no logic, file or network. Leaves once it shows.
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

namespace {

// Twips to pixels at 96 dots per inch.
int px(int twips)
{
    // Integer division, 15 twips to a pixel: 4455 gives 297 and 2400 gives 160. A remainder is
    // dropped, so 855 gives 57 and 120 gives 8.
    return twips / 15;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // CustomizeWindowHint drops the default buttons, leaving only a title, the system menu and
    // close: no minimize or maximize.
    QMainWindow fenetre(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    fenetre.setWindowTitle(QStringLiteral("Vrel Vobi"));
    auto* client = new QWidget(&fenetre);
    client->setFixedSize(px(4455), px(2400));
    // Without auto-fill, a child widget does not paint its palette's Window colour and the green
    // would not show.
    client->setAutoFillBackground(true);
    QPalette vert = client->palette();
    vert.setColor(QPalette::Window, QColor(0, 128, 0));
    client->setPalette(vert);
    fenetre.setCentralWidget(client);

    auto* label = new QLabel(QStringLiteral("Vos numéros :"), client);
    label->setGeometry(px(120), 0, px(1335), px(255));
    // Positions in twips. Indices 0–6, in the rows at 240 and 600, are the player's numbers; 7–13,
    // in the rows at 1440 and 1800, are the drawn ones.
    const int places[14][2] = { { 360, 240 }, { 1320, 240 }, { 2280, 240 }, { 3240, 240 }, { 840, 600 }, { 1800, 600 },
        { 2760, 600 }, { 360, 1440 }, { 1320, 1440 }, { 2280, 1440 }, { 3240, 1440 }, { 840, 1800 }, { 1800, 1800 },
        { 2760, 1800 } };
    for (int i = 0; i < 14; ++i) {
        auto* boite = new QLineEdit(client);
        boite->setGeometry(px(places[i][0]), px(places[i][1]), px(855), px(285));
        boite->setAlignment(Qt::AlignCenter);
        // The first seven take up to two characters each; the rest are disabled and show "?".
        if (i < 7) {
            boite->setMaxLength(2);
            boite->setToolTip(QStringLiteral("Votre numéro %1 (de 1 à 49)").arg(i + 1));
        } else {
            boite->setEnabled(false);
            boite->setText(QStringLiteral("?"));
        }
    }
    auto* bouton = new QPushButton(QStringLiteral("&Lancer le tirage"), client);
    bouton->setGeometry(px(1320), px(960), px(1815), px(375));

    QMenu* fichier = fenetre.menuBar()->addMenu(QStringLiteral("&Fichier"));
    fichier->addAction(QStringLiteral("&Quitter"));
    QMenu* options = fenetre.menuBar()->addMenu(QStringLiteral("&Options"));
    options->addAction(QStringLiteral("&Langues..."));
    options->addAction(QStringLiteral("&Rechercher les mises à jour au démarrage"))->setCheckable(true);
    options->addSeparator();
    options->addAction(QStringLiteral("&Statistiques"));
    options->addAction(QStringLiteral("Afficher les statistiques au &démarrage"))->setCheckable(true);
    QMenu* aide = fenetre.menuBar()->addMenu(QStringLiteral("&Aide"));
    aide->addAction(QStringLiteral("&Mettre à jour Vobi"));
    aide->addSeparator();
    aide->addAction(QStringLiteral("Faire un &don"));
    aide->addSeparator();
    aide->addAction(QStringLiteral("&Règles du jeu"));
    aide->addSeparator();
    aide->addAction(QStringLiteral("À &propos de Vobi"));
    // The main window's own layout, constrained to its size hint: menu bar plus the fixed client,
    // so the window cannot be resized.
    fenetre.layout()->setSizeConstraint(QLayout::SetFixedSize);

    fenetre.show();
    // exit(), not quit(): quit() would close the windows first.
    QTimer::singleShot(0, &application, [] { QCoreApplication::exit(0); });
    // The zero-delay timer fires only once exec() runs the event loop, after show() was called,
    // and the program then ends with status 0.
    return application.exec();
}
