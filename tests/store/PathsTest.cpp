#include "store/Paths.h"

#include "support/TestDir.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace store;

namespace {

TEST(Paths, ProgramDirEndsInASeparator)
{
    TestDir dir;
    EXPECT_TRUE(paths::programDir().endsWith(u'/'));
    EXPECT_EQ(paths::inProgramDir(QStringLiteral("VELTCfg.txt")), dir.file(QStringLiteral("VELTCfg.txt")));
}

TEST(Paths, ResolveWindowsSpellings)
{
    TestDir dir;
    QDir().mkpath(dir.file(QStringLiteral("Data")));
    QDir().mkpath(dir.file(QStringLiteral("Temp")));
    QDir().mkpath(dir.file(QStringLiteral("ciselniky")));
    TestDir::writeBytes(dir.file(QStringLiteral("Data/0000000123-1.dbf")), "x");
    TestDir::writeBytes(dir.file(QStringLiteral("ciselniky/cis-a.dbf")), "x");
    TestDir::writeBytes(dir.file(QStringLiteral("ciselniky/Cis-F1.DBF")), "x");

    const struct
    {
        const char *given;
        const char *expected;
    } cases[] = {
        // the trailing dot of a table path
        {"Data\\0000000123-1.dbf.", "Data/0000000123-1.dbf"},
        // letter case: an existing file keeps its spelling
        {"Ciselniky\\Cis-A.DBF", "ciselniky/cis-a.dbf"},
        {"CISELNIKY/cis-f1.dbf", "ciselniky/Cis-F1.DBF"},
        // TEMP and Temp are one directory
        {"TEMP\\Struktura.dbf", "Temp/Struktura.dbf"},
        {"Temp\\", "Temp/"},
        // a missing file keeps the spelling given, under the existing directory
        {"DATA\\0000000999-2.dbf.", "Data/0000000999-2.dbf"},
        {"Novy\\Soubor.DBF", "Novy/Soubor.DBF"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(paths::resolve(dir.path() + QString::fromLatin1(c.given)),
                  dir.path() + QString::fromLatin1(c.expected))
            << c.given;
    }
    EXPECT_TRUE(paths::fileExists(dir.file(QStringLiteral("DATA\\0000000123-1.DBF."))));
    EXPECT_TRUE(paths::dirExists(dir.file(QStringLiteral("TEMP"))));
}

TEST(Paths, NamesOfAPathAsTheProgramFormsIt)
{
    EXPECT_EQ(paths::fileNameOf(QStringLiteral("/p/Data\\0000000123-1.dbf.")), QStringLiteral("0000000123-1.dbf."));
    EXPECT_EQ(paths::directoryOf(QStringLiteral("/p/Data\\0000000123-1.dbf.")), QStringLiteral("/p/Data\\"));
    EXPECT_EQ(paths::directoryOf(QStringLiteral("/p/Data/x.dbf")), QStringLiteral("/p/Data/"));
}

} // namespace
