// The baseline: one empty fixed-size window, gone as soon as it shows.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget fenetre;
    fenetre.setFixedSize(297, 160);
    fenetre.show();
    // exit(), not quit(): quit() would close the windows first.
    QTimer::singleShot(0, &application, [] { QCoreApplication::exit(0); });
    return application.exec();
}
