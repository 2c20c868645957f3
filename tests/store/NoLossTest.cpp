// Faults of disks, files and a second program: nothing posted or stored may be lost without a
// word, and a failure leaves the files as they were.

#include "store/Config.h"
#include "store/Codepage.h"
#include "store/Czech.h"
#include "store/Database.h"
#include "store/DbfFormat.h"
#include "store/DbfTable.h"
#include "store/FileIo.h"
#include "store/Paths.h"
#include "store/ProgramLock.h"
#include "store/Schemas.h"
#include "store/Sort.h"

#include "support/Faults.h"
#include "support/TestDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/Schemas.h"

using namespace store;

namespace {

// Puts tables, the configuration, the database and sorting under faults: a full disk, files
// deleted, replaced, cut or locked from outside, planted links and pipes. The usual path is to
// write known records, keep the bytes, bring in the fault, expect the operation to fail with a
// Czech message, and compare the bytes again. Scope steers much of this: a simulated full disk or
// a held lock ends with its block, so the code after the block runs without the fault. Settings
// that belong to no single object, such as the warning handler, the mapping switch and the program
// directory, are put back by the test that changes them. The last groups compare text conversion,
// Czech counts and error texts with expected values.
const FieldDefs kFields = {{QStringLiteral("Kod"), 'C', 3, 0}, {QStringLiteral("Text"), 'C', 200, 0}};

// Another program's hold on a file: its own open file with an exclusive lock.
class HeldByAnother
{
public:
    // A flock belongs to the open file, not to the process, so a separate open here conflicts with
    // the locks the tested code takes in the same process. No second program has to be started.
    explicit HeldByAnother(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        // LOCK_NB makes a conflicting lock fail at once instead of hanging the test. The result is
        // not reported, so tests close their own tables before they create this holder.
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX | LOCK_NB);
    }
    ~HeldByAnother()
    {
        // Closing the only descriptor of this open file drops the lock, which is why a test frees
        // the file simply by ending the holder's scope.
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    int m_fd;
};

// Every file of a directory by name, with its bytes.
QMap<QString, QByteArray> filesOf(const QString &directory)
{
    // The map is ordered by name, so two snapshots compare equal only if they have the same names
    // with the same bytes. Hidden files are listed too, so a leftover work copy whose name starts
    // with a dot would show as a difference.
    QMap<QString, QByteArray> files;
    const QDir d(directory);
    for (const QString &name : d.entryList(QDir::Files | QDir::Hidden))
        files.insert(name, TestDir::readBytes(d.filePath(name)));
    return files;
}

TEST(NoLoss, APostIntoAFileRemovedOrReplacedFromOutsideIsRefusedAndKeptInEditing)
{
    const struct
    {
        const char *name;
        void (*change)(const QString &path);
    } cases[] = {
        {"deleted", [](const QString &path) { QFile::remove(path); }},
        {"replaced by a copy of itself",
         [](const QString &path) {
             // The copy has the same bytes and, after the rename, the same name, but it is another
             // file. The open table still refers to the old one, so the replacement cannot be
             // noticed by comparing contents or the path.
             QFile::copy(path, path + QStringLiteral(".copy"));
             ::rename(QFile::encodeName(path + QStringLiteral(".copy")).constData(), QFile::encodeName(path).constData());
         }},
    };
    for (const auto &c : cases) {
        TestDir dir;
        const QString path = writeTable(dir.file(QStringLiteral("t.dbf")), kFields, {{QStringLiteral("001"), QStringLiteral("a")}});
        DbfTable t;
        t.setFileName(path);
        ASSERT_TRUE(t.open());
        // The change comes after open() and before append(), so the table already holds the file
        // that is then taken away. The later steps up to post() are expected to work, and only the
        // post to be refused.
        c.change(path);
        ASSERT_TRUE(t.append());
        t.setValue(0, QStringLiteral("002"));
        EXPECT_FALSE(t.post()) << c.name;
        EXPECT_TRUE(t.isEditing()) << c.name;
        // The typed value must survive the refused post, otherwise the user would lose it together
        // with the file.
        EXPECT_EQ(t.value(0), QStringLiteral("002"));
        EXPECT_TRUE(t.errorString().contains(QStringLiteral("smazána nebo nahrazena"))) << t.errorString().toStdString();
        // A change of a record that stands in the file is refused the same way.
        t.cancel();
        ASSERT_TRUE(t.edit());
        t.setValue(1, QStringLiteral("b"));
        EXPECT_FALSE(t.post()) << c.name;
        EXPECT_TRUE(t.isEditing());
        t.cancel();
        t.close();
    }
}

TEST(NoLoss, APostThatFailsOnAFullDiskLeavesTheFileAsItWas)
{
    TestDir dir;
    const QString path = writeTable(dir.file(QStringLiteral("t.dbf")), kFields,
                                    {{QStringLiteral("001"), QStringLiteral("a")}, {QStringLiteral("002"), QStringLiteral("b")}});
    // Taken before the table is opened, so the later comparison covers the header and the end byte
    // as well as the two records.
    const QByteArray before = TestDir::readBytes(path);
    QStringList warnings;
    // The handler is set on the class, not on one table, so warnings of both tables in this test
    // land in the same list. None is expected: the failure has to come back through post() and
    // errorString().
    DbfTable::setWarningHandler([&warnings](const QString &w) { warnings.append(w); });
    {
        DbfTable t;
        t.setFileName(path);
        ASSERT_TRUE(t.open());
        ASSERT_TRUE(t.append());
        t.setValue(0, QStringLiteral("003"));
        {
            // A record takes 1 flag byte + 3 + 200 = 204 bytes, so room for 100 cannot hold it.
            // The inner block ends the shortage before the file is compared and the post is
            // repeated.
            const FullDiskAfter full(100); // part of the record's 204 bytes
            EXPECT_FALSE(t.post());
        }
        EXPECT_TRUE(t.isEditing());
        EXPECT_TRUE(t.errorString().contains(QStringLiteral("na disku není dost místa"))) << t.errorString().toStdString();
        EXPECT_EQ(TestDir::readBytes(path), before);
        // With room again the same post succeeds.
        EXPECT_TRUE(t.post()) << t.errorString().toStdString();
        t.close();
    }
    DbfTable again;
    again.setFileName(path);
    ASSERT_TRUE(again.open());
    // Two records written at the start and one from the repeated post make 3. A count of 4 would
    // mean that the failed attempt had left a record behind.
    EXPECT_EQ(again.recordCount(), 3);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    // The handler refers to the local list, so it has to be cleared before that list goes out of
    // scope.
    DbfTable::setWarningHandler({});
}

TEST(NoLoss, AnInteractivePostIsOnTheDiskWhenItReturnsAndBulkWorkSyncsOnce)
{
    TestDir dir;
    const QString path = writeTable(dir.file(QStringLiteral("t.dbf")), kFields, {});
    DbfTable t;
    t.setFileName(path);
    ASSERT_TRUE(t.open());
    // The counter runs on across tables and tests, so only differences from a value taken here
    // mean anything.
    const int before = io::syncCountForTests();
    for (const char *code : {"001", "002"}) {
        ASSERT_TRUE(t.append());
        t.setValue(0, QString::fromLatin1(code));
        ASSERT_TRUE(t.post());
    }
    // Each new record is on the disk before the header's count names it, and the count before
    // the post returns: two syncs a record.
    EXPECT_EQ(io::syncCountForTests() - before, 4);
    // The file is a whole table after each post: its header counts the records, the end byte
    // follows the last one.
    const QByteArray bytes = TestDir::readBytes(path);
    // A dbf header has 32 bytes, then 32 for each field and one closing byte: with two fields 32 +
    // 64 + 1 = 97. Two records of 204 bytes and the end byte give a file of 97 + 408 + 1 = 506
    // bytes.
    const int header = 32 + 32 * int(kFields.size()) + 1;
    // The record count is stored from byte 4 with the lowest byte first, so for a count of 2 this
    // one byte is enough to look at.
    EXPECT_EQ(quint8(bytes.at(4)), 2);
    EXPECT_EQ(bytes.size(), header + 2 * t.recordLength() + 1);
    EXPECT_EQ(bytes.back(), char(0x1A));

    // From here on a post no longer waits for the disk. The five records count as safely stored
    // only after close(), whose single sync covers them together; that is why its result is
    // checked too.
    t.setSyncEachPost(false);
    const int bulk = io::syncCountForTests();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.post());
    }
    EXPECT_EQ(io::syncCountForTests(), bulk);
    EXPECT_TRUE(t.close());
    EXPECT_EQ(io::syncCountForTests(), bulk + 1);
}

