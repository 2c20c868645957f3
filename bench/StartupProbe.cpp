// Starts as the program does and says "shown" once the main window is on the screen with every
// window created; with --bare it shows a bare Qt window instead, with --bare-text the same with
// one label. The start-up benchmark times it.

#include "app/Program.h"
#include "app/TFormMain.h"
#include "store/Paths.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.contains(QStringLiteral("--bare")) || args.contains(QStringLiteral("--bare-text"))) {
        QWidget window;
        window.resize(560, 470);
        // The same window with one line of text pays the font set-up that any text needs.
        if (args.contains(QStringLiteral("--bare-text")))
            new QLabel(QStringLiteral("Provozní evidence"), &window);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return 1;
        window.repaint(); // painted, as the program's window is
        std::puts("shown");
        std::fflush(stdout);
        return 0;
    }
    if (args.size() > 1)
        store::paths::setProgramDir(args.last());
    app::prepareApplication(application);
    app::TFormMain main;
    main.createWindows();
    main.show();
    if (!QTest::qWaitForWindowExposed(&main))
        return 1;
    main.repaint();
    std::puts("shown");
    std::fflush(stdout);
    return 0;
}
