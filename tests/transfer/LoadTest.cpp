/*
 * Runs whole loads of dBase source tables into a throwaway current database and reads the result
 * back field by field. A test writes source files named base-1.dbf to base-8.dbf, has a SourceSet
 * read them, lets transferSourceSet fill the database, and compares its tables, the messages shown
 * or the raw bytes on disk. The fixtures share one directory, database, progress recorder and
 * scripted questions, and a current database must exist before a load. The tests of refused and
 * failed loads take a snapshot of the Data directory first and require it unchanged afterwards.
 */
#include "TransferSupport.h"

#include "support/RecordingProgress.h"
#include "support/TestDir.h"

#include "store/Czech.h"
#include "store/Database.h"
#include "store/Schemas.h"
#include "store/Settings.h"
#include "transfer/Backup.h"
#include "transfer/Load.h"
#include "transfer/LoadNames.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>

#include "support/Faults.h"
#include "store/Config.h"
#include "store/Paths.h"
#include "transfer/SourceTable.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <bit>
#include <functional>
#include <sys/stat.h>
#include <tuple>

#include <gtest/gtest.h>

namespace {

// The two operator numbers differ so that a load has to rewrite the IC field visibly: source
// records carry the first or another number, loaded ones must carry the number of the current
// database.
const QString kSampleIC = QStringLiteral("0012345678");
const QString kCurrentIC = QStringLiteral("0000000777");

// Compares two lists of records field by field, so that a failure names the record and field.
void expectRecords(const QList<Rec> &actual, const QList<Rec> &expected, const std::string &what)
{
    // The sizes must agree before the loop indexes both lists. A fatal assertion inside a helper
    // leaves the helper alone, so the calling test goes on with its next table.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (int i = 0; i < actual.size(); ++i) {
        // The expected record decides which fields are compared. A field present in the actual
        // record but absent from the expected one goes unnoticed, so expectations should be built
        // from complete records.
        for (auto it = expected.at(i).cbegin(); it != expected.at(i).cend(); ++it) {
            // The key "*" carries the deletion mark of a record and is not a field of the table.
            if (it.key() == u"*")
                continue;
            EXPECT_EQ(actual.at(i).value(it.key()), it.value())
                << what << ", record " << i + 1 << ", field " << it.key().toStdString();
        }
    }
}

// Tells whether a text is a whole number from 1 to 12. Text that does not parse counts as no
// month, just like a number out of range, so "x" and "13" both give false.
bool isMonth(const QString &text)
{
    const auto v = store::czech::parseInteger(text);
    return v && *v >= 1 && *v <= 12;
}

// Base fixture: makeCurrent() has to run before load(), since a load replaces an existing current
// database. Afterwards loaded(n) gives the records of table n for comparison.
class Load : public ::testing::Test
{
protected:
    // The current database: the empty one of an operator number.
    void makeCurrent(const QString &ic)
    {
        // This local hides the member of the same name, so creating the database leaves the member
        // for the messages of load().
        QString error;
        ASSERT_TRUE(db.CreateEmptyDatabase(ic, &error)) << error.toStdString();
    }

    // The load as the main window runs it once the options are chosen: the set is read, the
    // current database is made anew and filled.
    bool load(const QString &base, const transfer::LoadOptions &options)
    {
        // The result tells only whether the source set could be read. A transfer that fails is
        // recorded as a test failure by the expectation below, and the function still returns
        // true, so tests that expect a failing transfer call transferSourceSet themselves.
        transfer::SourceSet set;
        // A refused read returns before the transfer starts, with the reason in the member error
        // for the caller to print.
        if (!set.read(base, db, &error))
            return false;
        EXPECT_TRUE(transfer::transferSourceSet(db, set, options, progress, questions, &error)) << error.toStdString();
        return true;
    }

    QList<Rec> loaded(int n) { return readRecords(db.table(n)); }

    // Builds the options from two flags in a fixed order: first whether the names of the 2002
    // version apply, then whether the variable data are left out. Thus options(true, false) is an
    // old database with all its data.
    static transfer::LoadOptions options(bool from2002, bool withoutVariable)
    {
        transfer::LoadOptions o;
        o.from2002 = from2002;
        o.withoutVariable = withoutVariable;
        return o;
    }

    // The directory is declared first, so it is constructed before the database and destroyed
    // after it.
    TestDir dir;
    store::Database db;
    RecordingProgress progress;
    ScriptedQuestions questions;
    QString error;
};

// The sample database with some records that the load treats in its own way.
class FromBackup : public Load
{
protected:
    // Prepares the source in four steps whose order matters: the altered sample is written to
    // Data, backed up from there, replaced by an empty database of another number, and finally
    // reduced in memory to its live records. After that, source holds what the load should find.
    void SetUp() override
    {
        // Table n is kept at index n - 1, so source[2] is table 3 and source[6] is table 7.
        for (int n = 1; n <= 8; ++n)
            source[n - 1] = readRecords(QStringLiteral(VELT_PROGRAM_DIR "/examples/%1-%2.dbf").arg(kSampleIC).arg(n));
        // A reference, so the operator record is changed in place. The three values differ from
        // those converted() expects, which shows that the load replaces them instead of carrying
        // them over.
        Rec &op = source[0][0];
        op[QStringLiteral("EMail")] = QStringLiteral("kdosi@jinde.example");
        op[QStringLiteral("Verze")] = QStringLiteral("2004");
        op[QStringLiteral("Rok")] = QStringLiteral("2007");
        // A copy of the first device with deliberately odd values, appended last so that tests can
        // find it with last(): a month of 13, no end month and a "000" that must become empty.
        Rec device = source[2][0];
        device[QStringLiteral("CisZar29")] = QStringLiteral("009");
        device[QStringLiteral("OdMes")] = QStringLiteral("13");
        device[QStringLiteral("DoMes")] = QString();
        device[QStringLiteral("Filtr1")] = QStringLiteral("000");
        source[2].append(device);
        // The deleted copy goes in front of its live original at index 1. A load that took it
        // would shift the later devices by one and fail on the record count.
        Rec deleted = source[2][1];
        deleted[QStringLiteral("*")] = QStringLiteral("*");
        source[2].insert(1, deleted);
        // Here the deleted record stands at the very end of the table, the other position where a
        // skipped record could upset the count.
        Rec deletedStack = source[6][0];
        deletedStack[QStringLiteral("*")] = QStringLiteral("*");
        source[6].append(deletedStack);

        // The sample operator is the current one; the backup is made as the menu makes it.
        for (int n = 1; n <= 8; ++n)
            writeRecords(dir.file(QStringLiteral("Data/%1-%2.dbf").arg(kSampleIC).arg(n)),
                         store::schemas::sheetFields(n), source[n - 1]);
        // The database is opened once and closed again before its files are copied, so the backup
        // works on tables that are not open.
        db.setCurrentIC(kSampleIC);
        ASSERT_TRUE(db.OpenDatabase().isEmpty());
        db.CloseTables();
        // The backup is made by the real copying code, so the load is tested on the files and
        // names that a user's backup would have.
        const transfer::BackupResult backup =
            transfer::CopyDatabaseFiles(db.dataDir(), dir.file(QStringLiteral("zaloha")), progress, questions);
        ASSERT_EQ(backup.copied.size(), 8);
        // Without this the later check that a complete set raises no question or message would
        // find the backup's own entry.
        questions.asked.clear(); // the backup's message
        makeCurrent(kCurrentIC);
        // Creating the new database has to remove the sample's tables from Data. Their absence
        // proves that the records loaded later come from the backup.
        ASSERT_FALSE(QFile::exists(dir.file(QStringLiteral("Data/%1-1.dbf").arg(kSampleIC))));
        for (QList<Rec> &records : source) {
            // The deleted records were needed in the files but must not be expected after a load.
            // The erase keeps the order of the rest, on which the comparison by position depends.
            records.erase(std::remove_if(records.begin(), records.end(),
                                         [](const Rec &r) { return r.value(QStringLiteral("*")) == u"*"; }),
                          records.end());
        }
    }

    // The common beginning of the eight file names; the load appends "-1.dbf" to "-8.dbf" itself.
    QString base() const { return dir.file(QStringLiteral("zaloha/") + kSampleIC); }

    // What a record of table -n becomes: the current operator number, "000" empty, and the
    // operator table's rules and year.
    Rec converted(int n, Rec r) const
    {
        // The record is passed by value, so the source list stays as it is. The clearing touches
        // any field, not just device numbers: a Filtr1 of "000" becomes empty as well.
        for (auto it = r.begin(); it != r.end(); ++it) {
            if (it.value() == u"000")
                it.value().clear();
        }
        // Set after the clearing, so the current operator number replaces whatever the source
        // held.
        r[QStringLiteral("IC")] = kCurrentIC;
        if (n == 1) {
            // These three are expected whatever the source says: the address comes from the
            // settings, and the sample's 2004 and 2007 give way to 2006 and 2005.
            r[QStringLiteral("EMail")] = store::settings::receivingDepartmentEmail();
            r[QStringLiteral("Verze")] = QStringLiteral("2006");
            r[QStringLiteral("Rok")] = QStringLiteral("2005");
        }
        return r;
    }