// Shared by the tests of a simulated and of a real full disk. The caller first writes 0000000123
// while there is room and then fills the disk; expectOldNumberKept() relies on both and on this
// order.
class ConfigOnFullDisk : public ::testing::Test
{
protected:
    // The configuration names the old number, the disk is full, the new number cannot be written:
    // the old one stays whole and the failure is reported.
    void expectOldNumberKept()
    {
        QString error;
        EXPECT_FALSE(config::writeCurrentIC(QStringLiteral("0000000456"), &error));
        EXPECT_TRUE(error.contains(QStringLiteral("VELTCfg.txt"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("není dost místa"))) << error.toStdString();
        EXPECT_EQ(config::readCurrentIC().currentIC, QStringLiteral("0000000123"));
    }
    TestDir dir;
};

TEST_F(ConfigOnFullDisk, OnAFullDiskTheOldNumberStaysAndTheFailureIsReported)
{
    ASSERT_TRUE(config::writeCurrentIC(QStringLiteral("0000000123")));
    // Created after the first number is written, since with no room at all that write would fail
    // too. It stays in force to the end of the test, so the old number is also read back while the
    // disk is full.
    const FullDiskAfter full(0);
    expectOldNumberKept();
}

TEST_F(ConfigOnFullDisk, OnAFullTmpfsTheOldNumberStaysAndTheFailureIsReported)
{
    const QString program = dir.file(QStringLiteral("program"));
    QDir().mkpath(program);
    // A real file system of 64 KiB mounted on the program directory, so that the shortage is
    // reported by the system itself. Mounting needs rights that not every environment gives, hence
    // the skip below.
    const SmallDisk disk(program, 64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "this environment cannot mount a tmpfs";
    // Moves the configuration file onto the small disk. The mount has to be in place first,
    // because files written to the directory earlier would be hidden beneath it.
    paths::setProgramDir(program);
    ASSERT_TRUE(config::writeCurrentIC(QStringLiteral("0000000123")));
    disk.fillLeaving(0);
    expectOldNumberKept();
    // The program directory is pointed back at the test's own folder before the small disk goes
    // out of scope.
    paths::setProgramDir(dir.path());
}

// Starts each test with an existing database for number 0000000123 that holds one record, and with
// a snapshot of its files and of the configuration. A test tries to create another database, lets
// it fail, and calls expectPreviousKept() once the fault is over.
class NewDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(db.CreateEmptyDatabase(QStringLiteral("0000000123"), &error)) << error.toStdString();
        // The posted record makes this database differ from an empty one. Without it, replacing
        // the tables by new empty ones under the same number could pass unnoticed.
        DbfTable &t = db.table(2);
        ASSERT_TRUE(t.append() && t.setValue(u"IDF", QStringLiteral("123456781")) && t.post());
        db.CloseTables();
        db.OpenDatabase();
        data = filesOf(dir.file(QStringLiteral("Data")));
        configBytes = TestDir::readBytes(config::configPath());
    }

