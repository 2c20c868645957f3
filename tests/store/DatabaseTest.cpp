/*
 * Builds databases of up to eight table files in a temporary program directory, runs the Database
 * object over them, and checks its answers against the files and bytes left on disk. The directory
 * is made before the Database in each test, because the paths the object builds start from it. The
 * object keeps an operator number and the set of tables it has open; the tests pin down which of
 * the two an operation follows.
 */
#include "store/Database.h"
#include "store/Schemas.h"
#include "store/Settings.h"

#include "support/TestDir.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace store;

namespace {

// Each listed table gets one row that gives only the operator number; the numbers not listed have
// no file at all.
void makeTables(const TestDir &dir, const QString &ic, std::initializer_list<int> tables)
{
    for (int n : tables) {
        writeTable(dir.file(QStringLiteral("Data/%1-%2.dbf").arg(ic).arg(n)), schemas::sheetFields(n),
                   {{ic}});
    }
}

QList<bool> availability(const Database &db)
{
    QList<bool> a;
    for (int n = 1; n <= 8; ++n)
        a.append(db.available(n));
    return a;
}

// A missing table is no error: even the fresh case, with no file, must return an empty text.
TEST(Database, OpensExactlyTheTablesThatExist)
{
    const struct
    {
        const char *name;
        // The lists live as long as the array because they are initialised in place; a copy of a
        // case taken out of this function would point to dead storage.
        std::initializer_list<int> present;
    } cases[] = {
        {"fresh", {}}, {"tables 1 to 7", {1, 2, 3, 4, 5, 6, 7}}, {"table 1", {1}},
        {"tables 2 to 8", {2, 3, 4, 5, 6, 7, 8}}, {"all", {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto &c : cases) {
        TestDir dir;
        makeTables(dir, QStringLiteral("0000000123"), c.present);
        Database db;
        db.setCurrentIC(QStringLiteral("0000000123"));
        int menuUpdates = 0;
        db.onMenuUpdate = [&] { ++menuUpdates; };
        EXPECT_TRUE(db.OpenDatabase().isEmpty());
        // One update for the whole opening, not one for each table, and also when nothing was
        // there to open.
        EXPECT_EQ(menuUpdates, 1);
        for (int n = 1; n <= 8; ++n) {
            const bool expected = std::find(c.present.begin(), c.present.end(), n) != c.present.end();
            EXPECT_EQ(db.available(n), expected) << c.name << " table " << n;
            EXPECT_EQ(db.table(n).isOpen(), expected) << c.name << " table " << n;
        }
        EXPECT_EQ(db.allAvailable(), c.present.size() == 8) << c.name;
    }
}

TEST(Database, TablePathsEndInADotAndNameTheOperator)
{
    TestDir dir;
    Database db;
    db.setCurrentIC(QStringLiteral("123456789012"));
    // The number is cut to ten characters, so 123456789012 becomes 1234567890, and the paths use
    // the cut form.
    EXPECT_EQ(db.currentIC(), QStringLiteral("1234567890"));
    EXPECT_EQ(db.tablePath(4), dir.path() + QStringLiteral("Data\\1234567890-4.dbf."));
    // With an empty number the opening still creates the Data folder, and the file name simply
    // begins with the hyphen.
    db.setCurrentIC(QString());
    db.OpenDatabase();
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("Data"))).exists());
    EXPECT_EQ(db.table(1).fileName(), dir.path() + QStringLiteral("Data\\-1.dbf."));
    // fileName() keeps the text as set, with the backslash and the final dot; filePath() is the
    // form used on disk, where both are converted: Data\-1.dbf. becomes Data/-1.dbf.
    EXPECT_EQ(db.table(1).filePath(), dir.path() + QStringLiteral("Data/-1.dbf"));
}

TEST(Database, OtherOperatorsAreLeftAlone)
{
    TestDir dir;
    makeTables(dir, QStringLiteral("0000000123"), {1, 2, 3, 4, 5, 6, 7, 8});
    makeTables(dir, QStringLiteral("0000000456"), {1, 2});
    // The whole content is kept, since a mere open and close could change the header without
    // changing a record.
    const QByteArray other = TestDir::readBytes(dir.file(QStringLiteral("Data/0000000456-1.dbf")));
    Database db;
    db.setCurrentIC(QStringLiteral("0000000123"));
    db.OpenDatabase();
    db.CloseTables();
    EXPECT_EQ(TestDir::readBytes(dir.file(QStringLiteral("Data/0000000456-1.dbf"))), other);
    for (int n = 1; n <= 8; ++n)
        EXPECT_FALSE(db.table(n).isOpen());
}

