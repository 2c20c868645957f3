/*
 * Builds small dBase table files byte by byte, damages some of them, and checks what DbfTable
 * makes of them. Files whose header cannot be used must be refused with a Czech message and stay
 * as they are on disk. Moves outside a good table must fail without losing the current record.
 * Where only the counts or lengths in the header disagree with the file, the table opens, and a
 * handler receives either a warning or a question about repair. Those handlers are static, so they
 * are set before open() and cleared when the test is done.
 */
#include "store/DbfTable.h"

#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <limits>

using namespace store;

namespace {

// Writes v low byte first, the order dBase uses: 4000 is 0x0FA0 and becomes A0 0F. Both bytes must
// already exist in b. The tests use it for the header length at offset 8 and the record length at
// offset 10.
void putU16(QByteArray &b, int at, int v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

// The four-byte counterpart, also low byte first, used here for the record count at offset 4.
void putU32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A good table of two fields (widths 3 and 5) and three records.
QByteArray goodTable()
{
    const FieldDefs defs = {{QStringLiteral("A"), 'C', 3, 0}, {QStringLiteral("B"), 'C', 5, 0}};
    // The header takes 32 bytes, each descriptor 32 and the terminator 1, so 32 + 2 * 32 + 1 = 97.
    // The cut positions and header lengths in the cases below rest on this sum.
    QByteArray b = DbfTable::headerBytes(defs, 3);
    // Each record is a blank deletion flag and the two fields padded to their widths, 1 + 3 + 5 =
    // 9 bytes. With the end mark the whole file has 97 + 27 + 1 = 125 bytes.
    b += " 001alfa  002beta  003gama ";
    b += '\x1A';
    return b;
}

struct BadCase
{
    const char *name;
    // A plain function pointer, so the lambdas given here must capture nothing. The bytes are
    // built when the test runs, not when it is registered.
    QByteArray (*make)();
    const char *message; // a part of the Czech message
};

class BadFiles : public ::testing::TestWithParam<BadCase>
{
};

TEST_P(BadFiles, AreRefusedWithAMessageAndLeftUntouched)
{
    TestDir dir;
    const QString path = dir.file(QStringLiteral("bad.dbf"));
    const QByteArray bytes = GetParam().make();
    TestDir::writeBytes(path, bytes);

    DbfTable t;
    t.setFileName(path);
    EXPECT_FALSE(t.open());
    EXPECT_FALSE(t.isOpen());
    EXPECT_TRUE(t.errorString().contains(QString::fromUtf8(GetParam().message)))
        << t.errorString().toStdString();
    // Opening must not repair or complete a refused file, so the bytes are compared with those
    // written.
    EXPECT_EQ(TestDir::readBytes(path), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadFiles,
    ::testing::Values(
        BadCase{"Empty", [] { return QByteArray(); }, "není tabulka dBase"},
        BadCase{"Text", [] { return QByteArray("Toto je obyčejný text, žádná tabulka.\r\n"); },
                "není tabulka dBase"},
        BadCase{"CutInTheHeader", [] { return goodTable().left(20); }, "neúplný"},
        BadCase{"CutInTheDescriptors", [] { return goodTable().left(50); }, "neúplný"},
        BadCase{"CutBeforeTheTerminator", [] { return goodTable().left(96); }, "neúplný"},
        BadCase{"NoField",
                [] {
                    // Keeps the 32 fixed bytes without descriptors and sets the header length to
                    // 33, the fixed part plus the terminator. The lengths then agree, and the
                    // missing fields are the only fault left.
                    QByteArray b = goodTable().left(32);
                    putU16(b, 8, 33);
                    b += '\x0D';
                    b += '\x1A';
                    return b;
                },
                "nemá žádné pole"},
        BadCase{"MoreThan255Fields",
                [] {
                    FieldDefs defs;
                    // 255 descriptors are built by headerBytes() itself; the one beyond the limit
                    // is added by hand below.
                    for (int i = 0; i < 255; ++i)
                        defs.append({QStringLiteral("F%1").arg(i), 'C', 1, 0});
                    QByteArray b = DbfTable::headerBytes(defs, 0);
                    // Takes off the terminator so that a copy of the first descriptor can follow
                    // the last one.
                    b.chop(1);
                    b += b.mid(32, 32); // a 256th descriptor before the terminator
                    b += '\x0D';
                    // The length is brought up to date, 32 + 256 * 32 + 1 = 8225, so that the
                    // table is refused for its field count and not for a wrong header length.
                    putU16(b, 8, b.size());
                    return b + '\x1A';
                },
                "více než 255 polí"},
        BadCase{"BrokenDescriptor",
                [] {
                    QByteArray b = goodTable();
                    // Skips the fixed part and the first descriptor; byte 16 of the second one
                    // holds the width of field B.
                    b[32 + 32 + 16] = 0; // width 0
                    return b;
                },
                "popis pole"},
        BadCase{"HeaderLengthShorterThanItsFields",
                [] {
                    QByteArray b = goodTable();
                    // The two descriptors and the terminator need 97 bytes, so 64 would end the
                    // header after the first field.
                    putU16(b, 8, 64);
                    return b;
                },
                "délka hlavičky"},
        BadCase{"HeaderLengthBeyondTheFile",
                [] {
                    QByteArray b = goodTable().left(97);
                    putU16(b, 8, 4000);
                    return b;
                },
                "hlavička tabulky uvádí délku 4000 bajtů, soubor má jen 97 bajtů"}),
    [](const auto &info) { return std::string(info.param.name); });

// Record numbers and rows from outside the table, down to the ends of int: refused with the
// number as asked for, and the current record stays.
struct FarMove
{
    const char *name;
    bool (DbfTable::*move)(int);
    int target;
    const char *message;
};

class FarMoves : public ::testing::TestWithParam<FarMove>
{
};

// Starts from the middle record, so that a move wrongly clamped to the first or the last record
// would show. The field value is checked besides the number, because the record's contents must
// stay too.
TEST_P(FarMoves, AreRefusedAndLeaveTheCurrentRecord)
{
    TestDir dir;
    const QString path = dir.file(QStringLiteral("far.dbf"));
    TestDir::writeBytes(path, goodTable());
    DbfTable t;
    t.setFileName(path);
    ASSERT_TRUE(t.open());
    ASSERT_TRUE(t.goToRecNo(2));
    EXPECT_FALSE((t.*GetParam().move)(GetParam().target));
    EXPECT_TRUE(t.errorString().contains(QString::fromUtf8(GetParam().message)))
        << t.errorString().toStdString();
    EXPECT_EQ(t.recNo(), 2);
    EXPECT_EQ(t.value(u"B"), QStringLiteral("beta"));
}

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// The blank after each number keeps a longer number with the same beginning from matching. Rows
// count from 0 but are reported from 1: row 3 is shown as 4. For the largest int that gives
// 2147483648, which no longer fits an int, so the message needs a wider type.
INSTANTIATE_TEST_SUITE_P(
    Table, FarMoves,
    ::testing::Values(FarMove{"RecNoZero", &DbfTable::goToRecNo, 0, "Záznam č. 0 "},
                      FarMove{"RecNoPastTheEnd", &DbfTable::goToRecNo, 4, "Záznam č. 4 "},
                      FarMove{"RecNoIntMin", &DbfTable::goToRecNo, kIntMin, "Záznam č. -2147483648 "},
                      FarMove{"RecNoIntMax", &DbfTable::goToRecNo, kIntMax, "Záznam č. 2147483647 "},
                      FarMove{"RowPastTheEnd", &DbfTable::goToRow, 3, "Řádek 4 "},
                      FarMove{"RowIntMin", &DbfTable::goToRow, kIntMin, "Řádek -2147483647 "},
                      FarMove{"RowIntMax", &DbfTable::goToRow, kIntMax, "Řádek 2147483648 "}),
    [](const auto &info) { return std::string(info.param.name); });

class HeaderWarnings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DbfTable::setWarningHandler([this](const QString &w) { warnings.append(w); });
    }
    // The handler holds a pointer to this fixture and would outlive it if it stayed set.
    void TearDown() override { DbfTable::setWarningHandler({}); }
    QStringList warnings;
    TestDir dir;
};

TEST_F(HeaderWarnings, RecordCountFromTheFileLengthIsUsed)
{
    const QString path = dir.file(QStringLiteral("count.dbf"));
    QByteArray b = goodTable();
    putU32(b, 4, 7);
    TestDir::writeBytes(path, b);
    DbfTable t;
    t.setFileName(path);
    ASSERT_TRUE(t.open());
    ASSERT_EQ(warnings.size(), 1);
    // What it means and what to do, in Czech with the right plural.
    EXPECT_TRUE(warnings.at(0).contains(QStringLiteral("hlavička uvádí 7 záznamů, v souboru je jich jen 3")))
        << warnings.at(0).toStdString();
    EXPECT_TRUE(warnings.at(0).contains(QStringLiteral("chybějí nebo jsou nečitelné")));
    EXPECT_TRUE(warnings.at(0).contains(QStringLiteral("zálohy")));
    EXPECT_EQ(t.recordCount(), 3);
    t.close();
    EXPECT_EQ(TestDir::readBytes(path), b); // opening alone changes nothing
}

TEST_F(HeaderWarnings, AFileCutInItsRecordsKeepsTheWholeRecords)
{
    const QString path = dir.file(QStringLiteral("cut.dbf"));
    // Leaves the header, one whole record and 4 bytes of the second, 110 bytes in all, while the
    // header still counts three records.
    TestDir::writeBytes(path, goodTable().left(97 + 9 + 4));
    DbfTable t;
    t.setFileName(path);
    ASSERT_TRUE(t.open());
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.value(u"B"), QStringLiteral("alfa"));
}

