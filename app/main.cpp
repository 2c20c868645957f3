#include "Program.h"
#include "TFormMain.h"

#include "store/ProgramLock.h"
#include "ui/Dialogs.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    app::prepareApplication(application);
    // A second program on the same directory would delete or replace the first one's tables.
    store::ProgramLock lock;
    QString error;
    if (!lock.acquire(&error)) {
        ui::Dialogs::error(nullptr, error);
        return 1;
    }
    app::TFormMain main;
    main.createWindows();
    main.show();
    return application.exec();
}
