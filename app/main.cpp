#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Provozní evidence zdrojů znečišťování ovzduší, VELT 2008"));
    window.show();
    return app.exec();
}