    std::array<QList<Rec>, 8> source;
};

TEST_F(FromBackup, AllDataReproducesEveryRecordWithTheListedExceptions)
{
    ASSERT_TRUE(load(base(), options(false, false))) << error.toStdString();
    // All eight tables exist in the backup, so the load has nothing to report.
    EXPECT_TRUE(questions.asked.isEmpty());
    for (int n = 1; n <= 8; ++n) {
        QList<Rec> expected;
        for (const Rec &r : source[n - 1]) {
            Rec e = converted(n, r);
            // Months are mended only after converted() has run, so a month emptied from "000"
            // would also get its default. A start that is no month becomes 1, an end that is no
            // month becomes 12, and valid months stay as they are.
            if (n == 3) {
                if (!isMonth(e.value(QStringLiteral("OdMes"))))
                    e[QStringLiteral("OdMes")] = QStringLiteral("1");
                if (!isMonth(e.value(QStringLiteral("DoMes"))))
                    e[QStringLiteral("DoMes")] = QStringLiteral("12");
            }
            expected.append(e);
        }
        expectRecords(loaded(n), expected, "table " + std::to_string(n));
    }
    // The device with the month 13 and no end month.
    const Rec device = loaded(3).last();
    // The appended device checked against literal values, independent of the expectation computed
    // above: 13 becomes 1, the empty end becomes 12 and "000" becomes empty.
    EXPECT_EQ(device.value(QStringLiteral("OdMes")), QStringLiteral("1"));
    EXPECT_EQ(device.value(QStringLiteral("DoMes")), QStringLiteral("12"));
    EXPECT_EQ(device.value(QStringLiteral("Filtr1")), QString());
    // The progress must end exactly at its maximum; the next check rules out the trivial case in
    // which both are zero.
    EXPECT_EQ(progress.position(), progress.maximum);
    EXPECT_GT(progress.maximum, 0);
}

TEST_F(FromBackup, WithoutVariableDataTheListedFieldsStayEmpty)
{
    ASSERT_TRUE(load(base(), options(false, true))) << error.toStdString();
    for (int n = 1; n <= 8; ++n) {
        QList<Rec> expected;
        for (const Rec &r : source[n - 1]) {
            Rec e = converted(n, r);
            // The list of variable names is compared with the exact spelling of the keys, and a
            // name the record lacks is skipped. Otherwise the assignment would add a new key, and
            // the comparison would then look for a field the table does not have.
            for (const QString &field : transfer::load_names::variableFields(n)) {
                if (e.contains(field))
                    e[field] = QString();
            }
            expected.append(e);
        }
        expectRecords(loaded(n), expected, "table " + std::to_string(n));
    }
    // Sheet F keeps the pollutant slots 11 to 15; the establishments keep EMail, since the
    // variable field is spelled "Email".
    const Rec stack = loaded(7).first();
    EXPECT_EQ(stack.value(QStringLiteral("KodZL1")), QString());
    EXPECT_EQ(stack.value(QStringLiteral("Mnozstvi10")), QString());
    EXPECT_EQ(stack.value(QStringLiteral("KodZL11")), source[6][0].value(QStringLiteral("KodZL11")));
    EXPECT_EQ(stack.value(QStringLiteral("Mnozstvi11")), source[6][0].value(QStringLiteral("Mnozstvi11")));
    // Guards the comparison above it: if the sample's value were empty, the check that slot 11 is
    // kept would pass even for a load that dropped it.
    EXPECT_FALSE(stack.value(QStringLiteral("Mnozstvi11")).isEmpty());
    EXPECT_EQ(loaded(2).first().value(QStringLiteral("EMail")), source[1][0].value(QStringLiteral("EMail")));
    EXPECT_EQ(loaded(3).last().value(QStringLiteral("OdMes")), QString()); // "13" is left out, not mended
}

// Table 1 may hold several operator records, but the new database gets a single one. Of the three
// written here the third is deleted, so the second, the last live one, must win.
TEST_F(Load, TheLastOperatorRecordAndNoDeletedOneIsLoaded)
{
    makeCurrent(kCurrentIC);
    const store::FieldDefs &fields = store::schemas::sheetFields(1);
    writeRecords(dir.file(QStringLiteral("zdroj/X-1.dbf")), fields,
                 {{{QStringLiteral("Nazev"), QStringLiteral("První")}, {QStringLiteral("Obec"), QStringLiteral("Lhota")}},
                  {{QStringLiteral("Nazev"), QStringLiteral("Druhý")}, {QStringLiteral("Obec"), QStringLiteral("Újezd")}},
                  {{QStringLiteral("*"), QStringLiteral("*")}, {QStringLiteral("Nazev"), QStringLiteral("Smazaný")}}});
    ASSERT_TRUE(load(dir.file(QStringLiteral("zdroj/X")), options(false, true))) << error.toStdString();
    const QList<Rec> op = loaded(1);
    ASSERT_EQ(op.size(), 1);
    EXPECT_EQ(op.first().value(QStringLiteral("Nazev")), QStringLiteral("Druhý"));
    EXPECT_EQ(op.first().value(QStringLiteral("Obec")), QStringLiteral("Újezd"));
    // The source records set neither IC nor Rok; both values come from the load itself.
    EXPECT_EQ(op.first().value(QStringLiteral("IC")), kCurrentIC);
    EXPECT_EQ(op.first().value(QStringLiteral("Rok")), QStringLiteral("2005"));
}

TEST_F(Load, EachMissingTableIsReportedAndLeftEmpty)
{
    makeCurrent(kCurrentIC);
    // Tables 1 to 3 get one record apiece, while 4 to 8 do not exist. A partly missing set is
    // still loaded, with one message for each gap.
    for (int n = 1; n <= 3; ++n)
        writeRecords(dir.file(QStringLiteral("zdroj/0000000001-%1.dbf").arg(n)), store::schemas::sheetFields(n),
                     {{{QStringLiteral("IC"), QStringLiteral("0000000001")}}});
    const QString base = dir.file(QStringLiteral("zdroj/0000000001"));
    ASSERT_TRUE(load(base, options(false, false))) << error.toStdString();

    QStringList expected;
    // The messages are expected in table order and with the full path as the caller gave it.
    for (int n = 4; n <= 8; ++n)
        expected.append(QStringLiteral("Tabulka \"%1-%2.dbf\" neexistuje.").arg(base).arg(n));
    EXPECT_EQ(questions.texts(ScriptedQuestions::Information), expected);
    // Counts the entries of all kinds, so the load may ask nothing beyond the five messages about
    // missing tables.
    EXPECT_EQ(questions.asked.size(), 5);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(db.table(n).recordCount(), n <= 3 ? 1 : 0) << "table " << n;
}

// A devices table of the 2002 version or older.
const store::FieldDefs kOldDevices = charFields({{QStringLiteral("IC"), 10}, {QStringLiteral("IDFPROV"), 9},
                                                  {QStringLiteral("CISZAR"), 3}, {QStringLiteral("CISTLN"), 3},
                                                  {QStringLiteral("CISKOT"), 3}, {QStringLiteral("KAT117"), 12}});