TEST(Database, AnOpenTableStaysAsItIs)
{
    TestDir dir;
    makeTables(dir, QStringLiteral("0000000123"), {1, 2});
    Database db;
    db.setCurrentIC(QStringLiteral("0000000123"));
    db.OpenDatabase();
    db.table(2).last();
    db.table(2).edit();
    db.table(2).setValue(u"Nazev", QStringLiteral("rozpracováno"));
    // Opening again must pass over a table that is already open; reopening it would drop the value
    // typed but not yet posted.
    db.OpenDatabase();
    EXPECT_EQ(db.table(2).state(), DbfTable::State::Edit);
    EXPECT_EQ(availability(db), QList<bool>({true, true, false, false, false, false, false, false}));
}

TEST(Database, DeleteRemovesTheTablesOpenedLastWithTheirMemoFiles)
{
    TestDir dir;
    makeTables(dir, QStringLiteral("0000000123"), {1, 2, 3, 4, 5, 6, 7, 8});
    TestDir::writeBytes(dir.file(QStringLiteral("Data/0000000123-3.dbt")), "");
    makeTables(dir, QStringLiteral("0000000456"), {1});
    Database db;
    db.setCurrentIC(QStringLiteral("0000000123"));
    db.OpenDatabase();
    // The number changes after the opening, so a deletion that went by the current number would
    // look for 0000000999 and leave the files of 0000000123.
    db.setCurrentIC(QStringLiteral("0000000999"));
    db.DeleteDatabase();
    const QStringList left = QDir(dir.file(QStringLiteral("Data"))).entryList(QDir::Files);
    // The memo file of table 3 goes too, although it is empty, while the other operator's table
    // stays.
    EXPECT_EQ(left, QStringList({QStringLiteral("0000000456-1.dbf")}));
}

TEST(Database, ANewDatabaseHasTheOperatorRecordAndSevenEmptyTables)
{
    TestDir dir;
    // The previous database is complete and open, so the creation has to close and replace it, not
    // just fill an empty folder.
    makeTables(dir, QStringLiteral("0000000777"), {1, 2, 3, 4, 5, 6, 7, 8});
    Database db;
    db.setCurrentIC(QStringLiteral("0000000777"));
    db.OpenDatabase();

    QString error;
    ASSERT_TRUE(db.CreateEmptyDatabase(QStringLiteral("0000000123"), &error)) << error.toStdString();
    EXPECT_EQ(db.currentIC(), QStringLiteral("0000000123"));
    // The configuration must name the new database too, as the next start reads the number from
    // there.
    EXPECT_EQ(TestDir::readBytes(dir.file(QStringLiteral("VELTCfg.txt"))), QByteArray("0000000123\r\n"));
    EXPECT_TRUE(db.allAvailable());
    const QStringList files = QDir(dir.file(QStringLiteral("Data"))).entryList(QDir::Files, QDir::Name);
    QStringList expected;
    for (int n = 1; n <= 8; ++n)
        expected.append(QStringLiteral("0000000123-%1.dbf").arg(n));
    EXPECT_EQ(files, expected); // the previous database is gone, no memo file is left

    DbfTable &op = db.table(1);
    ASSERT_EQ(op.recordCount(), 1);
    EXPECT_EQ(op.value(u"IC"), QStringLiteral("0000000123"));
    EXPECT_EQ(op.value(u"EMail"), settings::receivingDepartmentEmail());
    EXPECT_EQ(op.value(u"Verze"), QStringLiteral("2006"));
    EXPECT_EQ(op.value(u"Rok"), QStringLiteral("2005"));
    for (int n = 2; n <= 8; ++n)
        EXPECT_EQ(db.table(n).recordCount(), 0) << n;
}

// The e-mail and the version are put back at each post, so 1999 turns into 2006 again, while the
// year is the user's and 2007 stays.
TEST(Database, TheOperatorRulesActOnEverySave)
{
    TestDir dir;
    Database db;
    QString error;
    ASSERT_TRUE(db.CreateEmptyDatabase(QStringLiteral("0000000123"), &error));
    DbfTable &op = db.table(1);
    ASSERT_TRUE(op.edit());
    op.setValue(u"EMail", QStringLiteral("jiny@adresa.cz"));
    op.setValue(u"Rok", QStringLiteral("2007"));
    op.setValue(u"Verze", QStringLiteral("1999"));
    ASSERT_TRUE(op.post());
    EXPECT_EQ(op.value(u"EMail"), settings::receivingDepartmentEmail());
    EXPECT_EQ(op.value(u"Rok"), QStringLiteral("2007"));
    EXPECT_EQ(op.value(u"Verze"), QStringLiteral("2006"));
}

TEST(Database, AFailedCreationIsReported)
{
    TestDir dir;
    // A file where the data directory should be.
    TestDir::writeBytes(dir.file(QStringLiteral("Data")), "x");
    Database db;
    QString error;
    EXPECT_FALSE(db.CreateEmptyDatabase(QStringLiteral("0000000123"), &error));
    EXPECT_FALSE(error.isEmpty());
    // A failed creation must not leave table 1 marked as available.
    EXPECT_FALSE(db.available(1));
}

} // namespace
