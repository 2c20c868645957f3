#include "app/Program.h"
#include "support/TestLocale.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created as the program creates it: the application object sets the C library's locale from
    // the environment, so a Czech run has the decimal comma in strtod and printf.
    QApplication app(argc, argv);
    app::prepareApplication(app);
    if (!testsupport::takeUpTestLocale())
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