    // Nothing of the previous database and its number changed, and it is open again.
    void expectPreviousKept(const QString &error)
    {
        // Needs the fault to be gone, because the database is opened again at the end and every
        // table must be available. The tables are closed before the files are compared, and the
        // caller gets them back open.
        EXPECT_FALSE(error.isEmpty());
        db.CloseTables();
        EXPECT_EQ(filesOf(dir.file(QStringLiteral("Data"))), data);
        EXPECT_EQ(TestDir::readBytes(config::configPath()), configBytes);
        EXPECT_EQ(db.currentIC(), QStringLiteral("0000000123"));
        // A creation that fails must not leave the directory DataNova behind, neither empty nor
        // with some of the tables in it.
        EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("DataNova"))));
        db.OpenDatabase();
        EXPECT_TRUE(db.allAvailable());
    }

    TestDir dir;
    Database db;
    QMap<QString, QByteArray> data;
    QByteArray configBytes;
};

TEST_F(NewDatabase, ThatFailsLeavesThePreviousDatabaseAndNumber)
{
    // Enough room for some of the eight tables, not for all.
    for (const qint64 room : {0, 3000, 12000}) {
        QString error;
        {
            const FullDiskAfter full(room);
            EXPECT_FALSE(db.CreateEmptyDatabase(QStringLiteral("0000000456"), &error)) << room;
        }
        EXPECT_TRUE(error.contains(QStringLiteral("není dost místa"))) << error.toStdString();
        expectPreviousKept(error);
    }
}

