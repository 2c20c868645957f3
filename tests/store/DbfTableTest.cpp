/*
 * Puts one DBF table through creation, editing, deletion, moves and locking, and compares the
 * result with the exact bytes of the file. Most tests share a small table of two fields, whose
 * header takes 97 bytes and each record 14, and the offsets in the checks follow from these two
 * numbers. The clock is fixed before each test because the header carries a date, and released
 * afterwards. Files are mostly read back while the table is still open, which shows that a post
 * reaches the disk without waiting for the close.
 */
#include "store/Clock.h"
#include "store/DbfTable.h"
#include "store/Schemas.h"

#include "support/TestDir.h"

#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace store;

namespace {

// Low byte first: bytes 01 11 give 1 + 17 * 256 = 4353. The cast to quint8 keeps bytes from 0x80
// up from turning negative.
quint32 u16(const QByteArray &b, int at) { return quint8(b[at]) | (quint8(b[at + 1]) << 8); }
quint32 u32(const QByteArray &b, int at) { return u16(b, at) | (u16(b, at + 2) << 16); }

// What a reader that trusts the header finds: the header's count, records up to it, end byte.
void expectWholeTable(const QByteArray &file, int records, int headerLength, int recordLength)
{
    // Checked before the count is read from bytes 4 to 7, which a shorter file might not have. A
    // failed ASSERT leaves only this helper, not the calling test.
    ASSERT_GE(file.size(), headerLength);
    EXPECT_EQ(u32(file, 4), quint32(records));
    // The count includes deleted records, as they keep their place. Two records of 14 bytes after
    // a header of 97 make 97 + 28 + 1 = 126.
    EXPECT_EQ(file.size(), headerLength + records * recordLength + 1);
    EXPECT_EQ(file.back(), '\x1A');
}

class DbfTableTest : public ::testing::Test
{
protected:
    void SetUp() override { Clock::setFixed(QDateTime(QDate(2026, 12, 22), QTime(10, 0))); }
    // The fixed time is static state, so it would otherwise carry over into the tests that follow.
    void TearDown() override { Clock::setFixed(QDateTime()); }

    // A small table with two fields, created and opened.
    void openSmall(DbfTable &t, const QString &name = QStringLiteral("Data/small.dbf"))
    {
        t.setFileName(dir.file(name));
        // One byte for the deletion flag, 3 and 10 for the fields make a record of 14; 32 for the
        // header, 32 for each descriptor and the closing byte make 97. Changing a field here
        // shifts the offsets in the tests.
        t.setFieldDefs({{QStringLiteral("Kod"), 'C', 3, 0}, {QStringLiteral("Nazev"), 'C', 10, 0}});
        QDir().mkpath(dir.file(QStringLiteral("Data")));
        ASSERT_TRUE(t.create()) << t.errorString().toStdString();
        ASSERT_TRUE(t.open()) << t.errorString().toStdString();
    }
    // Leaves the new record current, which later steps of some tests rely on.
    void add(DbfTable &t, const QString &kod, const QString &nazev)
    {
        ASSERT_TRUE(t.append());
        t.setValue(u"Kod", kod);
        t.setValue(u"Nazev", nazev);
        ASSERT_TRUE(t.post()) << t.errorString().toStdString();
    }
    // Walks the live records in order and leaves the table at its end. Called during an edit, it
    // would post the record, since first() is a move.
    QStringList codes(DbfTable &t)
    {
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out.append(t.value(u"Kod"));
        return out;
    }

