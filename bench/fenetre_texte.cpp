// A second baseline: the same empty window with one line of text, so that
// it loads the fonts as any window that shows text must.
#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QLabel fenetre(QStringLiteral("Vrel Vobi"));
    fenetre.setFixedSize(297, 160);
    fenetre.show();
    // exit(), not quit(): quit() would close the windows first.
    QTimer::singleShot(0, &application, [] { QCoreApplication::exit(0); });
    return application.exec();
}