TEST_F(Load, TheOldCategoryGivesTheDeviceType)
{
    // The cases surround the limit: 1 and 10399 give type "1", while 10400, 0, negative numbers,
    // fractions, other text and an empty field give "2". The KAT117 column is 12 wide so that the
    // twelve-digit value fits in whole.
    const struct
    {
        QString kat117;
        QString typZar;
    } cases[] = {
        {QStringLiteral("10399"), QStringLiteral("1")}, {QStringLiteral("1"), QStringLiteral("1")},
        {QStringLiteral("10400"), QStringLiteral("2")}, {QStringLiteral("0"), QStringLiteral("2")},
        {QString(), QStringLiteral("2")},               {QStringLiteral("abc"), QStringLiteral("2")},
        {QStringLiteral("-5"), QStringLiteral("2")},    {QStringLiteral("1.5"), QStringLiteral("2")},
        // the first ten characters only: 1234567890 is no combustion category
        {QStringLiteral("123456789012"), QStringLiteral("2")},
    };
    makeCurrent(kCurrentIC);
    QList<Rec> devices;
    for (const auto &c : cases)
        devices.append({{QStringLiteral("IDFPROV"), QStringLiteral("724810011")},
                        {QStringLiteral("CISZAR"), QStringLiteral("001")},
                        {QStringLiteral("KAT117"), c.kat117}});
    writeRecords(dir.file(QStringLiteral("stara/DB-3.dbf")), kOldDevices, devices);
    ASSERT_TRUE(load(dir.file(QStringLiteral("stara/DB")), options(true, false))) << error.toStdString();
    const QList<Rec> result = loaded(3);
    // Checked before the loop, because results and cases are paired by index.
    ASSERT_EQ(result.size(), int(std::size(cases)));
    for (int i = 0; i < result.size(); ++i) {
        EXPECT_EQ(result.at(i).value(QStringLiteral("TypZar")), cases[i].typZar) << cases[i].kat117.toStdString();
        // The target field takes at most eight characters, so "123456789012" arrives as
        // "12345678", while "10399" arrives unchanged.
        EXPECT_EQ(result.at(i).value(QStringLiteral("KatKatal")), cases[i].kat117.left(8));
        EXPECT_EQ(result.at(i).value(QStringLiteral("CisZar29")), QStringLiteral("001"));
    }

    // Without the 2002 option neither the type nor the old names are taken.
    ASSERT_TRUE(load(dir.file(QStringLiteral("stara/DB")), options(false, false))) << error.toStdString();
    // The same file now loaded under the new names alone: CISZAR is not recognised as CisZar29,
    // and no type is worked out from KAT117.
    for (const Rec &r : loaded(3)) {
        EXPECT_EQ(r.value(QStringLiteral("TypZar")), QString());
        EXPECT_EQ(r.value(QStringLiteral("CisZar29")), QString());
    }

    // A devices table that lacks one of the entry's fields gives no combustion device.
    writeRecords(dir.file(QStringLiteral("bezkotle/DB-3.dbf")),
                 charFields({{QStringLiteral("IDFPROV"), 9}, {QStringLiteral("CISZAR"), 3},
                             {QStringLiteral("CISTLN"), 3}, {QStringLiteral("KAT117"), 10}}),
                 {{{QStringLiteral("KAT117"), QStringLiteral("500")}}});
    ASSERT_TRUE(load(dir.file(QStringLiteral("bezkotle/DB")), options(true, false))) << error.toStdString();
    // The category 500 would give "1" in a complete table, as the cases above show. Here CISKOT is
    // missing from the table, so the answer is "2".
    EXPECT_EQ(loaded(3).first().value(QStringLiteral("TypZar")), QStringLiteral("2"));
}

