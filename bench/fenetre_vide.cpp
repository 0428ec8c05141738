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
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return application.exec();
}