TEST_F(NewDatabase, NeverDeletesOrReplacesATableThatAnotherProgramHolds)
{
    db.CloseTables();
    // The first number differs from the present one, the second is the same, so the new tables
    // would carry the names of those already there. The refusal has to come in both cases.
    for (const QString &number : {QStringLiteral("0000000456"), QStringLiteral("0000000123")}) {
        QString error;
        {
            // One held table out of eight is enough to refuse the whole creation. The holder ends
            // with the block, since the check that follows opens all the tables again.
            const HeldByAnother held(dir.file(QStringLiteral("Data/0000000123-3.dbf")));
            EXPECT_FALSE(db.CreateEmptyDatabase(number, &error));
        }
        EXPECT_TRUE(error.contains(QStringLiteral("právě používá jiný program"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("0000000123-3.dbf")));
        expectPreviousKept(error);
        // expectPreviousKept() leaves the database open; it is closed so that the next holder can
        // take its lock on the table.
        db.CloseTables();
    }
}

TEST_F(NewDatabase, TablesLockedByAnotherProgramGiveOneMessage)
{
    db.CloseTables();
    // The pointers keep all eight files open and locked until the test ends, so the locks are
    // still held when OpenDatabase() runs.
    std::vector<std::unique_ptr<HeldByAnother>> held;
    for (int n = 1; n <= 8; ++n)
        held.push_back(std::make_unique<HeldByAnother>(dir.file(QStringLiteral("Data/0000000123-%1.dbf").arg(n))));
    // The reason may appear once only, while each of the eight file names must be in the text, all
    // on one line: one message for the user instead of eight.
    const QString message = db.OpenDatabase();
    EXPECT_EQ(message.count(QStringLiteral("jiný program")), 1) << message.toStdString();
    for (int n = 1; n <= 8; ++n)
        EXPECT_TRUE(message.contains(QStringLiteral("0000000123-%1.dbf").arg(n))) << message.toStdString();
    EXPECT_FALSE(message.contains(u'\n'));
}

TEST(ProgramLock, ASecondProgramOnTheSameDirectoryIsRefused)
{
    TestDir dir;
    QString error;
    {
        // There is no explicit release: the lock ends when the object is destroyed at the end of
        // the block, and the third object can then acquire it.
        ProgramLock first;
        ASSERT_TRUE(first.acquire(&error));
        ProgramLock second;
        EXPECT_FALSE(second.acquire(&error));
        EXPECT_TRUE(error.contains(QStringLiteral("již běží"))) << error.toStdString();
    }
    // Once the first one ends the directory is free again.
    ProgramLock later;
    EXPECT_TRUE(later.acquire(&error));
}

TEST(NoLoss, ASortThatCannotWriteNamesTheTableAndChangesNothing)
{
    TestDir dir;
    // The two IDF values stand in descending order, so the sort has real work to do and cannot
    // succeed by finding the table already sorted.
    const QString path = writeTable(dir.file(QStringLiteral("Data/0000000123-2.dbf")), schemas::sheetFields(2),
                                    {{QStringLiteral("0000000123"), QStringLiteral("222222221")},
                                     {QStringLiteral("0000000123"), QStringLiteral("111111111")}});
    const QByteArray before = TestDir::readBytes(path);
    DbfTable t;
    t.setFileName(path);
    ASSERT_TRUE(t.open());
    QString error;
    {
        const FullDiskAfter full(0);
        // An empty text would mean success. On failure the message has to name the user's own
        // table, and not BuffHlp, a name the user would not recognise.
        error = SortTable(t, QStringLiteral("IDF"), NoKey, NoKey, nullptr);
    }
    EXPECT_TRUE(error.contains(QStringLiteral("0000000123-2.dbf"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("není dost místa")));
    EXPECT_FALSE(error.contains(QStringLiteral("BuffHlp")));
    t.close();
    EXPECT_EQ(TestDir::readBytes(path), before);
}

// A table is mapped from the page cache when opened; read into memory it must give the same.
TEST(MappedTable, GivesWhatTheReadTableGivesAndKeepsItsChanges)
{
    TestDir dir;
    const FieldDefs &fields = schemas::sheetFields(4);
    QList<QStringList> records;
    // The values mix letters outside ASCII with spaces at both ends, for example " Č8 ř2 " for
    // record 8 and field 2, so both ways of reading go through conversion and trimming as well as
    // plain bytes.
    for (int r = 0; r < 300; ++r) {
        QStringList values;
        for (int f = 0; f < fields.size(); ++f)
            values.append(r % 7 == 0 && f == 0 ? QStringLiteral("*") : QStringLiteral(" Č%1 ř%2 ").arg(r).arg(f));
        records.append(values);
    }
    const QString path = writeTable(dir.file(QStringLiteral("t.dbf")), fields, records);
    // Records everything a user of the table can see, before and after an edit, an append and a
    // deletion. The switch is set before open(), because that is when the table is mapped or read,
    // and is set back to mapping at the end.
    const auto snapshot = [&path](bool map) {
        io::setMappingForTests(map);
        DbfTable t;
        t.setFileName(path);
        EXPECT_TRUE(t.open());
        QStringList out;
        for (t.first(); !t.eof(); t.next()) {
            for (int f = 0; f < t.fieldCount(); ++f)
                out.append(t.value(f));
        }
        // Records are numbered from 1 here, while rows given to goToRow() start at 0. Going by the
        // physical count also takes in records that the walk from first() to eof() might pass
        // over.
        for (int rec = 1; rec <= t.physicalRecordCount(); ++rec)
            out.append(QString::fromLatin1(t.rawRecord(rec).toHex()));
        // A change of the mapped table copies it first: the file takes the change, the view too.
        t.goToRow(3);
        EXPECT_TRUE(t.edit() && t.setValue(1, QStringLiteral("123456781")) && t.post());
        EXPECT_TRUE(t.append() && t.setValue(1, QStringLiteral("987654321")) && t.post());
        EXPECT_TRUE(t.goToRow(1) && t.deleteRecord());
        for (int rec = 1; rec <= t.physicalRecordCount(); ++rec)
            out.append(QString::fromLatin1(t.rawRecord(rec).toHex()));
        t.close();
        io::setMappingForTests(true);
        return out;
    };
    const QByteArray original = TestDir::readBytes(path);
    const QStringList mapped = snapshot(true);
    const QByteArray changedMapped = TestDir::readBytes(path);
    // The first run changed the file, so the original bytes are put back; otherwise the second run
    // would start from other data and the comparison would mean nothing.
    TestDir::writeBytes(path, original);
    const QStringList read = snapshot(false);
    EXPECT_EQ(mapped, read);
    EXPECT_EQ(changedMapped.mid(32), TestDir::readBytes(path).mid(32)); // but the date of the header
}

TEST(MappedTable, ATableCutByAnotherProgramReadsBlankAndRefusesThePost)
{
    TestDir dir;
    QList<QStringList> records;
    for (int r = 0; r < 100; ++r)
        records.append({QStringLiteral("%1").arg(r), QStringLiteral("text %1").arg(r)});
    const QString path = writeTable(dir.file(QStringLiteral("t.dbf")), kFields, records);
    DbfTable t;
    t.setFileName(path);
    ASSERT_TRUE(t.open());
    // The header takes 97 bytes, so 200 leaves only 103 bytes of the first record. Row 99 starts
    // at 97 + 99 * 204 = 20293, far past the new end, and touching a mapped page that lies wholly
    // past the end of its file raises SIGBUS, which by default ends the process.
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 200), 0);
    // The records past the cut are read without ending the program.
    ASSERT_TRUE(t.goToRow(99));
    // The missing record reads as blank, yet it can still be put into editing. The cut is reported
    // by post(), which must not write the record beyond the end.
    EXPECT_EQ(t.value(0), QString());
    ASSERT_TRUE(t.edit());
    t.setValue(1, QStringLiteral("x"));
    EXPECT_FALSE(t.post());
    EXPECT_TRUE(t.isEditing());
    EXPECT_TRUE(t.errorString().contains(QStringLiteral("zkrácena"))) << t.errorString().toStdString();
    t.cancel();
}