TEST_F(Load, OldFuelsTakeTheTypeOfTheirBoilerAmongMoreThan256Devices)
{
    makeCurrent(kCurrentIC);
    QList<Rec> devices;
    // CISKOT runs from "001" to "300" without repeating, but CISZAR repeats every hundred devices.
    // Even devices get category 500 and so type "1", odd ones 20000 and type "2". The boiler with
    // number 300 therefore has the CISZAR "000" and type "1".
    for (int i = 1; i <= 300; ++i)
        devices.append({{QStringLiteral("IDFPROV"), QStringLiteral("724810011")},
                        {QStringLiteral("CISZAR"), QStringLiteral("%1").arg(i % 100, 3, 10, QLatin1Char('0'))},
                        {QStringLiteral("CISKOT"), QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'))},
                        {QStringLiteral("KAT117"), i % 2 == 0 ? QStringLiteral("500") : QStringLiteral("20000")}});
    writeRecords(dir.file(QStringLiteral("stara/DB-3.dbf")), kOldDevices, devices);
    // A fuel finds its device by establishment and boiler number together. The first two differ
    // only in the boiler, the third only in the establishment, and the last names a boiler beyond
    // the 300 written; without a match the type is "2".
    const struct
    {
        QString establishment;
        QString boiler;
        QString typZar;
    } fuels[] = {
        {QStringLiteral("724810011"), QStringLiteral("300"), QStringLiteral("1")}, // the 300th device
        {QStringLiteral("724810011"), QStringLiteral("299"), QStringLiteral("2")}, // a technological one
        {QStringLiteral("724810021"), QStringLiteral("300"), QStringLiteral("2")}, // another establishment
        {QStringLiteral("724810011"), QStringLiteral("301"), QStringLiteral("2")}, // no such boiler
    };
    QList<Rec> fuelRecords;
    // CISZAR1 is the same in all fuels and must not decide the type. The devices numbered "001"
    // are the 1st, 101st and 201st, all of type "2", so a search by this field would give the
    // first fuel the wrong type.
    for (const auto &f : fuels)
        fuelRecords.append({{QStringLiteral("IDFPROV"), f.establishment},
                            {QStringLiteral("CISZAR1"), QStringLiteral("001")},
                            {QStringLiteral("CISKOT"), f.boiler}});
    writeRecords(dir.file(QStringLiteral("stara/DB-4.dbf")),
                 charFields({{QStringLiteral("IC"), 10}, {QStringLiteral("IDFPROV"), 9},
                             {QStringLiteral("CISZAR1"), 3}, {QStringLiteral("CISKOT"), 3}}),
                 fuelRecords);
    ASSERT_TRUE(load(dir.file(QStringLiteral("stara/DB")), options(true, true))) << error.toStdString();
    const QList<Rec> result = loaded(4);
    ASSERT_EQ(result.size(), int(std::size(fuels)));
    for (int i = 0; i < result.size(); ++i) {
        // The types and numbers are expected although the variable data are left out, so these
        // fields do not belong to them.
        EXPECT_EQ(result.at(i).value(QStringLiteral("TypZar")), fuels[i].typZar) << "fuel " << i + 1;
        EXPECT_EQ(result.at(i).value(QStringLiteral("CisKot")), fuels[i].boiler);
        EXPECT_EQ(result.at(i).value(QStringLiteral("CisZarX1")), QStringLiteral("001"));
    }
}

TEST_F(Load, AMonthOutsideTheYearIsMendedOnlyWithAllData)
{
    // With all data, each month is judged by itself: in the second case "x" becomes 1 while the
    // valid 7 stays. Without the variable data the same 13 and 0 come out empty, since both fields
    // are left out before any default applies.
    const struct
    {
        bool withoutVariable;
        QString odMes, doMes;
        QString expectedOd, expectedDo;
    } cases[] = {
        {false, QStringLiteral("13"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("12")},
        {false, QStringLiteral("x"), QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("7")},
        {false, QStringLiteral("3"), QString(), QStringLiteral("3"), QStringLiteral("12")},
        {true, QStringLiteral("13"), QStringLiteral("0"), QString(), QString()},
    };
    makeCurrent(kCurrentIC);
    // The source file is written again for each case under the same name, and the load starts from
    // a new database, so first() is the device of this case.
    for (const auto &c : cases) {
        writeRecords(dir.file(QStringLiteral("zdroj/M-3.dbf")), store::schemas::sheetFields(3),
                     {{{QStringLiteral("CisZar29"), QStringLiteral("001")}, {QStringLiteral("OdMes"), c.odMes},
                       {QStringLiteral("DoMes"), c.doMes}}});
        ASSERT_TRUE(load(dir.file(QStringLiteral("zdroj/M")), options(false, c.withoutVariable)));
        const Rec device = loaded(3).first();
        EXPECT_EQ(device.value(QStringLiteral("OdMes")), c.expectedOd) << c.odMes.toStdString();
        EXPECT_EQ(device.value(QStringLiteral("DoMes")), c.expectedDo) << c.doMes.toStdString();
    }
}

// A database of an older yearly version: dBase 7 tables with the long field names of that time
// and dBase III tables of the 2002 version with upper-case names.
class OlderVersion : public Load
{
protected:
    // Writes tables 1 to 6 and leaves 7 and 8 out on purpose. The values are chosen so that each
    // renamed field can be recognised in its new place, and the fuel refers to a device of table
    // 3.
    void SetUp() override
    {
        makeCurrent(kCurrentIC);
        const QString b = dir.file(QStringLiteral("archiv/2002/0000000555"));
        writeRecords(b + QStringLiteral("-1.dbf"),
                     charFields({{QStringLiteral("IC"), 10}, {QStringLiteral("NAZEV"), 63}, {QStringLiteral("ROK"), 4}}),
                     {{{QStringLiteral("IC"), QStringLiteral("0000000555")},
                       {QStringLiteral("NAZEV"), QStringLiteral("Stará slévárna, s.r.o.")},
                       {QStringLiteral("ROK"), QStringLiteral("2002")}}});
        // A dBase 7 table whose names are spelled differently from today's: SkladbaPar must arrive
        // in SklPar4 and Email in EMail.
        writeDbase7(b + QStringLiteral("-2.dbf"),
                    charFields({{QStringLiteral("IC"), 10}, {QStringLiteral("IDF"), 9}, {QStringLiteral("SkladbaPar"), 1},
                                {QStringLiteral("Email"), 48}, {QStringLiteral("Stav"), 1}}),
                    {{{QStringLiteral("IDF"), QStringLiteral("724810011")}, {QStringLiteral("SkladbaPar"), QStringLiteral("3")},
                      {QStringLiteral("Email"), QStringLiteral("info@stara.example")}, {QStringLiteral("Stav"), QStringLiteral("1")}}});
        // Two devices with contrasting values: category 500 against 20000 for the two types, and a
        // "000" once in CISTLN and once in CISKOT. The table mixes upper-case names with long ones
        // such as StavProvZar, which need different conditions to be recognised.
        writeDbase7(b + QStringLiteral("-3.dbf"),
                    charFields({{QStringLiteral("IC"), 10}, {QStringLiteral("IDFPROV"), 9}, {QStringLiteral("CISZAR"), 3},
                                {QStringLiteral("CISTLN"), 3}, {QStringLiteral("CISKOT"), 3}, {QStringLiteral("KAT117"), 10},
                                {QStringLiteral("StavProvZar"), 1}, {QStringLiteral("ProvHod"), 4}}),
                    {{{QStringLiteral("IDFPROV"), QStringLiteral("724810011")}, {QStringLiteral("CISZAR"), QStringLiteral("001")},
                      {QStringLiteral("CISTLN"), QStringLiteral("000")}, {QStringLiteral("CISKOT"), QStringLiteral("001")},
                      {QStringLiteral("KAT117"), QStringLiteral("500")}, {QStringLiteral("StavProvZar"), QStringLiteral("1")},
                      {QStringLiteral("ProvHod"), QStringLiteral("5000")}},
                     {{QStringLiteral("IDFPROV"), QStringLiteral("724810011")}, {QStringLiteral("CISZAR"), QStringLiteral("101")},
                      {QStringLiteral("CISTLN"), QStringLiteral("002")}, {QStringLiteral("CISKOT"), QStringLiteral("000")},
                      {QStringLiteral("KAT117"), QStringLiteral("20000")}, {QStringLiteral("StavProvZar"), QStringLiteral("2")}}});
        // Establishment 724810011 with boiler 001 leads to the first device above, whose category
        // 500 gives this fuel type "1".
        writeRecords(b + QStringLiteral("-4.dbf"),
                     charFields({{QStringLiteral("IC"), 10}, {QStringLiteral("IDFPROV"), 9}, {QStringLiteral("CISZAR1"), 3},
                                 {QStringLiteral("CISZAR2"), 3}, {QStringLiteral("CISKOT"), 3}, {QStringLiteral("DRUHPAL"), 3},
                                 {QStringLiteral("SPOTREBA01"), 7}}),
                     {{{QStringLiteral("IDFPROV"), QStringLiteral("724810011")}, {QStringLiteral("CISZAR1"), QStringLiteral("001")},
                       {QStringLiteral("CISZAR2"), QStringLiteral("002")}, {QStringLiteral("CISKOT"), QStringLiteral("001")},
                       {QStringLiteral("DRUHPAL"), QStringLiteral("103")}, {QStringLiteral("SPOTREBA01"), QStringLiteral("120.5")}}});
        // One record again mixes both kinds of names: CISZAR1 and CISPROVOZU are taken only with
        // the 2002 option, SpotrebaSur1 and MnozstviVyr also without it.
        writeDbase7(b + QStringLiteral("-5.dbf"),
                    charFields({{QStringLiteral("IC"), 10}, {QStringLiteral("IdfProv"), 9}, {QStringLiteral("CISZAR1"), 3},
                                {QStringLiteral("CISZAR12"), 3}, {QStringLiteral("CISPROVOZU"), 3},
                                {QStringLiteral("SpotrebaSur1"), 7}, {QStringLiteral("MnozstviVyr"), 8},
                                {QStringLiteral("MnozstviTep"), 8}}),
                    {{{QStringLiteral("IdfProv"), QStringLiteral("724810011")}, {QStringLiteral("CISZAR1"), QStringLiteral("101")},
                      {QStringLiteral("CISZAR12"), QStringLiteral("112")}, {QStringLiteral("CISPROVOZU"), QStringLiteral("101")},
                      {QStringLiteral("SpotrebaSur1"), QStringLiteral("18.4")}, {QStringLiteral("MnozstviVyr"), QStringLiteral("152000")},
                      {QStringLiteral("MnozstviTep"), QStringLiteral("35")}}});
        writeDbase7(b + QStringLiteral("-6.dbf"),
                    charFields({{QStringLiteral("IC"), 10}, {QStringLiteral("IdfProv"), 9}, {QStringLiteral("CisOdl"), 3},
                                {QStringLiteral("UcProvHlLat"), 4}}),
                    {{{QStringLiteral("IdfProv"), QStringLiteral("724810011")}, {QStringLiteral("CisOdl"), QStringLiteral("001")},
                      {QStringLiteral("UcProvHlLat"), QStringLiteral("99.2")}}});
        base = b;
    }

    // Returns the single record of a table. The count is checked with a nonfatal expectation
    // because a fatal one cannot be used in a function that returns a value; an empty table then
    // yields an empty record instead of an index out of range.
    Rec only(int n)
    {
        const QList<Rec> records = loaded(n);
        EXPECT_EQ(records.size(), 1) << "table " << n;
        return records.value(0);
    }

    QString base;
};

TEST_F(OlderVersion, ConvertsTheOldNamesAndTheDeviceTypes)
{
    ASSERT_TRUE(load(base, options(true, false))) << error.toStdString();
    // The two tables that the fixture does not write are reported, and nothing is said about the
    // dBase 7 tables, which are read like the others.
    EXPECT_EQ(questions.texts(ScriptedQuestions::Information),
              QStringList({QStringLiteral("Tabulka \"%1-7.dbf\" neexistuje.").arg(base),
                           QStringLiteral("Tabulka \"%1-8.dbf\" neexistuje.").arg(base)}));
    const Rec op = only(1);
    EXPECT_EQ(op.value(QStringLiteral("Nazev")), QStringLiteral("Stará slévárna, s.r.o."));
    EXPECT_EQ(op.value(QStringLiteral("IC")), kCurrentIC);
    // The source says 2002, but the year of the new database applies.
    EXPECT_EQ(op.value(QStringLiteral("Rok")), QStringLiteral("2005"));

    const Rec establishment = only(2);
    EXPECT_EQ(establishment.value(QStringLiteral("SklPar4")), QStringLiteral("3"));
    EXPECT_EQ(establishment.value(QStringLiteral("EMail")), QStringLiteral("info@stara.example"));
    EXPECT_EQ(establishment.value(QStringLiteral("IC")), kCurrentIC);

    const QList<Rec> devices = loaded(3);
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0].value(QStringLiteral("CisZar29")), QStringLiteral("001"));
    EXPECT_EQ(devices[0].value(QStringLiteral("CisZar30")), QString()); // "000"
    EXPECT_EQ(devices[0].value(QStringLiteral("CisZar31")), QStringLiteral("001"));
    EXPECT_EQ(devices[0].value(QStringLiteral("KatKatal")), QStringLiteral("500"));
    EXPECT_EQ(devices[0].value(QStringLiteral("TypZar")), QStringLiteral("1"));
    EXPECT_EQ(devices[0].value(QStringLiteral("StavPrZar")), QStringLiteral("1"));
    EXPECT_EQ(devices[0].value(QStringLiteral("ProvHod")), QStringLiteral("5000"));
    // The old table has no month fields at all. Missing months get the same defaults as invalid
    // ones, so the device counts for the whole year.
    EXPECT_EQ(devices[0].value(QStringLiteral("OdMes")), QStringLiteral("1"));
    EXPECT_EQ(devices[0].value(QStringLiteral("DoMes")), QStringLiteral("12"));
    EXPECT_EQ(devices[1].value(QStringLiteral("CisZar29")), QStringLiteral("101"));
    EXPECT_EQ(devices[1].value(QStringLiteral("CisZar30")), QStringLiteral("002"));
    EXPECT_EQ(devices[1].value(QStringLiteral("CisZar31")), QString());
    EXPECT_EQ(devices[1].value(QStringLiteral("TypZar")), QStringLiteral("2"));
    EXPECT_EQ(devices[1].value(QStringLiteral("StavPrZar")), QStringLiteral("2"));

    const Rec fuel = only(4);
    EXPECT_EQ(fuel.value(QStringLiteral("CisZarX1")), QStringLiteral("001"));
    EXPECT_EQ(fuel.value(QStringLiteral("CisZarX2")), QStringLiteral("002"));
    EXPECT_EQ(fuel.value(QStringLiteral("CisKot")), QStringLiteral("001"));
    EXPECT_EQ(fuel.value(QStringLiteral("DruhPal")), QStringLiteral("103"));
    EXPECT_EQ(fuel.value(QStringLiteral("Spotreba01")), QStringLiteral("120.5"));
    // Fuels carry no type in the old version; this one is taken from the device with boiler 001 in
    // table 3.
    EXPECT_EQ(fuel.value(QStringLiteral("TypZar")), QStringLiteral("1"));

    const Rec materials = only(5);
    EXPECT_EQ(materials.value(QStringLiteral("CisZarX1")), QStringLiteral("101"));
    EXPECT_EQ(materials.value(QStringLiteral("CisZarX12")), QStringLiteral("112"));
    // CISPROVOZU has no resemblance to its new name, so this value shows that the conversion goes
    // by a list of names and not by similarity.
    EXPECT_EQ(materials.value(QStringLiteral("CisZar32")), QStringLiteral("101"));
    EXPECT_EQ(materials.value(QStringLiteral("SpotrSur1")), QStringLiteral("18.4"));
    EXPECT_EQ(materials.value(QStringLiteral("MnozVyr")), QStringLiteral("152000"));
    EXPECT_EQ(materials.value(QStringLiteral("MnozTep")), QStringLiteral("35"));

    EXPECT_EQ(only(6).value(QStringLiteral("UcPrHLat")), QStringLiteral("99.2"));
}