TEST_F(HeaderWarnings, RecordLengthFromTheFieldsIsUsed)
{
    const QString path = dir.file(QStringLiteral("length.dbf"));
    QByteArray b = goodTable();
    // The fields add up to 9 bytes. Reading in steps of 12 would find only two records in the 27
    // bytes and shift their fields, so the values of the last record show which length was used.
    putU16(b, 10, 12);
    TestDir::writeBytes(path, b);
    DbfTable t;
    t.setFileName(path);
    ASSERT_TRUE(t.open());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.at(0).contains(QStringLiteral("Délka záznamu")));
    EXPECT_EQ(t.recordCount(), 3);
    t.last();
    EXPECT_EQ(t.value(u"A"), QStringLiteral("003"));
    EXPECT_EQ(t.value(u"B"), QStringLiteral("gama"));
}

// A post stopped between its record and the header's count leaves a record beyond the count: it
// was never reported saved, is not shown, and the user is asked once whether to remove it.
TEST_F(HeaderWarnings, ARecordBeyondTheCountIsNeverShownAndRemovedWhenTheUserSaysSo)
{
    const QString path = dir.file(QStringLiteral("unfinished.dbf"));
    QByteArray b = goodTable();
    putU32(b, 4, 2); // the third record's post never counted it
    TestDir::writeBytes(path, b);
    QStringList questions;
    // One answer for each expected question, No first and then Yes. The list has nothing for a
    // third question.
    QList<bool> answers = {false, true};
    DbfTable::setRepairHandler([&](const QString &q) {
        questions.append(q);
        return answers.takeFirst();
    });

    DbfTable t;
    t.setFileName(path);
    ASSERT_TRUE(t.open());
    EXPECT_EQ(t.recordCount(), 2);
    t.last();
    EXPECT_EQ(t.value(u"A"), QStringLiteral("002"));
    // Surplus records are a matter for the repair question alone, unlike a count that is too high,
    // which gives a warning.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first().contains(QStringLiteral("nedokončený zápis (1 záznam)"))) << questions.first().toStdString();
    EXPECT_TRUE(questions.first().contains(path));
    t.close();
    EXPECT_EQ(TestDir::readBytes(path), b); // "No" leaves the file

    // Opened again in the same run, the table asks nothing more.
    ASSERT_TRUE(t.open());
    EXPECT_EQ(questions.size(), 1);
    t.close();

    // At the next start the question comes again; "Yes" ends the file after the counted records.
    DbfTable::setRepairHandler([&](const QString &q) {
        questions.append(q);
        return answers.takeFirst();
    });
    ASSERT_TRUE(t.open());
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(t.recordCount(), 2);
    t.close();
    QByteArray repaired = goodTable();
    putU32(repaired, 4, 2);
    // Drops the uncounted record of 9 bytes and the old end mark, 125 - 10 = 115, and a new end
    // mark makes it 116. The count stays at 2.
    repaired.truncate(repaired.size() - 10);
    repaired.append('\x1A');
    EXPECT_EQ(TestDir::readBytes(path), repaired);
    ASSERT_TRUE(t.open());
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(t.recordCount(), 2);
    // A record appended now is counted and shown.
    ASSERT_TRUE(t.append() && t.setValue(u"A", QStringLiteral("004")) && t.post());
    t.close();
    ASSERT_TRUE(t.open());
    EXPECT_EQ(t.recordCount(), 3);
    DbfTable::setRepairHandler({});
}

} // namespace
