// Starts as the program does (its lock on the program directory taken as app/main.cpp takes it)
// and says "shown" once the main window is on the screen with every window created; with
// --anchor it shows instead what a user would compare with: a main window of fifteen buttons
// with text, made with nothing of the program. The start-up benchmark times it.

#include "app/Program.h"
#include "app/TFormMain.h"
#include "store/Paths.h"
#include "store/ProgramLock.h"

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.contains(QStringLiteral("--anchor"))) {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Provozní evidence zdrojů znečišťování ovzduší"));
        window.resize(560, 470);
        auto *layout = new QGridLayout(&window);
        for (int i = 0; i < 15; ++i)
            layout->addWidget(new QPushButton(QStringLiteral("Tlačítko č. %1 – list").arg(i + 1), &window), i / 3, i % 3);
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
    store::ProgramLock lock;
    QString error;
    if (!lock.acquire(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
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