TEST_F(OlderVersion, WithoutThe2002OptionOnlyTheNewNamesApply)
{
    // Without the option the upper-case names CISZAR, KAT117 and CISZAR1 are unknown and their
    // targets stay empty. The long names of the dBase 7 tables are still converted, as StavPrZar,
    // SpotrSur1 and SklPar4 show.
    ASSERT_TRUE(load(base, options(false, false))) << error.toStdString();
    const QList<Rec> devices = loaded(3);
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0].value(QStringLiteral("CisZar29")), QString());
    EXPECT_EQ(devices[0].value(QStringLiteral("KatKatal")), QString());
    EXPECT_EQ(devices[0].value(QStringLiteral("TypZar")), QString());
    EXPECT_EQ(devices[0].value(QStringLiteral("StavPrZar")), QStringLiteral("1"));
    const Rec fuel = only(4);
    EXPECT_EQ(fuel.value(QStringLiteral("CisZarX1")), QString());
    EXPECT_EQ(fuel.value(QStringLiteral("TypZar")), QString());
    // CISKOT differs from the table's own CisKot in letter case alone, so it matches as a current
    // name and needs no option.
    EXPECT_EQ(fuel.value(QStringLiteral("CisKot")), QStringLiteral("001"));
    const Rec materials = only(5);
    EXPECT_EQ(materials.value(QStringLiteral("CisZar32")), QString());
    EXPECT_EQ(materials.value(QStringLiteral("SpotrSur1")), QStringLiteral("18.4"));
    EXPECT_EQ(only(2).value(QStringLiteral("SklPar4")), QStringLiteral("3"));
}

TEST_F(OlderVersion, TheVariableFieldsAreComparedWithTheSourcesOwnSpelling)
{
    ASSERT_TRUE(load(base, options(true, true))) << error.toStdString();
    const Rec establishment = only(2);
    EXPECT_EQ(establishment.value(QStringLiteral("EMail")), QString()); // spelled "Email" in the source
    // Stav has the same spelling in the source and in the list of variable fields, so it is left
    // out.
    EXPECT_EQ(establishment.value(QStringLiteral("Stav")), QString());
    const Rec device = loaded(3).first();
    EXPECT_EQ(device.value(QStringLiteral("ProvHod")), QString());
    // A month missing from the source is not filled with its default when the variable data are
    // left out.
    EXPECT_EQ(device.value(QStringLiteral("OdMes")), QString());
    // An older name is not one of the variable names, so its value is carried.
    EXPECT_EQ(device.value(QStringLiteral("StavPrZar")), QStringLiteral("1"));
    EXPECT_EQ(only(5).value(QStringLiteral("SpotrSur1")), QStringLiteral("18.4"));
    EXPECT_EQ(only(6).value(QStringLiteral("UcPrHLat")), QStringLiteral("99.2"));
}

TEST_F(Load, SourceFieldNamesMatchInAnyLetterCase)
{
    makeCurrent(kCurrentIC);
    // All source names differ in letter case from the schema, and one exists in no schema. The
    // unknown field must be passed over without stopping the load.
    writeRecords(dir.file(QStringLiteral("zdroj/L-3.dbf")),
                 charFields({{QStringLiteral("ic"), 10}, {QStringLiteral("idfprov"), 9}, {QStringLiteral("ciszar29"), 3},
                             {QStringLiteral("TYPZAR"), 1}, {QStringLiteral("filtr1"), 3}, {QStringLiteral("neznamepole"), 5}}),
                 {{{QStringLiteral("ic"), QStringLiteral("0000000999")}, {QStringLiteral("idfprov"), QStringLiteral("724810011")},
                   {QStringLiteral("ciszar29"), QStringLiteral("005")}, {QStringLiteral("TYPZAR"), QStringLiteral("1")},
                   {QStringLiteral("filtr1"), QStringLiteral("000")}, {QStringLiteral("neznamepole"), QStringLiteral("x")}}});
    ASSERT_TRUE(load(dir.file(QStringLiteral("zdroj/L")), options(false, true))) << error.toStdString();
    const Rec device = loaded(3).first();
    EXPECT_EQ(device.value(QStringLiteral("IdfProv")), QStringLiteral("724810011"));
    EXPECT_EQ(device.value(QStringLiteral("CisZar29")), QStringLiteral("005"));
    EXPECT_EQ(device.value(QStringLiteral("TypZar")), QStringLiteral("1"));
    // The usual conversion also applies to fields matched in another letter case: "000" is
    // emptied, and the foreign operator number gives way to the current one.
    EXPECT_EQ(device.value(QStringLiteral("Filtr1")), QString());
    EXPECT_EQ(device.value(QStringLiteral("IC")), kCurrentIC);
}

// The current database must survive a load that is refused.
class Refused : public Load
{
protected:
    // Fills the current database with one record per table, so that an overwritten or emptied file
    // would show in its bytes.
    void SetUp() override
    {
        for (int n = 1; n <= 8; ++n)
            writeRecords(dir.file(QStringLiteral("Data/%1-%2.dbf").arg(kSampleIC).arg(n)), store::schemas::sheetFields(n),
                         {{{QStringLiteral("IC"), kSampleIC}, {QStringLiteral("IdfProv"), QStringLiteral("724810011")}}});
        db.setCurrentIC(kSampleIC);
        ASSERT_TRUE(db.OpenDatabase().isEmpty());
        db.CloseTables();
        // Taken last, after the database was opened and closed, so that whatever this does to the
        // files already belongs to the reference state.
        before = dataFiles();
    }

    // Maps the name of each file in Data to its bytes. Comparing two such maps finds changed
    // contents as well as files that were added or removed.
    QMap<QString, QByteArray> dataFiles() const
    {
        QMap<QString, QByteArray> files;
        const QDir data(dir.file(QStringLiteral("Data")));
        for (const QString &name : data.entryList(QDir::Files))
            files.insert(name, TestDir::readBytes(data.filePath(name)));
        return files;
    }

    QMap<QString, QByteArray> before;
};

TEST_F(Refused, LoadingTheCurrentDatabaseOntoItself)
{
    // Gives the Data directory a second path, so that a comparison of path texts alone would not
    // recognise the current database.
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("Data")), dir.file(QStringLiteral("odkaz"))));
    const QString cases[] = {
        dir.file(QStringLiteral("Data/")) + kSampleIC,
        dir.file(QStringLiteral("DATA/")) + kSampleIC,  // the program's spelling without regard to case
        dir.file(QStringLiteral("odkaz/")) + kSampleIC, // through a link
    };
    for (const QString &base : cases) {
        transfer::SourceSet set;
        QString message;
        EXPECT_FALSE(set.read(base, db, &message)) << base.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("právě otevřené databáze"))) << message.toStdString();
        // The message must use the spelling the caller gave, even where the path leads to Data
        // through the link or in other letter case.
        EXPECT_TRUE(message.contains(base + QStringLiteral("-1.dbf"))) << message.toStdString();
        // A refused set holds no tables, so nothing of it can be loaded by mistake.
        EXPECT_EQ(set.table(1), nullptr);
    }
    EXPECT_EQ(dataFiles(), before);

    // The same number in another directory is another database.
    QDir().mkpath(dir.file(QStringLiteral("kopie")));
    for (int n = 1; n <= 8; ++n)
        QFile::copy(dir.file(QStringLiteral("Data/%1-%2.dbf").arg(kSampleIC).arg(n)),
                    dir.file(QStringLiteral("kopie/%1-%2.dbf").arg(kSampleIC).arg(n)));
    // What counts is which files are meant, not the operator number: copies under the same names
    // in another directory are accepted. They are only read here, not loaded.
    transfer::SourceSet copy;
    EXPECT_TRUE(copy.read(dir.file(QStringLiteral("kopie/")) + kSampleIC, db, &error)) << error.toStdString();
}

