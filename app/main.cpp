#include "Program.h"
#include "TFormMain.h"

#include "store/Paths.h"
#include "store/ProgramLock.h"
#include "ui/Dialogs.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    app::prepareApplication(application);
    // An installed program works in the user's own program directory, made on the first start.
    QString error;
    QString warning;
    if (!store::paths::prepareProgramDir(&error, &warning)) {
        ui::Dialogs::error(nullptr, error);
        return 1;
    }
    // A second program on the same directory would delete or replace the first one's tables.
    store::ProgramLock lock;
    if (!lock.acquire(&error)) {
        ui::Dialogs::error(nullptr, error);
        return 1;
    }
    if (!warning.isEmpty())
        ui::Dialogs::error(nullptr, warning);
    app::TFormMain main;
    main.createWindows();
    main.show();
    return application.exec();
}