    // Belongs to the fixture, so it outlives the tables declared in the test bodies.
    TestDir dir;
};

TEST_F(DbfTableTest, CreatedSheetTableHasTheExactHeader)
{
    DbfTable t;
    t.setFileName(dir.file(QStringLiteral("0000000123-4.dbf")));
    t.setFieldDefs(schemas::sheetFields(4));
    ASSERT_TRUE(t.create());

    const QByteArray b = TestDir::readBytes(dir.file(QStringLiteral("0000000123-4.dbf")));
    // 135 fields give 32 + 135 * 32 + 1 = 4353 bytes of header, and an empty table adds just the
    // end byte.
    ASSERT_EQ(b.size(), 4353 + 1);
    EXPECT_EQ(quint8(b[0]), 0x03);
    EXPECT_EQ(quint8(b[1]), 126); // 2026 - 1900
    EXPECT_EQ(quint8(b[2]), 12);
    EXPECT_EQ(quint8(b[3]), 22);
    EXPECT_EQ(u32(b, 4), 0u);
    EXPECT_EQ(u16(b, 8), 4353u);
    // The record length counts the deletion flag besides the fields.
    EXPECT_EQ(u16(b, 10), 586u);
    for (int i = 12; i <= 28; ++i)
        EXPECT_EQ(b[i], '\0') << i;
    EXPECT_EQ(quint8(b[29]), 0x58);
    EXPECT_EQ(b[30], '\0');
    EXPECT_EQ(b[31], '\0');
    // Descriptor 2: IdfProv, mixed case, padded with zero bytes.
    const QByteArray d = b.mid(32 + 32, 32);
    // The name takes 11 bytes, here 7 letters and 4 zeros. The length is passed because QByteArray
    // would otherwise stop at the first zero.
    EXPECT_EQ(d.left(11), QByteArray("IdfProv\0\0\0\0", 11));
    EXPECT_EQ(d[11], 'C');
    EXPECT_EQ(d.mid(12, 4), QByteArray(4, '\0'));
    EXPECT_EQ(quint8(d[16]), 9);
    EXPECT_EQ(d[17], '\0');
    EXPECT_EQ(d.mid(18), QByteArray(14, '\0'));
    // The byte that closes the descriptors stands right after the last one, at 32 + 135 * 32 =
    // 4352.
    EXPECT_EQ(b[4352], '\x0D');
    EXPECT_EQ(b[4353], '\x1A');
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("0000000123-4.dbt"))));

    ASSERT_TRUE(t.open());
    EXPECT_EQ(t.fieldCount(), 135);
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_TRUE(t.eof());
}

TEST_F(DbfTableTest, EveryPostLeavesAWholeTableOnDisk)
{
    DbfTable t;
    openSmall(t);
    const QString path = dir.file(QStringLiteral("Data/small.dbf"));
    add(t, QStringLiteral("1"), QStringLiteral("jedna"));
    expectWholeTable(TestDir::readBytes(path), 1, 32 + 64 + 1, 14);
    add(t, QStringLiteral("2"), QStringLiteral("dva"));
    const QByteArray b = TestDir::readBytes(path);
    expectWholeTable(b, 2, 97, 14);
    // Each record starts with a blank as its flag, then the code padded to 3 and the name padded
    // to 10.
    EXPECT_EQ(b.mid(97, 28), QByteArray(" 1  jedna      2  dva       "));

    // A changed record is rewritten in place, at once.
    t.first();
    ASSERT_TRUE(t.edit());
    t.setValue(u"Nazev", QStringLiteral("JEDNA"));
    ASSERT_TRUE(t.post());
    EXPECT_EQ(TestDir::readBytes(path).mid(97, 14), QByteArray(" 1  JEDNA     "));
}

TEST_F(DbfTableTest, ValuesAreTrimmedCutAndStoredInCodePage852)
{
    DbfTable t;
    openSmall(t);
    add(t, QStringLiteral(" 7 "), QStringLiteral("Čížek a spol. s r.o."));
    t.first();
    EXPECT_EQ(t.value(u"kod"), QStringLiteral("7")); // letter case of the name ignored
    // Ten characters is the field's width, so the rest of the name is cut without failing the
    // post.
    EXPECT_EQ(t.value(1), QStringLiteral("Čížek a sp"));
    const QByteArray b = TestDir::readBytes(dir.file(QStringLiteral("Data/small.dbf")));
    // The blank before the 7 is stored and trimmed only on reading; the first blank is the flag.
    // The literal is split after \xA7 because the e that follows would be read as another
    // hexadecimal digit.
    EXPECT_EQ(b.mid(97, 14), QByteArray("  7 \xAC\xA1\xA7" "ek a sp"));
    t.close();
    ASSERT_TRUE(t.open());
    EXPECT_EQ(t.value(u"Nazev"), QStringLiteral("Čížek a sp"));
}