TEST_F(Refused, ASourceTableThatCannotBeRead)
{
    const QByteArray good = TestDir::readBytes(dir.file(QStringLiteral("Data/%1-4.dbf").arg(kSampleIC)));
    QByteArray badField = good;
    // A dBase III header has 32 bytes, followed by 32 bytes for each field, with the width at byte
    // 16 of a field. The sixth field has index 5, so its width lies at 32 + 160 + 16 = 208.
    badField[32 + 32 * 5 + 16] = 0; // the sixth field has no width

    const struct
    {
        const char *name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"cut in its header", good.left(1000), QStringLiteral("hlavička tabulky je zkrácená")},
        {"not a table", QByteArray("IC;Nazev\r\n0000000555;Firma\r\n"), QStringLiteral("není tabulka dBase")},
        {"a damaged field", badField, QStringLiteral("popis pole č. 6 je poškozený")},
        {"empty", QByteArray(), QStringLiteral("není tabulka dBase")},
    };
    for (const auto &c : cases) {
        // Table 1 gets readable contents in each round, so the refusal has to come from table 4.
        // One unreadable table is enough to refuse the whole set, unlike a missing one, which is
        // merely reported.
        TestDir::writeBytes(dir.file(QStringLiteral("zdroj/%1-1.dbf").arg(kSampleIC)), good);
        TestDir::writeBytes(dir.file(QStringLiteral("zdroj/%1-4.dbf").arg(kSampleIC)), c.bytes);
        transfer::SourceSet set;
        QString message;
        EXPECT_FALSE(set.read(dir.file(QStringLiteral("zdroj/")) + kSampleIC, db, &message)) << c.name;
        // Besides the cause, the message has to name the damaged file and say that the current
        // database stayed as it was.
        EXPECT_TRUE(message.contains(dir.file(QStringLiteral("zdroj/%1-4.dbf").arg(kSampleIC)))) << message.toStdString();
        EXPECT_TRUE(message.contains(c.message)) << c.name << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("současná databáze zůstala beze změny"))) << message.toStdString();
    }
    EXPECT_EQ(dataFiles(), before);
}

// A header whose record count or record length differs from its file is reported, and the
// table is read with the file's own values.
TEST_F(Refused, ASourceHeaderThatDisagreesWithItsFileIsReportedAndTheFileCounts)
{
    const QByteArray good = TestDir::readBytes(dir.file(QStringLiteral("Data/%1-4.dbf").arg(kSampleIC)));
    const int headerLength = store::schemas::headerLength(4);
    const int recordLength = store::schemas::recordLength(4);
    // The last byte of the file is the end mark. It is cut off so that a second record can follow
    // the first directly, and is put back once the copy is appended.
    QByteArray twoRecords = good.left(good.size() - 1);
    twoRecords.append(twoRecords.mid(headerLength, recordLength));
    // The record count is stored from byte 4 with the lowest byte first, so for counts this small
    // a single byte is enough.
    twoRecords[4] = 2; // the header declares both records
    twoRecords.append(char(0x1A));
    QByteArray countsOne = twoRecords;
    countsOne[4] = 1;
    QByteArray longRecords = twoRecords;
    // Bytes 10 and 11 hold the record length, lowest byte first. It is declared four bytes too
    // long, while the field widths still add up to the true length.
    longRecords[10] = char((recordLength + 4) & 0xFF);
    longRecords[11] = char((recordLength + 4) >> 8);

    // The first case ends in the middle of the second record, so one whole record remains of the
    // two declared. In the second the header says one and the file holds two. In the third the
    // length summed from the fields is used, and both records are found.
    const struct
    {
        const char *name;
        QByteArray bytes;
        int records;
        QString warning;
    } cases[] = {
        {"cut in its records", twoRecords.left(headerLength + recordLength + recordLength / 2), 1,
         QStringLiteral("hlavička uvádí 2 záznamy, v souboru je jich jen 1")},
        {"counting fewer than it holds", countsOne, 2, QStringLiteral("uvádí 1 záznam, v souboru jich je 2")},
        {"a wrong record length", longRecords, 2,
         QStringLiteral("(%1) neodpovídá popisu polí (%2)").arg(recordLength + 4).arg(recordLength)},
    };
    for (const auto &c : cases) {
        const QString path = dir.file(QStringLiteral("zdroj/%1-4.dbf").arg(kSampleIC));
        TestDir::writeBytes(dir.file(QStringLiteral("zdroj/%1-1.dbf").arg(kSampleIC)), good);
        TestDir::writeBytes(path, c.bytes);
        transfer::SourceSet set;
        // Unlike the damaged tables of the previous test, such a header does not stop the reading;
        // it leaves a warning in the set.
        ASSERT_TRUE(set.read(dir.file(QStringLiteral("zdroj/")) + kSampleIC, db, &error)) << c.name << error.toStdString();
        EXPECT_EQ(set.table(4)->liveRecordCount(), c.records) << c.name;
        ASSERT_EQ(set.warnings().size(), 1) << c.name << set.warnings().join(u'\n').toStdString();
        EXPECT_TRUE(set.warnings().first().contains(c.warning)) << c.name << ": " << set.warnings().first().toStdString();
        EXPECT_TRUE(set.warnings().first().contains(path));
    }
    EXPECT_EQ(dataFiles(), before);
}

} // namespace

namespace {

const QString kExamples = QStringLiteral(VELT_PROGRAM_DIR "/examples/");

// Fuel records enough to need more room than a nearly full disk has.
void writeFuelSource(const QString &base, int records)
{
    // The directory of the base must already exist, because copying a file does not create it. The
    // other seven tables come from the sample, so the set is complete and raises no messages of
    // missing tables.
    for (int n = 1; n <= 8; ++n)
        QFile::copy(kExamples + QStringLiteral("%1-%2.dbf").arg(kSampleIC).arg(n), base + QStringLiteral("-%1.dbf").arg(n));
    QList<Rec> fuels;
    for (int i = 0; i < records; ++i)
        fuels.append({{QStringLiteral("IdfProv"), QStringLiteral("724810011")},
                      {QStringLiteral("DruhPal"), QString::number(i)}});
    // The copied fuel table is removed and written anew with the requested number of records.
    // DruhPal holds the running number, which keeps the records distinct.
    QFile::remove(base + QStringLiteral("-4.dbf"));
    writeRecords(base + QStringLiteral("-4.dbf"), store::schemas::sheetFields(4), fuels);
}

} // namespace

// A load onto a full disk: the new database is built beside Data and never replaces the current
// one half-made.
TEST_F(Refused, OnAFullDiskTheCurrentDatabaseStaysByteForByte)
{
    QDir().mkpath(dir.file(QStringLiteral("zdroj")));
    const QString base = dir.file(QStringLiteral("zdroj/P"));
    writeFuelSource(base, 50);
    // The settings file is remembered along with Data, since a failed load must not leave it
    // changed either.
    const QByteArray config = TestDir::readBytes(store::config::configPath());
    // With no room at all, with 6000 and with 30000 bytes, the load breaks off at different
    // stages, and the same guarantees must hold at each. The set is read before the shortage
    // begins, so the failure belongs to the writing.
    for (const qint64 room : {0, 6000, 30000}) {
        transfer::SourceSet set;
        ASSERT_TRUE(set.read(base, db, &error)) << error.toStdString();
        QString message;
        {
            // The shortage lasts only for this block. It ends before the checks below open and
            // read files.
            const FullDiskAfter full(room);
            EXPECT_FALSE(transfer::transferSourceSet(db, set, options(false, false), progress, questions, &message));
        }
        EXPECT_TRUE(message.contains(QStringLiteral("není dost místa"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Současná databáze zůstala beze změny")));
        EXPECT_TRUE(db.allAvailable()); // open again
        // The tables are open again after the failure; they are closed before their files are
        // compared byte for byte.
        db.CloseTables();
        EXPECT_EQ(dataFiles(), before) << room;
        EXPECT_EQ(TestDir::readBytes(store::config::configPath()), config);
        // DataNova is the directory in which the new database is built. After a failure nothing of
        // it may remain.
        EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("DataNova"))));
    }
    // With room the same load goes through.
    transfer::SourceSet set;
    ASSERT_TRUE(set.read(base, db, &error));
    EXPECT_TRUE(transfer::transferSourceSet(db, set, options(false, false), progress, questions, &error))
        << error.toStdString();
    // Shows that the failures above came from the lack of room and not from the source, and that a
    // failed attempt does not hinder a later one.
    EXPECT_EQ(db.table(4).recordCount(), 50);
}

