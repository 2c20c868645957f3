#include "store/Paths.h"

#include "support/TestDir.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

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

// Where the program keeps its files: beside an executable that has its code lists and may write
// there, otherwise in the user's data folder with the installed code lists.
TEST(Paths, TheProgramDirectoryIsTheExecutablesOwnOrTheUsersOwn)
{
    QTemporaryDir temp;
    const auto at = [&temp](const QString &relative) { return temp.filePath(relative); };
    for (const char *folder : {"build/program/Ciselniky", "copy/ciselniky", "root/usr/bin", "root/usr/share/velt/Ciselniky",
                               "alone", "home"})
        ASSERT_TRUE(QDir().mkpath(at(QLatin1String(folder))));
    // What a program without installed code lists finds: those of a package installed here.
    const QString system = QFileInfo(QStringLiteral("/usr/share/velt/Ciselniky")).isDir()
                               ? QStringLiteral("/usr/share/velt/Ciselniky")
                               : QString();
    const struct
    {
        const char *executable;
        const char *dataHome; // relative to the temporary folder, or "" for none, or "!" for a relative one
        const char *expected; // relative to the temporary folder, with the trailing '/'
        bool perUser;
        QString installed;
    } cases[] = {
        {"build/program", "data", "build/program/", false, QString()},
        {"copy", "", "copy/", false, QString()}, // the code lists in another letter case
        {"root/usr/bin", "data", "data/velt/", true, at(QStringLiteral("root/usr/share/velt/Ciselniky"))},
        {"root/usr/bin", "", "home/.local/share/velt/", true, at(QStringLiteral("root/usr/share/velt/Ciselniky"))},
        {"root/usr/bin", "!", "home/.local/share/velt/", true, at(QStringLiteral("root/usr/share/velt/Ciselniky"))},
        {"alone", "", "home/.local/share/velt/", true, system},
    };
    for (const auto &c : cases) {
        const QString dataHome = QLatin1String(c.dataHome) == u"!" ? QStringLiteral("relative/data")
                                 : *c.dataHome                    ? at(QLatin1String(c.dataHome))
                                                                  : QString();
        const paths::ProgramPlace place = paths::chooseProgramPlace(at(QLatin1String(c.executable)), dataHome, at(QStringLiteral("home")));
        EXPECT_EQ(place.dir, at(QLatin1String(c.expected))) << c.executable << " " << c.dataHome;
        EXPECT_EQ(place.perUser, c.perUser) << c.executable;
        EXPECT_EQ(place.installedCodeLists, c.installed) << c.executable << " " << c.dataHome;
    }

    // A folder with the code lists that the user may not write to is no program directory
    // (root writes into every folder).
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(at(QStringLiteral("build/program"))).constData(), 0555), 0);
        const paths::ProgramPlace place = paths::chooseProgramPlace(at(QStringLiteral("build/program")), QString(), at(QStringLiteral("home")));
        EXPECT_EQ(place.dir, at(QStringLiteral("home/.local/share/velt/")));
        EXPECT_EQ(place.installedCodeLists, at(QStringLiteral("build/program/Ciselniky")));
        ::chmod(QFile::encodeName(at(QStringLiteral("build/program"))).constData(), 0755);
    }
}

// The user's program directory is made on the first start with copies of the installed code
// lists, which later starts bring up to an updated installation; what else is there stays.
TEST(Paths, TheUsersProgramDirectoryIsMadeWithTheInstalledCodeLists)
{
    QTemporaryDir temp;
    const QString installed = temp.filePath(QStringLiteral("usr/share/velt/Ciselniky"));
    ASSERT_TRUE(QDir().mkpath(installed));
    TestDir::writeBytes(installed + QStringLiteral("/Cis-A.DBF"), "nuts");
    TestDir::writeBytes(installed + QStringLiteral("/Cis-O.DBF"), "fuels");
    paths::ProgramPlace place;
    place.dir = temp.filePath(QStringLiteral("home/.local/share/velt/"));
    place.perUser = true;
    place.installedCodeLists = installed;
    const QString lists = place.dir + QStringLiteral("Ciselniky/");
    const auto inode = [](const QString &path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };

    QString error;
    QString warning;
    ASSERT_TRUE(paths::prepareProgramDir(place, &error, &warning)) << error.toStdString();
    EXPECT_EQ(warning, QString());
    EXPECT_EQ(QDir(lists).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("Cis-A.DBF"), QStringLiteral("Cis-O.DBF")}));
    EXPECT_EQ(TestDir::readBytes(lists + QStringLiteral("Cis-A.DBF")), QByteArray("nuts"));
    EXPECT_EQ(QFileInfo(lists + QStringLiteral("Cis-O.DBF")).lastModified(), QFileInfo(installed + QStringLiteral("/Cis-O.DBF")).lastModified());
    EXPECT_EQ(QFileInfo(place.dir).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), QFile::Permissions());

    // Unchanged lists are not copied again; a changed one is, and the user's own files stay.
    const ino_t fuels = inode(lists + QStringLiteral("Cis-O.DBF"));
    TestDir::writeBytes(place.dir + QStringLiteral("VELTCfg.txt"), "0000000123\r\n");
    TestDir::writeBytes(installed + QStringLiteral("/Cis-A.DBF"), "nuts 2027");
    ASSERT_TRUE(paths::prepareProgramDir(place, &error, &warning));
    EXPECT_EQ(warning, QString());
    EXPECT_EQ(inode(lists + QStringLiteral("Cis-O.DBF")), fuels);
    EXPECT_EQ(TestDir::readBytes(lists + QStringLiteral("Cis-A.DBF")), QByteArray("nuts 2027"));
    EXPECT_EQ(TestDir::readBytes(place.dir + QStringLiteral("VELTCfg.txt")), QByteArray("0000000123\r\n"));

    // Without installed code lists the program still starts, and says why the sheets will not
    // open, unless the directory already has them.
    place.installedCodeLists.clear();
    warning.clear();
    EXPECT_TRUE(paths::prepareProgramDir(place, &error, &warning));
    EXPECT_EQ(warning, QString());
    place.dir = temp.filePath(QStringLiteral("other/velt/"));
    EXPECT_TRUE(paths::prepareProgramDir(place, &error, &warning));
    EXPECT_TRUE(warning.contains(QStringLiteral("Číselníky programu nebyly nalezeny"))) << warning.toStdString();

    // A directory that cannot be made ends the start with the reason.
    TestDir::writeBytes(temp.filePath(QStringLiteral("soubor")), "x");
    place.dir = temp.filePath(QStringLiteral("soubor/velt/"));
    place.installedCodeLists = installed;
    error.clear();
    EXPECT_FALSE(paths::prepareProgramDir(place, &error, &warning));
    EXPECT_TRUE(error.contains(QStringLiteral("nelze vytvořit"))) << error.toStdString();
    EXPECT_TRUE(error.contains(temp.filePath(QStringLiteral("soubor/velt")))) << error.toStdString();

    // The executable's own folder is left as it is.
    place.dir = temp.filePath(QStringLiteral("own/"));
    place.perUser = false;
    EXPECT_TRUE(paths::prepareProgramDir(place, &error, &warning));
    EXPECT_FALSE(QFileInfo::exists(place.dir));
}

} // namespace