TEST_F(DbfTableTest, DeletedRecordsStayInTheFileButArePassedOver)
{
    DbfTable t;
    openSmall(t);
    for (const char *k : {"1", "2", "3", "4"})
        add(t, QString::fromLatin1(k), QString());
    ASSERT_TRUE(t.goToRecNo(2));
    ASSERT_TRUE(t.deleteRecord());
    EXPECT_EQ(t.value(u"Kod"), QStringLiteral("3")); // the next record is current
    // recNo() counts places in the file, so it goes from 2 to 3 although the row stays the same.
    EXPECT_EQ(t.recNo(), 3);
    t.last();
    ASSERT_TRUE(t.deleteRecord());
    // With nothing after the deleted record, the last one still live becomes current.
    EXPECT_EQ(t.value(u"Kod"), QStringLiteral("3"));

    EXPECT_EQ(codes(t), QStringList({QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.physicalRecordCount(), 4);
    EXPECT_FALSE(t.goToRecNo(2));
    t.close();

    const QByteArray b = TestDir::readBytes(dir.file(QStringLiteral("Data/small.dbf")));
    expectWholeTable(b, 4, 97, 14);
    // Records 2 and 4 start at 97 + 14 = 111 and 97 + 42 = 139, and their first byte is the flag.
    EXPECT_EQ(b[97 + 14], '*');
    EXPECT_EQ(b[97 + 3 * 14], '*');
    ASSERT_TRUE(t.open());
    EXPECT_EQ(codes(t), QStringList({QStringLiteral("1"), QStringLiteral("3")}));
    ASSERT_TRUE(t.goToRecNo(3));
    // Rows count from 0 over live records only: record 3 is row 1, since record 2 is passed over.
    EXPECT_EQ(t.row(), 1);
}

TEST_F(DbfTableTest, NavigationAndEditStates)
{
    DbfTable t;
    openSmall(t);
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.bof());
    // Editing an empty table begins a new record.
    ASSERT_TRUE(t.edit());
    EXPECT_EQ(t.state(), DbfTable::State::Insert);
    t.setValue(u"Kod", QStringLiteral("1"));
    ASSERT_TRUE(t.post());
    add(t, QStringLiteral("2"), QString());
    add(t, QStringLiteral("3"), QString());

    t.first();
    EXPECT_TRUE(t.bof());
    t.next();
    t.next();
    EXPECT_EQ(t.value(u"Kod"), QStringLiteral("3"));
    // Standing on the last record is not yet the end; only a further next() sets it, and the
    // record stays current. That is why prior() then goes to 2, not to 3.
    EXPECT_FALSE(t.eof());
    t.next();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.value(u"Kod"), QStringLiteral("3"));
    t.prior();
    EXPECT_EQ(t.value(u"Kod"), QStringLiteral("2"));

    // Assigning outside editing is refused.
    EXPECT_FALSE(t.setValue(u"Kod", QStringLiteral("9")));
    // A move while editing posts the record.
    ASSERT_TRUE(t.edit());
    t.setValue(u"Kod", QStringLiteral("5"));
    t.first();
    EXPECT_EQ(t.state(), DbfTable::State::Browse);
    // prior() had left the second record current, so that is the one changed from 2 to 5.
    EXPECT_EQ(codes(t), QStringList({QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("3")}));

    // Cancel of an insert returns to the record that was current.
    ASSERT_TRUE(t.goToRow(1));
    ASSERT_TRUE(t.append());
    t.setValue(u"Kod", QStringLiteral("8"));
    t.cancel();
    EXPECT_EQ(t.value(u"Kod"), QStringLiteral("5"));
    EXPECT_EQ(t.recordCount(), 3);
    // Cancel of an edit restores the stored values.
    ASSERT_TRUE(t.edit());
    t.setValue(u"Kod", QStringLiteral("6"));
    t.cancel();
    EXPECT_EQ(t.value(u"Kod"), QStringLiteral("5"));
}

TEST_F(DbfTableTest, HandlersSetDefaultsAndCanAbandonThePost)
{
    DbfTable t;
    openSmall(t);
    // Runs inside append(), when the table already accepts values, so the default is there before
    // the caller sets anything.
    t.onNewRecord = [&] { t.setValue(u"Nazev", QStringLiteral("nový")); };
    // Captured by reference, so the test can change the handler's answer midway.
    bool allow = false;
    t.onBeforePost = [&] { return allow; };
    QSignalSpy posted(&t, &DbfTable::afterPost);

    ASSERT_TRUE(t.append());
    EXPECT_EQ(t.value(u"Nazev"), QStringLiteral("nový"));
    t.setValue(u"Kod", QStringLiteral("1"));
    EXPECT_FALSE(t.post());
    // A refused post keeps the record open with its values, so the user can correct it and post
    // again; it is not counted until then.
    EXPECT_EQ(t.state(), DbfTable::State::Insert);
    EXPECT_EQ(t.value(u"Kod"), QStringLiteral("1"));
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_FALSE(t.first()); // a move that cannot post is not made
    EXPECT_EQ(posted.count(), 0);

    allow = true;
    // Posts the same record that was refused, without another append.
    EXPECT_TRUE(t.post());
    EXPECT_EQ(posted.count(), 1);
    EXPECT_EQ(t.recordCount(), 1);
}

