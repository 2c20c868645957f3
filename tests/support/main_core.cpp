#include "support/TestLocale.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // The application object sets the C library's locale from the environment, as in the program.
    QCoreApplication app(argc, argv);
    if (!testsupport::takeUpTestLocale())
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