// Values of plain ASCII take a faster conversion than the code page's; every byte value must
// read as the code page gives it.
TEST(FieldText, EveryByteReadsAsTheCodePageGivesIt)
{
    TestDir dir;
    const FieldDefs fields = {{QStringLiteral("A"), 'C', 4, 0}};
    QList<QByteArray> raw;
    // Each raw record has 5 bytes: a space as the flag of a record that is not deleted, then the 4
    // bytes of the field. The tested byte stands between x and y, so trimming cannot remove it
    // even when it is itself a space or another blank.
    for (int b = 0; b < 256; ++b)
        raw.append(QByteArray(" x") + char(b) + "y ");
    raw.append(QByteArray(" 123 "));
    QString error;
    ASSERT_TRUE(DbfTable::writeTableFile(dir.file(QStringLiteral("t.dbf")), fields, raw, &error));
    DbfTable t;
    t.setFileName(dir.file(QStringLiteral("t.dbf")));
    ASSERT_TRUE(t.open());
    for (int row = 0; row < t.recordCount(); ++row) {
        // Rows count from 0 and raw records from 1. mid(1) drops the flag byte, so the expected
        // text comes from the field's bytes alone.
        const QByteArray field = t.rawRecord(row + 1).mid(1);
        EXPECT_EQ(t.valueAt(row, 0), codepage::fromCp852(field.trimmed())) << row;
        ASSERT_TRUE(t.goToRow(row));
        EXPECT_EQ(t.value(0), t.valueAt(row, 0));
        // The string starts with a longer text to show that valueInto() replaces all of it and
        // leaves no tail of the previous value.
        QString text = QStringLiteral("a longer text kept from before");
        t.valueInto(0, text);
        EXPECT_EQ(text, t.value(0)) << row;
    }
}