// A table of more records than the writer holds at once fails while its records are written:
// the message still names the table and the cause.
TEST_F(Refused, ALoadThatRunsOutOfRoomNamesTheCause)
{
    QDir().mkpath(dir.file(QStringLiteral("zdroj")));
    const QString base = dir.file(QStringLiteral("zdroj/P"));
    writeFuelSource(base, 1000);
    transfer::SourceSet set;
    ASSERT_TRUE(set.read(base, db, &error)) << error.toStdString();
    QString message;
    {
        // 400 of these records take about 230 kB, so 1000 need roughly 575 kB. The limit of 300000
        // bytes is therefore reached while the fuel records are being written, not when the tables
        // are created.
        const FullDiskAfter full(300000);
        EXPECT_FALSE(transfer::transferSourceSet(db, set, options(false, false), progress, questions, &message));
    }
    // The tables are written side by side: the one that meets the full disk first is named.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("DataNova/0012345678-[2-8]\\.dbf\" nelze vytvořit: na disku není dost "
                                                  "místa\\."))
                    .match(message)
                    .hasMatch())
        << message.toStdString();
    // A colon followed directly by a line break would mean that the cause was left empty in the
    // message.
    EXPECT_FALSE(message.contains(QStringLiteral(": \n"))) << message.toStdString();
    db.CloseTables();
    EXPECT_EQ(dataFiles(), before);
}

// A pipe or a device where a table is looked for is said to be what it is; the load neither
// waits on it nor takes it for a folder.
TEST_F(Refused, APipeOrADeviceInATablesPlaceIsReportedAsWhatItIs)
{
    QDir().mkpath(dir.file(QStringLiteral("zdroj")));
    const QString base = dir.file(QStringLiteral("zdroj/P"));
    // Builds a complete set, so that the object put in the place of table 4 is the one thing wrong
    // with it.
    writeFuelSource(base, 1);
    const QString path = base + QStringLiteral("-4.dbf");
    // Each case creates its object at the same path when make() is called, not when the list is
    // built. The functions hold references to the local path and must not outlive this test.
    const struct
    {
        const char *name;
        std::function<bool()> make;
        QString reason;
    } cases[] = {
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0; }, QStringLiteral("jde o rouru")},
        {"a device", [&] { return QFile::link(QStringLiteral("/dev/null"), path); }, QStringLiteral("jde o zařízení")},
    };
    for (const auto &c : cases) {
        // Clears the place first, since neither a pipe nor a link can be created over an existing
        // file. Removing the link of an earlier case would not touch the device it points to.
        QFile::remove(path);
        ASSERT_TRUE(c.make()) << c.name;
        transfer::SourceSet set;
        QString message;
        // Opening a pipe for reading normally waits until somebody writes to it. The set therefore
        // has to recognise the kind of file beforehand, or this call would not return.
        EXPECT_FALSE(set.read(base, db, &message)) << c.name;
        EXPECT_TRUE(message.contains(c.reason)) << c.name << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(path)) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("adresář"))) << message.toStdString();
    }
}

