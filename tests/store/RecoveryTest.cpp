// What the start finds of a run that was stopped: its work files go, a switch to a new database
// is finished or given up, and the user is told which database is open.

#include "store/Config.h"
#include "store/Database.h"
#include "store/Journal.h"
#include "store/Paths.h"
#include "store/Recovery.h"
#include "store/Schemas.h"

#include "support/Records.h"
#include "support/TestDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace store;

namespace {

class Recovery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int n = 1; n <= 8; ++n)
            writeSheet(dir.file(QStringLiteral("Data/0000000123-%1.dbf").arg(n)), n, {{{QStringLiteral("IC"), QStringLiteral("0000000123")}}});
        ASSERT_TRUE(config::writeCurrentIC(QStringLiteral("0000000123")));
    }

    QStringList files(const QString &folder) const
    {
        return QDir(dir.file(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    TestDir dir;
};

TEST_F(Recovery, TheWorkFilesOfAStoppedRunGoAndNothingElse)
{
    const QStringList work = {QStringLiteral("Data/BuffHlp.dbf"), QStringLiteral("Data/BuffHlp.dbt"),
                              QStringLiteral("Data/.BuffHlp.dbf.tmp"), QStringLiteral("Data/Sumace.dbf"),
                              QStringLiteral("Data/sumace.DBT"), QStringLiteral("Data/.Sumace.dbf.tmp"),
                              QStringLiteral("Data/.0000000123-2.dbf.tmp"), QStringLiteral("TEMP/Struktura.dbf"),
                              QStringLiteral("TEMP/Struktura.dbt"), QStringLiteral("TEMP/.Struktura.dbf.tmp"),
                              QStringLiteral(".VELTCfg.txt.tmp")};
    for (const QString &name : work)
        TestDir::writeBytes(dir.file(name), "left by a kill");
    // The user's own files beside them stay.
    TestDir::writeBytes(dir.file(QStringLiteral("Data/poznamka.txt")), "mine");
    TestDir::writeBytes(dir.file(QStringLiteral("TEMP/0000000123_KALUN.zip")), "an export");

    const recovery::Report report = recovery::atStart();
    EXPECT_TRUE(report.messages.isEmpty()) << report.messages.join(u'\n').toStdString();
    EXPECT_TRUE(report.error.isEmpty());
    for (const QString &name : work)
        EXPECT_FALSE(QFileInfo::exists(dir.file(name))) << name.toStdString();
    QStringList expected;
    for (int n = 1; n <= 8; ++n)
        expected.append(QStringLiteral("0000000123-%1.dbf").arg(n));
    expected.append(QStringLiteral("poznamka.txt"));
    EXPECT_EQ(files(QStringLiteral("Data")), expected);
    EXPECT_EQ(files(QStringLiteral("TEMP")), QStringList({QStringLiteral("0000000123_KALUN.zip")}));
}

TEST_F(Recovery, ANewDatabaseLeftUnfinishedGoesAndTheOldOneIsSaidToBeOpen)
{
    writeSheet(dir.file(QStringLiteral("DataNova/0000000456-1.dbf")), 1, {});
    const recovery::Report report = recovery::atStart();
    ASSERT_EQ(report.messages.size(), 1);
    EXPECT_TRUE(report.messages.first().contains(QStringLiteral("otevřena je původní databáze 0000000123")))
        << report.messages.first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("DataNova"))));
    EXPECT_EQ(config::readCurrentIC().currentIC, QStringLiteral("0000000123"));

    // An empty work folder (nothing was written yet) goes without a word.
    QDir().mkpath(dir.file(QStringLiteral("DataNova")));
    EXPECT_TRUE(recovery::atStart().messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("DataNova"))));
}

// A switch whose journal is written but whose steps failed is finished at the next start; until
// then the database is not opened, since its tables may belong to two databases.
TEST_F(Recovery, ASwitchThatCouldNotBeFinishedIsFinishedAtTheNextStart)
{
    Database db;
    db.setCurrentIC(QStringLiteral("0000000123"));
    ASSERT_TRUE(db.OpenDatabase().isEmpty());
    // A directory in the place of the configuration's work copy stops the switch after its
    // journal, once the tables have moved.
    QDir().mkpath(dir.file(QStringLiteral(".VELTCfg.txt.tmp/obsah")));
    QString error;
    EXPECT_FALSE(db.CreateEmptyDatabase(QStringLiteral("0000000456"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("se dokončí při příštím spuštění"))) << error.toStdString();
    EXPECT_FALSE(db.OpenDatabase().isEmpty());
    EXPECT_FALSE(db.available(1));
    // Nor does another new database begin, which would remove what the switch still needs.
    EXPECT_FALSE(db.CreateEmptyDatabase(QStringLiteral("0000000789"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("nebyl dokončen"))) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Database::switchJournalPath()));

    const recovery::Report blocked = recovery::atStart();
    EXPECT_TRUE(blocked.error.contains(QStringLiteral("VELTCfg.txt"))) << blocked.error.toStdString();
    QDir(dir.file(QStringLiteral(".VELTCfg.txt.tmp"))).removeRecursively();
    const recovery::Report finished = recovery::atStart();
    EXPECT_TRUE(finished.error.isEmpty()) << finished.error.toStdString();
    ASSERT_EQ(finished.messages.size(), 1);
    EXPECT_TRUE(finished.messages.first().contains(QStringLiteral("otevřena je nová databáze 0000000456")))
        << finished.messages.first().toStdString();
    EXPECT_EQ(config::readCurrentIC().currentIC, QStringLiteral("0000000456"));
    db.setCurrentIC(QStringLiteral("0000000456"));
    EXPECT_TRUE(db.OpenDatabase().isEmpty());
    EXPECT_TRUE(db.allAvailable());
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("Data/0000000123-1.dbf"))));
}

} // namespace