TEST(Czech, ACountTakesTheFormOfItsNumber)
{
    // The form follows the whole number and not its last digit: 22 takes the same form as 5,
    // although it ends in 2. A negative count follows its size, so -1 reads like 1.
    const struct
    {
        qint64 count;
        const char *text;
    } cases[] = {{0, "0 záznamů"}, {1, "1 záznam"}, {2, "2 záznamy"}, {4, "4 záznamy"},
                 {5, "5 záznamů"}, {11, "11 záznamů"}, {22, "22 záznamů"}, {-1, "-1 záznam"}};
    for (const auto &c : cases)
        EXPECT_EQ(czech::recordsText(c.count), QString::fromUtf8(c.text));
}

} // namespace

namespace {

// A file outside the program directory that a planted link leads to.
class Victim
{
public:
    // The file lives in a temporary folder of its own, outside the program directory, and has a
    // known content. A write that followed the link would change that content, and untouched()
    // would show it.
    Victim()
    {
        TestDir::writeBytes(path(), QByteArray("not the program's"));
    }
    QString path() const { return m_dir.path() + QStringLiteral("/victim"); }
    bool untouched() const { return TestDir::readBytes(path()) == QByteArray("not the program's"); }

private:
    QTemporaryDir m_dir;
};

TEST(Links, AWorkFileIsNeverWrittenThroughALinkPlantedInItsPlace)
{
    const struct
    {
        // Each case pairs a place for the link with the operation that writes there. Work copies
        // sit beside their target under a name with a leading dot and .tmp, so a link can be
        // planted before the write begins.
        const char *name;
        const char *linked; // the name the link is planted as, under the program directory
        std::function<bool(const TestDir &)> write;
    } cases[] = {
        {"the sums' work copy", "Data/.Sumace.dbf.tmp",
         [](const TestDir &dir) {
             QString error;
             return DbfTable::writeTableFile(dir.file(QStringLiteral("Data/Sumace.dbf")), kFields, {}, &error, false);
         }},
        {"the sums' table itself", "Data/Sumace.dbf",
         [](const TestDir &dir) {
             QString error;
             return DbfTable::writeTableFile(dir.file(QStringLiteral("Data/Sumace.dbf")), kFields, {}, &error, false);
         }},
        {"the configuration's work copy", ".VELTCfg.txt.tmp", [](const TestDir &) { return config::writeCurrentIC(QStringLiteral("0000000123")); }},
        {"a text file's work copy", "TEMP/.Struktura.txt.tmp",
         [](const TestDir &dir) {
             int err = 0;
             return io::writeFileWhole(dir.file(QStringLiteral("TEMP/Struktura.txt")), "text", &err);
         }},
    };
    for (const auto &c : cases) {
        TestDir dir;
        // Both folders must exist before the link is planted; QFile::link() does not create them.
        QDir().mkpath(dir.file(QStringLiteral("Data")));
        QDir().mkpath(dir.file(QStringLiteral("TEMP")));
        const Victim victim;
        ASSERT_TRUE(QFile::link(victim.path(), dir.file(QString::fromLatin1(c.linked))));
        EXPECT_TRUE(c.write(dir)) << c.name;
        EXPECT_TRUE(victim.untouched()) << c.name;
        // A link in a work copy's place is gone with the work copy; one in the table's place
        // was replaced by the table.
        const QFileInfo planted(dir.file(QString::fromLatin1(c.linked)));
        EXPECT_TRUE(QString::fromLatin1(c.linked).endsWith(QStringLiteral(".tmp")) ? !planted.exists() && !planted.isSymLink()
                                                                                   : planted.isFile() && !planted.isSymLink())
            << c.name;
    }
}

TEST(Links, ASheetTableThatLeadsOutOfTheProgramDirectoryIsRefused)
{
    TestDir dir;
    const Victim victim;
    // Written beside the victim file, so the table is valid in itself; what is refused is where
    // the link leads. The message must give that real path, since the user sees only the name in
    // Data.
    const QString outside = writeTable(victim.path() + QStringLiteral(".dbf"), kFields, {{QStringLiteral("001"), QStringLiteral("a")}});
    QDir().mkpath(dir.file(QStringLiteral("Data")));
    ASSERT_TRUE(QFile::link(outside, dir.file(QStringLiteral("Data/0000000123-2.dbf"))));
    const QByteArray before = TestDir::readBytes(outside);

    DbfTable t;
    t.setFileName(dir.file(QStringLiteral("Data/0000000123-2.dbf")));
    EXPECT_FALSE(t.open());
    EXPECT_TRUE(t.errorString().contains(QStringLiteral("symbolický odkaz na soubor mimo adresář programu")))
        << t.errorString().toStdString();
    EXPECT_TRUE(t.errorString().contains(outside)) << t.errorString().toStdString();
    EXPECT_EQ(TestDir::readBytes(outside), before);
    // Only read, as a code list is, it does no harm.
    t.setReadOnly(true);
    EXPECT_TRUE(t.open()) << t.errorString().toStdString();
    EXPECT_EQ(t.recordCount(), 1);
}

// A table kept elsewhere in the program directory under a link stays linked when sorted: the
// file it leads to is replaced by the sorted table.
TEST(Links, SortingALinkedTableSortsTheFileItLeadsToAndKeepsTheLink)
{
    TestDir dir;
    const QString real = writeTable(dir.file(QStringLiteral("Jinde/provozovny.dbf")), schemas::sheetFields(2),
                                    {{QStringLiteral("0000000123"), QStringLiteral("222222221")},
                                     {QStringLiteral("0000000123"), QStringLiteral("111111111")}});
    QDir().mkpath(dir.file(QStringLiteral("Data")));
    const QString link = dir.file(QStringLiteral("Data/0000000123-2.dbf"));
    ASSERT_TRUE(QFile::link(real, link));
    DbfTable t;
    t.setFileName(link);
    ASSERT_TRUE(t.open()) << t.errorString().toStdString();
    EXPECT_EQ(SortTable(t, QStringLiteral("IDF"), NoKey, NoKey, nullptr), QString());
    // Renaming a sorted file onto the link's own path would turn the link into an ordinary file
    // and leave the real table unsorted. This check and the direct opening below rule out both.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    ASSERT_TRUE(t.first());
    EXPECT_EQ(t.value(u"IDF"), QStringLiteral("111111111"));
    t.close();
    DbfTable direct;
    direct.setFileName(real);
    ASSERT_TRUE(direct.open());
    EXPECT_EQ(direct.value(u"IDF"), QStringLiteral("111111111"));
    // Neither the link's folder nor the folder of the real file may keep a BuffHlp.dbf after the
    // sort.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("Data/BuffHlp.dbf"))));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("Jinde/BuffHlp.dbf"))));
}

TEST(Links, APipeInATablesPlaceIsSaidToBeOneAndHoldsNothingUp)
{
    TestDir dir;
    const QString path = dir.file(QStringLiteral("t.dbf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here, so an ordinary open would hang the test. Both ways of opening a table have to
    // refuse it at once.
    for (const bool readOnly : {false, true}) {
        DbfTable t;
        t.setFileName(path);
        t.setReadOnly(readOnly);
        EXPECT_FALSE(t.open());
        EXPECT_TRUE(t.errorString().contains(QStringLiteral("jde o rouru"))) << t.errorString().toStdString();
        EXPECT_TRUE(t.errorString().contains(path));
    }
}

} // namespace

namespace {

// The errors a user meets are said in Czech, and the message names the file.
TEST(SystemErrors, AreSaidInCzechAndNameTheFile)
{
    // Only a characteristic part of each text is compared. Some codes share one: EACCES and EPERM
    // both mean denied access, and EMFILE and ENFILE differ only in whether the process or the
    // whole system ran out of open files.
    const struct
    {
        int err;
        const char *text;
    } cases[] = {
        {ENOSPC, "na disku není dost místa"},
        {EROFS, "disk je chráněn proti zápisu"},
        {EACCES, "přístup byl odepřen"},
        {EPERM, "přístup byl odepřen"},
        {ENOENT, "soubor neexistuje"},
        {ENAMETOOLONG, "příliš dlouhá"},
        {EMFILE, "příliš mnoho souborů"},
        {ENFILE, "příliš mnoho souborů"},
        {EFBIG, "soubor by byl větší"},
        {EDQUOT, "kvóta"},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(reasonText(c.err).contains(QString::fromUtf8(c.text))) << c.err << ": " << reasonText(c.err).toStdString();

    TestDir dir;
    // The name has 300 + 4 = 304 characters, over the limit of 255 bytes for one name on common
    // Linux file systems, so the system itself refuses it. It is tried both for opening and for
    // writing a table.
    const QString tooLong = dir.file(QString(300, u'x') + QStringLiteral(".dbf"));
    DbfTable t;
    t.setFileName(tooLong);
    EXPECT_FALSE(t.open());
    EXPECT_TRUE(t.errorString().contains(tooLong)) << t.errorString().toStdString();
    EXPECT_TRUE(t.errorString().contains(QStringLiteral("název souboru nebo cesta k němu je příliš dlouhá")))
        << t.errorString().toStdString();
    QString error;
    EXPECT_FALSE(DbfTable::writeTableFile(tooLong, kFields, {}, &error));
    EXPECT_TRUE(error.contains(tooLong) && error.contains(QStringLiteral("příliš dlouhá"))) << error.toStdString();
}

} // namespace