// Repeats the full-disk test on a real small file system, where the system itself refuses the
// writing. It does not use the fixture, because the program directory has to lie on that disk
// before the database is created.
TEST(LoadOnTmpfs, OnAFullDiskTheCurrentDatabaseStaysByteForByte)
{
    TestDir dir;
    const QString program = dir.file(QStringLiteral("program"));
    QDir().mkpath(program);
    // The disk is mounted over the program directory, so Data and the new database share its 512
    // KiB. The source directory lies beside it and takes none of this room.
    const SmallDisk disk(program, 512 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "this environment cannot mount a tmpfs";
    // Must precede the creation of the database, which would otherwise not land on the small disk.
    store::paths::setProgramDir(program);
    QDir().mkpath(dir.file(QStringLiteral("zdroj")));
    const QString base = dir.file(QStringLiteral("zdroj/P"));
    writeFuelSource(base, 400); // about 230 kB of fuels

    store::Database db;
    QString error;
    ASSERT_TRUE(db.CreateEmptyDatabase(QStringLiteral("0000000777"), &error)) << error.toStdString();
    db.CloseTables();
    // The snapshot is taken after the tables are closed and before the disk is filled, so it shows
    // the finished empty database.
    const QMap<QString, QByteArray> data = [&] {
        QMap<QString, QByteArray> files;
        const QDir d(program + QStringLiteral("/Data"));
        for (const QString &name : d.entryList(QDir::Files))
            files.insert(name, TestDir::readBytes(d.filePath(name)));
        return files;
    }();
    // Leaves 100 KiB, less than half of what the fuel table needs, so the new database cannot be
    // completed.
    disk.fillLeaving(100 * 1024);

    transfer::SourceSet set;
    ASSERT_TRUE(set.read(base, db, &error)) << error.toStdString();
    RecordingProgress progress;
    ScriptedQuestions questions;
    EXPECT_FALSE(transfer::transferSourceSet(db, set, transfer::LoadOptions {}, progress, questions, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("není dost místa"))) << error.toStdString();
    db.CloseTables();
    // Each remembered file must still have its bytes; the count after the loop catches files that
    // the failed load might have added.
    for (auto it = data.cbegin(); it != data.cend(); ++it)
        EXPECT_EQ(TestDir::readBytes(program + QStringLiteral("/Data/") + it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(QDir(program + QStringLiteral("/Data")).entryList(QDir::Files).size(), data.size());
    // Points the program directory away from the small disk again before the local objects are
    // destroyed.
    store::paths::setProgramDir(dir.path());
}

TEST_F(Refused, ASetWithNoneOfTheEightTablesIsRefused)
{
    // The chosen file belongs to no table, and no tables lie beside it. A set with some tables
    // missing is loaded, but one with none at all is refused.
    TestDir::writeBytes(dir.file(QStringLiteral("VELTCfg.txt")), "0012345678\r\n");
    transfer::SourceSet set;
    QString message;
    EXPECT_FALSE(set.read(transfer::SourceSet::baseOf(dir.file(QStringLiteral("VELTCfg.txt"))), db, &message));
    EXPECT_TRUE(message.contains(QStringLiteral("nepatří k žádné databázi"))) << message.toStdString();
    EXPECT_EQ(dataFiles(), before);
}

TEST_F(Load, AFolderNamedLikeATableIsSaidToBeAFolder)
{
    makeCurrent(kCurrentIC);
    // A directory takes the name of table 2, while table 1 is a real table with one blank record.
    // The set therefore counts as present and the load goes through.
    QDir().mkpath(dir.file(QStringLiteral("zdroj/P-2.dbf")));
    writeRecords(dir.file(QStringLiteral("zdroj/P-1.dbf")), store::schemas::sheetFields(1), {{}});
    ASSERT_TRUE(load(dir.file(QStringLiteral("zdroj/P")), options(false, false))) << error.toStdString();
    const QStringList told = questions.texts(ScriptedQuestions::Information);
    // Tables 2 to 8 are reported in order: the first message is about the directory, the second
    // about table 3, which does not exist.
    ASSERT_EQ(told.size(), 7);
    EXPECT_TRUE(told.at(0).contains(QStringLiteral("adresář stejného jména"))) << told.at(0).toStdString();
    EXPECT_TRUE(told.at(0).contains(QStringLiteral("P-2.dbf")));
    EXPECT_TRUE(told.at(1).endsWith(QStringLiteral("P-3.dbf\" neexistuje.")));
}

namespace {

// Writes the lowest size bytes of v at position at, highest byte first. The loop fills from the
// end: 8000, which is 0x1F40, becomes 00 00 1F 40 in four bytes. The array must already be long
// enough.
void putBig(QByteArray &b, int at, quint64 v, int size)
{
    for (int i = size - 1; i >= 0; --i, v >>= 8)
        b[at + i] = char(v & 0xFF);
}

// A dBase 7 table of one record with fields of these types; each value given as its bytes.
QByteArray dbase7Table(const QList<std::tuple<QString, char, QByteArray>> &fields)
{
    // A dBase 7 header has 68 bytes, then 48 for each field and one closing byte. With eleven
    // fields that is 68 + 528 + 1 = 597, or 0x255, stored below as 55 02.
    const int headerLength = 68 + 48 * int(fields.size()) + 1;
    QByteArray b(headerLength, '\0');
    b[0] = 0x04;
    b[4] = 1;
    // Starts at one for the deletion mark in front of the fields; the width of each value is added
    // in the loop.
    int recordLength = 1;
    for (int i = 0; i < fields.size(); ++i) {
        const auto &[name, type, value] = fields.at(i);
        const int d = 68 + 48 * i;
        // The name occupies the first 32 bytes of the field's description. The rest stays zero
        // from the initial fill and ends the name, so names have to be shorter than that.
        for (int k = 0; k < name.size(); ++k)
            b[d + k] = name.at(k).toLatin1();
        b[d + 32] = type;
        // The width is taken from the value and stored in one byte, so a value must be shorter
        // than 256 bytes.
        b[d + 33] = char(value.size());
        recordLength += int(value.size());
    }
    b[8] = char(headerLength & 0xFF);
    b[9] = char(headerLength >> 8);
    b[10] = char(recordLength & 0xFF);
    b[11] = char(recordLength >> 8);
    b[headerLength - 1] = 0x0D;
    // The space marks the record as not deleted. The values follow without separators, in the
    // order of the descriptions.
    b.append(' ');
    for (const auto &field : fields)
        b.append(std::get<2>(field));
    b.append(char(0x1A));
    return b;
}

QByteArray dbase7Integer(qint32 v)
{
    QByteArray b(4, '\0');
    // dBase 7 stores integers with the highest byte first and the sign bit inverted, so that the
    // bytes sort like the numbers. Thus 8000 becomes 80 00 1F 40 and -5 becomes 7F FF FF FB.
    putBig(b, 0, quint32(v) ^ 0x80000000u, 4);
    return b;
}

QByteArray dbase7Double(double d)
{
    const quint64 bits = std::bit_cast<quint64>(d);
    QByteArray b(8, '\0');
    // A positive number gets its sign bit set, a negative one has all its bits inverted, which
    // again makes the bytes sort like the numbers. So 12.5, 0x4029 followed by zeros, begins with
    // C0 29, and -2 becomes 3F followed by seven bytes FF.
    putBig(b, 0, (bits & (quint64(1) << 63)) ? ~bits : bits | (quint64(1) << 63), 8);
    return b;
}

} // namespace

TEST_F(Load, FieldsOfOtherTypesAreTakenAsTheTextTheyGive)
{
    // Most of these names exist in no schema and serve only for reading the table directly.
    // ProvHod and IdfProv are real device fields, so the second half of the test can load the same
    // file.
    const QList<std::tuple<QString, char, QByteArray>> fields = {
        {QStringLiteral("Cislo"), 'I', dbase7Integer(8000)},
        {QStringLiteral("Zaporne"), 'I', dbase7Integer(-5)},
        {QStringLiteral("Mnozstvi"), 'O', dbase7Double(12.5)},
        {QStringLiteral("Ztrata"), 'O', dbase7Double(-2)},
        {QStringLiteral("Datum"), 'D', QByteArray("20061231")},
        {QStringLiteral("Prazdne"), 'D', QByteArray("        ")},
        {QStringLiteral("Ano"), 'L', QByteArray("T")},
        {QStringLiteral("Ne"), 'L', QByteArray("n")},
        {QStringLiteral("Text"), 'N', QByteArray(" 12.50")},
        {QStringLiteral("ProvHod"), 'I', dbase7Integer(8000)},
        {QStringLiteral("IdfProv"), 'C', QByteArray("724810011")},
    };
    TestDir::writeBytes(dir.file(QStringLiteral("zdroj/P-3.dbf")), dbase7Table(fields));
    transfer::SourceTable table;
    ASSERT_TRUE(table.read(dir.file(QStringLiteral("zdroj/P-3.dbf")), &error)) << error.toStdString();
    // The texts in field order: a date turns into day, month and year, a blank date stays empty,
    // and the logical T and n become True and False. The number field loses its leading space but
    // keeps the trailing zero of "12.50".
    const QStringList expected = {QStringLiteral("8000"), QStringLiteral("-5"), QStringLiteral("12.5"),
                                  QStringLiteral("-2"), QStringLiteral("31.12.2006"), QString(),
                                  QStringLiteral("True"), QStringLiteral("False"), QStringLiteral("12.50"),
                                  QStringLiteral("8000"), QStringLiteral("724810011")};
    for (int f = 0; f < expected.size(); ++f)
        EXPECT_EQ(table.value(0, f), expected.at(f)) << std::get<0>(fields.at(f)).toStdString();

    // The load carries the text: the hours of a device 8000, not the integer's bytes.
    makeCurrent(kCurrentIC);
    ASSERT_TRUE(load(dir.file(QStringLiteral("zdroj/P")), options(false, false))) << error.toStdString();
    const QList<Rec> devices = loaded(3);
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices[0].value(QStringLiteral("ProvHod")), QStringLiteral("8000"));
}

// The load writes each new table's records from the source's bytes; the table layer, given the
// same values one by one, must store exactly the same bytes.
TEST_F(Load, TheRecordsBuiltWholeEqualThoseTheTableLayerWouldPost)
{
    makeCurrent(kCurrentIC);
    const store::FieldDefs fields = store::schemas::sheetFields(4);
    // The fixed seed gives the same records on each run, so a failure can be repeated.
    QRandomGenerator random(16);
    // Spaces and zeros appear several times to make blank edges and zeros frequent. The second
    // part holds bytes from the upper half and control characters; its length is given explicitly.
    const QByteArray alphabet = QByteArray("  0001AZaz.,\"'") + QByteArray("\x80\x9F\xA0\xAC\xB5\xD2\xFD\xFE\xFF\x01\x1F", 11);
    QList<QByteArray> raw;
    for (int r = 0; r < 200; ++r) {
        // The leading space marks the record as not deleted, so all 200 records reach the load.
        QByteArray record(1, ' ');
        for (const store::FieldDef &f : fields) {
            QByteArray value(f.width, ' ');
            // The length runs from zero to the full width and the start is chosen so that the text
            // still fits. This yields blank values, full ones, and texts with spaces in front or
            // behind.
            const int length = random.bounded(f.width + 1);
            const int start = random.bounded(f.width - length + 1);
            for (int i = 0; i < length; ++i)
                value[start + i] = alphabet.at(random.bounded(int(alphabet.size())));
            // About one value in ten becomes exactly "000", which random characters would seldom
            // produce, so that the emptying of this value is tested too.
            if (random.bounded(10) == 0 && f.width >= 3)
                value = QByteArray("000").leftJustified(f.width, ' ');
            record += value;
        }
        raw.append(record);
    }
    QDir().mkpath(dir.file(QStringLiteral("zdroj")));
    // The raw bytes go straight into the file, so contents that setting a field might alter also
    // reach the source.
    ASSERT_TRUE(store::DbfTable::writeTableFile(dir.file(QStringLiteral("zdroj/P-4.dbf")), fields, raw, &error));
    ASSERT_TRUE(load(dir.file(QStringLiteral("zdroj/P")), options(false, false))) << error.toStdString();

    transfer::SourceTable source;
    ASSERT_TRUE(source.read(dir.file(QStringLiteral("zdroj/P-4.dbf")), &error));
    store::DbfTable plain;
    plain.setFileName(dir.file(QStringLiteral("plain.dbf")));
    plain.setFieldDefs(fields);
    // Turned off because 200 records are posted one after another and the file need not survive a
    // crash.
    plain.setSyncEachPost(false);
    ASSERT_TRUE(plain.create() && plain.open());
    for (int r = 0; r < source.recordTotal(); ++r) {
        ASSERT_TRUE(plain.append());
        for (int f = 0; f < source.fieldCount(); ++f) {
            // Fields are matched by name, so the comparison does not depend on both tables having
            // the same order.
            const int target = plain.fieldIndex(source.fields().at(f).name);
            plain.setValue(target, source.value(r, f));
            // The value is read back from the table after it was set, so the comparison with "000"
            // uses what the table would really store.
            if (plain.value(target) == u"000")
                plain.setValue(target, QString());
        }
        // Set after the loop, since the loop has just copied the random IC of the source into the
        // record.
        plain.setValue(u"IC", kCurrentIC);
        ASSERT_TRUE(plain.post());
    }
    ASSERT_EQ(db.table(4).physicalRecordCount(), plain.physicalRecordCount());
    // Raw records are numbered from 1, while the rows of the source above are counted from 0.
    // Comparing whole records also covers the deletion mark and the padding, which a comparison of
    // values would miss.
    for (int r = 1; r <= plain.physicalRecordCount(); ++r)
        ASSERT_EQ(db.table(4).rawRecord(r), plain.rawRecord(r)) << "record " << r;
}
