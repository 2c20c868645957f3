#include "Program.h"
#include "TFormMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    app::prepareApplication(application);
    app::TFormMain main;
    main.createWindows();
    main.show();
    return application.exec();
}