TEST_F(DbfTableTest, DisabledControlsGetOneRefreshAtTheEnd)
{
    DbfTable t;
    openSmall(t);
    add(t, QStringLiteral("1"), QString());
    add(t, QStringLiteral("2"), QString());
    // The spies are attached after the two records are added, so those do not count.
    QSignalSpy changed(&t, &DbfTable::recordChanged);
    QSignalSpy dataSet(&t, &DbfTable::dataSetChanged);
    QSignalSpy scrolled(&t, &DbfTable::afterScroll);

    t.disableControls();
    t.first();
    t.next();
    t.edit();
    t.setValue(u"Kod", QStringLiteral("3"));
    t.post();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(dataSet.count(), 0);
    // One for first() and one for next(); the edit and the post do not move.
    EXPECT_EQ(scrolled.count(), 2); // the table's own event still fires
    t.enableControls();
    // However many changes were held back, they end in a single refresh.
    EXPECT_EQ(dataSet.count(), 1);

    changed.clear();
    t.edit();
    t.setValue(u"Nazev", QStringLiteral("x"));
    ASSERT_EQ(changed.count(), 1);
    // The signal carries the field's index, and Nazev is field 1 counted from 0.
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
}

TEST_F(DbfTableTest, ASecondProgramCannotOpenAnOpenTable)
{
    DbfTable t;
    openSmall(t);
    const QString path = dir.file(QStringLiteral("Data/small.dbf"));

    // Another process that asks for the lock does not get it.
    const int locked = QProcess::execute(QStringLiteral("flock"),
                                         {QStringLiteral("-n"), QStringLiteral("-x"), path,
                                          QStringLiteral("true")});
    // With -n the tool gives up at once with 1 when the lock is taken. A tool that could not be
    // started would give a negative result, so 1 shows a real conflict.
    EXPECT_EQ(locked, 1);

    DbfTable second;
    second.setFileName(path);
    // A second table object in the same process is refused as well, with a message for the user.
    EXPECT_FALSE(second.open());
    EXPECT_TRUE(second.errorString().contains(QStringLiteral("právě používá jiný program")))
        << second.errorString().toStdString();

    t.close();
    // The close must release the lock, or the file would stay blocked while the first object
    // lives.
    EXPECT_TRUE(second.open());
}

TEST_F(DbfTableTest, ReadOnlyTablesShareTheFileAndRefuseChanges)
{
    DbfTable t;
    openSmall(t);
    add(t, QStringLiteral("1"), QString());
    t.close();

    DbfTable a;
    DbfTable b;
    for (DbfTable *r : {&a, &b}) {
        // Differs from the created name in both folder and file, so the search must ignore case
        // even where the file system does not.
        r->setFileName(dir.file(QStringLiteral("data/SMALL.DBF"))); // found without regard to case
        r->setReadOnly(true);
        ASSERT_TRUE(r->open()) << r->errorString().toStdString();
    }
    // Opening alone makes the first record current; no first() is needed.
    EXPECT_EQ(b.value(u"Kod"), QStringLiteral("1"));
    EXPECT_FALSE(a.edit());
    EXPECT_FALSE(a.append());
    EXPECT_FALSE(t.open()); // no writer while readers hold the file
}

TEST_F(DbfTableTest, CloseRewritesTheHeaderDate)
{
    DbfTable t;
    openSmall(t);
    add(t, QStringLiteral("1"), QString());
    // The date moves on while the table is open, so the one written at creation would be found
    // out: the year byte must become 2027 - 1900 = 127.
    Clock::setFixed(QDateTime(QDate(2027, 1, 5), QTime(8, 0)));
    t.first();
    t.edit();
    t.setValue(u"Kod", QStringLiteral("2"));
    t.post();
    t.close();
    const QByteArray b = TestDir::readBytes(dir.file(QStringLiteral("Data/small.dbf")));
    EXPECT_EQ(quint8(b[1]), 127);
    EXPECT_EQ(quint8(b[2]), 1);
    EXPECT_EQ(quint8(b[3]), 5);
    expectWholeTable(b, 1, 97, 14);
}

TEST_F(DbfTableTest, AcceptsTwoHundredFiftyFiveFields)
{
    FieldDefs defs;
    for (int i = 0; i < 255; ++i)
        defs.append({QStringLiteral("F%1").arg(i), 'C', 1, 0});
    DbfTable t;
    t.setFileName(dir.file(QStringLiteral("wide.dbf")));
    t.setFieldDefs(defs);
    ASSERT_TRUE(t.create());
    ASSERT_TRUE(t.open());
    EXPECT_EQ(t.fieldCount(), 255);
    t.close();
    defs.append({QStringLiteral("F255"), 'C', 1, 0});
    t.setFieldDefs(defs);
    // 255 fields is the limit, and the 256th must be refused at creation.
    EXPECT_FALSE(t.create());
}

} // namespace
