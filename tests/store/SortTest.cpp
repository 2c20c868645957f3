/*
 * Holds the sorting of keys and tables to the order of a plain exchange sort, including the places
 * where equal keys end up. The key sorts are run on random and patterned keys beside
 * naiveExchange, and the record numbers carried along show where each entry went. The table tests
 * then sort real files and check the result, the progress shown, the removal of the work file and
 * what is left after a refusal. Random keys come from fixed seeds, so a failure can be repeated.
 */
#include "store/Codepage.h"
#include "store/Schemas.h"
#include "store/Sort.h"

#include "support/RecordingProgress.h"
#include "support/TestDir.h"

#include <QDir>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>

using namespace store;

namespace {

// The exchange procedure written out plainly, as the order to reproduce.
template <typename Entry>
void naiveExchange(QVector<Entry> &e)
{
    // Position i is compared with the entries from the end down to i + 1 and swapped with any
    // smaller one, so after the pass it holds the least key left. A swap throws the old entry far
    // back, past its equals, which is why the order is not stable. For 3000 entries this is about
    // 4.5 million comparisons.
    for (int i = 0; i + 1 < e.size(); ++i)
        for (int j = int(e.size()) - 1; j > i; --j)
            if (e[j] < e[i])
                std::swap(e[i], e[j]);
}

// The record number takes no part in the comparison. If it did, no two entries would be equal and
// the order among ties could not be tested.
struct NumberEntry
{
    quint32 k1, k2, k3;
    int rec;
    bool operator<(const NumberEntry &o) const { return std::tie(k1, k2, k3) < std::tie(o.k1, o.k2, o.k3); }
};

// The first pass compares record 1 (key 2) with record 5 (key 1) and swaps them, giving 5, 2, 3,
// 4, 1. No later pass finds a smaller key, so record 1 stays behind record 4 although it came
// first.
TEST(SortNumberKeys, EqualKeysComeOutInTheExchangeOrder)
{
    QVector<quint32> k1 = {2, 1, 1, 2, 1}, k2(5, 0), k3(5, 0);
    QVector<int> recs = {1, 2, 3, 4, 5};
    SortNumberKeys(k1, k2, k3, recs);
    EXPECT_EQ(recs, QVector<int>({5, 2, 3, 4, 1})); // not the stable order 2, 3, 5, 1, 4
    EXPECT_EQ(k1, QVector<quint32>({1, 1, 1, 2, 2}));
}

TEST(SortNumberKeys, MatchesThePlainProcedure)
{
    QRandomGenerator rng(20261222);
    for (int round = 0; round < 200; ++round) {
        // Sizes run from 0 to 119, so the empty and the one-entry list occur too.
        const int n = int(rng.bounded(0, 120));
        // The rounds take turns between three first keys with many ties, fifty with some, and
        // nearly the whole unsigned range. The last goes beyond the signed maximum, so a signed
        // comparison would fail here.
        const quint32 range = round % 3 == 0 ? 3 : (round % 3 == 1 ? 50 : 0xFFFFFFFFu);
        QVector<quint32> k1, k2, k3;
        QVector<int> recs;
        QVector<NumberEntry> plain;
        for (int i = 0; i < n; ++i) {
            const quint32 a = rng.generate() % range, b = rng.generate() % 3, c = rng.generate() % 2;
            k1.append(a);
            k2.append(b);
            k3.append(c);
            recs.append(i + 1);
            plain.append({a, b, c, i + 1});
        }
        naiveExchange(plain);
        SortNumberKeys(k1, k2, k3, recs);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(recs[i], plain[i].rec) << "round " << round << " at " << i;
    }
}

// Key patterns of the sizes a table reaches: distinct keys, which come out simply sorted; few
// keys, whose exchanges are simulated; and patterns whose exchanges grow past what the plain
// passes cost, from the first pass on or after a while, so that the plain passes take over.
struct KeyPattern
{
    const char *name;
    int count;
    // The record number in the returned entry does not count: one caller overwrites it and the
    // other puts its own index in its place.
    std::function<NumberEntry(int index, QRandomGenerator &rng)> entry;
};

const QList<KeyPattern> &keyPatterns()
{
    // 7919 and 3001 share no factor, so the 3000 indexes of the first pattern give 3000 different
    // remainders, in mixed order.
    static const QList<KeyPattern> patterns = {
        {"distinct", 3000,
         [](int i, QRandomGenerator &) { return NumberEntry{quint32(i * 7919 % 3001), 0, 0, i + 1}; }},
        {"two values", 3000,
         [](int, QRandomGenerator &rng) { return NumberEntry{rng.bounded(2u), 0, 0, 0}; }},
        {"few keys in three fields", 3000,
         [](int, QRandomGenerator &rng) {
             // Values in braces are evaluated from left to right, so the three draws fall to the
             // same fields on every compiler.
             return NumberEntry{100000000 + rng.bounded(3u), 1 + rng.bounded(5u), 1 + rng.bounded(10u), 0};
         }},
        {"pairs of keys", 3000,
         [](int, QRandomGenerator &rng) { return NumberEntry{rng.bounded(1500u), 0, 0, 0}; }},
        {"greatest first, then rising pairs", 3000,
         [](int i, QRandomGenerator &) { return NumberEntry{i == 0 ? 5000u : quint32(i / 2), 0, 0, 0}; }},
        {"falling among zeros", 3000,
         [](int i, QRandomGenerator &) { return NumberEntry{i % 2 ? 0u : quint32(3000 - i), 0, 0, 0}; }},
        {"all equal", 3000, [](int, QRandomGenerator &) { return NumberEntry{7, 7, 7, 0}; }},
        {"sorted with ties", 3000, [](int i, QRandomGenerator &) { return NumberEntry{quint32(i / 3), 0, 0, 0}; }},
        {"reversed with ties", 3000,
         [](int i, QRandomGenerator &) { return NumberEntry{quint32((3000 - i) / 3), 0, 0, 0}; }},
        {"organ pipe", 3000,
         [](int i, QRandomGenerator &) { return NumberEntry{quint32(std::min(i, 2999 - i) / 4), 0, 0, 0}; }},
        {"few distinct keys", 3000, [](int, QRandomGenerator &rng) { return NumberEntry{rng.bounded(4u), 0, 0, 0}; }},
        // Every pass exchanges with each pair below the greater keys: the exchanges grow as the
        // square of the records.
        {"greater keys first, then pairs", 3000,
         [](int i, QRandomGenerator &) { return NumberEntry{i < 1000 ? 5000u - quint32(i % 7) : quint32(i / 2), 0, 0, 0}; }},
        {"pairs among one key", 3000,
         [](int i, QRandomGenerator &rng) { return NumberEntry{i % 3 ? 1000u : rng.bounded(800u), 1, 0, 0}; }},
        {"greatest unsigned keys", 500,
         [](int, QRandomGenerator &rng) { return NumberEntry{0xFFFFFFFFu - rng.bounded(3u), 0xFFFFFFFFu, 0, 0}; }},
    };
    return patterns;
}

TEST(SortNumberKeys, MatchesThePlainProcedureAtSize)
{
    for (const KeyPattern &pattern : keyPatterns()) {
        SCOPED_TRACE(pattern.name);
        // The generator starts again for each pattern, so adding or moving a pattern does not
        // change the keys of the others.
        QRandomGenerator rng(42);
        QVector<quint32> k1, k2, k3;
        QVector<int> recs;
        QVector<NumberEntry> plain;
        for (int i = 0; i < pattern.count; ++i) {
            NumberEntry e = pattern.entry(i, rng);
            e.rec = i + 1;
            k1.append(e.k1);
            k2.append(e.k2);
            k3.append(e.k3);
            recs.append(e.rec);
            plain.append(e);
        }
        naiveExchange(plain);
        SortNumberKeys(k1, k2, k3, recs);
        QVector<int> plainRecs;
        QVector<quint32> plainK1, plainK2, plainK3;
        for (const NumberEntry &e : std::as_const(plain)) {
            plainRecs.append(e.rec);
            plainK1.append(e.k1);
            plainK2.append(e.k2);
            plainK3.append(e.k3);
        }
        // The keys have to move together with the record numbers. Equal keys alone would not show
        // a wrong order among ties, and right record numbers alone would not show keys left
        // behind.
        EXPECT_EQ(recs, plainRecs);
        EXPECT_EQ(k1, plainK1);
        EXPECT_EQ(k2, plainK2);
        EXPECT_EQ(k3, plainK3);
    }
}

TEST(SortTextKeys, MatchesThePlainProcedure)
{
    QRandomGenerator rng(7);
    // "\xE8" is a literal of its own because "a" and "d" are hexadecimal digits and would be taken
    // into the escape. The byte also tells signed from unsigned comparison, and "a" stands twice
    // to make ties more frequent.
    const QList<QByteArray> words = {"", "a", "ab", "b", "B", "\xE8" "ad", "12", "9", "a"};
    for (int round = 0; round < 100; ++round) {
        const int n = int(rng.bounded(0, 60));
        QVector<QByteArray> k[4], recs;
        struct E
        {
            QByteArray k[4];
            QByteArray rec;
            // The four keys are compared in turn, and the first difference decides. memcmp takes
            // bytes as unsigned, so 0xE8 comes after the ASCII letters.
            bool operator<(const E &o) const
            {
                for (int i = 0; i < 4; ++i) {
                    const std::string a = k[i].toStdString(), b = o.k[i].toStdString();
                    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
                    if (c != 0)
                        return c < 0;
                    // When the common part is equal, the shorter text comes first: "" before "a",
                    // and "a" before "ab".
                    if (a.size() != b.size())
                        return a.size() < b.size();
                }
                return false;
            }
        };
        QVector<E> plain;
        for (int i = 0; i < n; ++i) {
            E e;
            for (int j = 0; j < 4; ++j) {
                e.k[j] = words.at(int(rng.bounded(0, int(words.size()))));
                k[j].append(e.k[j]);
            }
            // Here the payload is a byte string and not a number. The index is padded to 50
            // characters, which keeps every entry the same length and still different.
            e.rec = QByteArray::number(i + 1).rightJustified(50, '0');
            recs.append(e.rec);
            plain.append(e);
        }
        naiveExchange(plain);
        SortTextKeys(k[0], k[1], k[2], k[3], recs);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(recs[i], plain[i].rec) << round;
    }
}

// Gives each test its own folder with one table -3, and a progress object that keeps what the sort
// reported. A test that calls makeDevices again has to close the table first, since the file is
// written anew under the same name.
class SortTableTest : public ::testing::Test
{
protected:
    // Table -3 with the given (IdfProv, CisZar31, CisZar29) rows; "*" first marks a deleted one.
    void makeDevices(const QList<QStringList> &rows)
    {
        QList<QStringList> records;
        for (QStringList r : rows) {
            QStringList values;
            // The row is a copy, so taking the mark off does not change the caller's list. The
            // mark has to go first, or the positions below would be one off.
            if (r.first() == u"*") {
                values.append(QStringLiteral("*"));
                r.removeFirst();
            }
            // IC, IdfProv, CisZar29, CisZar30, CisZar32, CisZar31
            values << QStringLiteral("0000000123") << r.at(0) << r.at(2) << QString() << QString() << r.at(1);
            records.append(values);
        }
        writeTable(path(), schemas::sheetFields(3), records);
        table.setFileName(path());
        ASSERT_TRUE(table.open());
    }
    QString path() const { return dir.file(QStringLiteral("Data/0000000123-3.dbf")); }
    // Walks the live records from the first to the end and so moves the cursor, which matters to
    // checks made afterwards.
    QStringList order()
    {
        QStringList out;
        for (table.first(); !table.eof(); table.next())
            out.append(table.value(u"IdfProv") + u'/' + table.value(u"CisZar31") + u'/' + table.value(u"CisZar29"));
        return out;
    }
    QString sort()
    {
        return SortTable(table, QStringLiteral("IdfProv"), QStringLiteral("CisZar31"), QStringLiteral("CisZar29"),
                         &progress);
    }
    TestDir dir;
    DbfTable table;
    RecordingProgress progress;
};

TEST_F(SortTableTest, OrdersByNumbersAndDropsDeletedRecords)
{
    // As numbers, 9 comes before 010, though as text "010" would be first. The empty middle key
    // counts as 0 and goes ahead of 001. The deleted row has the smallest keys, so it would lead
    // the result if it were kept.
    makeDevices({{QStringLiteral("123456781"), QStringLiteral("001"), QStringLiteral("010")},
                 {QStringLiteral("*"), QStringLiteral("100000001"), QStringLiteral("001"), QStringLiteral("001")},
                 {QStringLiteral("123456781"), QStringLiteral("001"), QStringLiteral("9")},
                 {QStringLiteral("100000001"), QStringLiteral("002"), QStringLiteral("001")},
                 {QStringLiteral("123456781"), QStringLiteral(""), QStringLiteral("005")}});
    EXPECT_EQ(sort(), QString());
    EXPECT_EQ(order(), QStringList({QStringLiteral("100000001/002/001"), QStringLiteral("123456781//005"),
                                    QStringLiteral("123456781/001/9"), QStringLiteral("123456781/001/010")}));
    // Four of the five physical records remain: the deleted one is gone from the file, not just
    // hidden.
    EXPECT_EQ(table.physicalRecordCount(), 4);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("Data/BuffHlp.dbf"))));
    EXPECT_EQ(QDir(dir.file(QStringLiteral("Data"))).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("0000000123-3.dbf")}));
    EXPECT_EQ(progress.captions, QStringList({QStringLiteral("Třídím databázi ..."), QStringLiteral("Hotovo.")}));
    // Four live records are sorted, and the maximum is one less than that. The position has to
    // reach it by the end.
    EXPECT_EQ(progress.maximum, 3);
    EXPECT_EQ(progress.position(), 3);
    EXPECT_FALSE(progress.shown);
    EXPECT_FALSE(table.controlsDisabled());
    table.first();
    EXPECT_EQ(table.recNo(), 1);
}

// With no or one live record there is nothing to order, so the file is not rewritten and even its
// deleted record stays. Progress is not shown, but the cursor still ends past the last record.
TEST_F(SortTableTest, AtMostOneRecordLeavesTheFileAlone)
{
    for (int live : {0, 1}) {
        QList<QStringList> rows = {{QStringLiteral("*"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}};
        if (live)
            rows.append({QStringLiteral("123456781"), QStringLiteral("1"), QStringLiteral("1")});
        // In the second round the table is still open from the first, and makeDevices writes to
        // the same path.
        table.close();
        makeDevices(rows);
        const QByteArray before = TestDir::readBytes(path());
        EXPECT_EQ(sort(), QString());
        EXPECT_TRUE(table.eof());
        table.close();
        EXPECT_EQ(TestDir::readBytes(path()), before);
        EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("Data/BuffHlp.dbf"))));
        EXPECT_FALSE(progress.shown);
    }
}

// The first key must be a whole number in every live record. The empty one in the second row ends
// the sort with a message quoting the value, before the file is changed, and the table stays open
// with its controls enabled.
TEST_F(SortTableTest, AnUnreadableFirstKeyStopsTheSort)
{
    makeDevices({{QStringLiteral("123456781"), QStringLiteral("1"), QStringLiteral("1")},
                 {QString(), QStringLiteral("1"), QStringLiteral("1")}});
    const QByteArray before = TestDir::readBytes(path());
    const QString error = sort();
    EXPECT_EQ(error, QStringLiteral("'' není platná celočíselná hodnota."));
    EXPECT_FALSE(progress.shown);
    EXPECT_FALSE(table.controlsDisabled());
    EXPECT_TRUE(table.isOpen());
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("Data/BuffHlp.dbf"))));
    table.close();
    EXPECT_EQ(TestDir::readBytes(path()), before);
}

TEST_F(SortTableTest, ARefusedSaveOfTheRecordInEditingStopsTheSort)
{
    makeDevices({{QStringLiteral("123456781"), QStringLiteral("1"), QStringLiteral("2")},
                 {QStringLiteral("123456781"), QStringLiteral("1"), QStringLiteral("1")}});
    const QByteArray before = TestDir::readBytes(path());
    int refusals = 0;
    // Returning false refuses the save, which happens for the first 100 calls. Exactly one refusal
    // shows that the sort asked once and gave up.
    table.onBeforePost = [&] { return ++refusals > 100; }; // a loop would end here, saved
    ASSERT_TRUE(table.edit());
    EXPECT_EQ(sort(), QStringLiteral("Rozpracovaný záznam nelze uložit, databáze nebyla seřazena."));
    EXPECT_EQ(refusals, 1);
    // The record is still being edited, so what the user typed is not lost by the refusal.
    EXPECT_TRUE(table.isEditing());
    EXPECT_FALSE(table.controlsDisabled());
    // The edit is dropped before closing, so the byte comparison shows what the sort did and not a
    // late save.
    table.cancel();
    table.close();
    EXPECT_EQ(TestDir::readBytes(path()), before);
}

// Unlike the first key, these do not stop the sort. "x" and the empty text both count as 0, so the
// last key orders those two rows, 1 before 2, and the row with 001 follows. The text "x" itself is
// kept in the record.
TEST_F(SortTableTest, UnreadableLaterKeysCountAsZero)
{
    makeDevices({{QStringLiteral("123456781"), QStringLiteral("x"), QStringLiteral("2")},
                 {QStringLiteral("123456781"), QStringLiteral("001"), QStringLiteral("1")},
                 {QStringLiteral("123456781"), QString(), QStringLiteral("1")}});
    ASSERT_EQ(sort(), QString());
    EXPECT_EQ(order(), QStringList({QStringLiteral("123456781//1"), QStringLiteral("123456781/x/2"),
                                    QStringLiteral("123456781/001/1")}));
}

// The sorted file is, byte for byte, the table written with its live records in the order of
// the plain procedure.
TEST_F(SortTableTest, RewritesTheFileInThePlainOrder)
{
    for (const KeyPattern &pattern : keyPatterns()) {
        if (pattern.count < 1000)
            continue; // keys beyond the range of whole numbers in the table
        SCOPED_TRACE(pattern.name);
        QRandomGenerator rng(7);
        QList<QStringList> rows;
        QList<QByteArray> records;
        QVector<NumberEntry> plain;
        for (int i = 0; i < pattern.count; ++i) {
            const NumberEntry e = pattern.entry(i, rng);
            // Marks records 5, 102, 199 and so on as deleted, 31 of the 3000, so the gaps are
            // spread through the file.
            const bool deleted = i % 97 == 5;
            QStringList row = {QString::number(e.k1), QString::number(e.k2), QString::number(e.k3)};
            if (deleted)
                row.prepend(QStringLiteral("*"));
            rows.append(row);
            // The number kept here is the index into records, which starts at 0, not a record
            // number. Deleted rows are left out of plain but not out of records, so the index
            // stays right.
            if (!deleted)
                plain.append({e.k1, e.k2, e.k3, i});
        }
        table.close();
        makeDevices(rows);
        // Raw bytes are taken before the sort, while the physical order still matches rows. Record
        // numbers start at 1.
        for (int i = 0; i < rows.size(); ++i)
            records.append(table.rawRecord(i + 1));
        naiveExchange(plain);
        QList<QByteArray> expectedRecords;
        for (const NumberEntry &e : std::as_const(plain))
            expectedRecords.append(records.at(e.rec));
        ASSERT_EQ(sort(), QString());
        table.close();
        const QString expectedPath = dir.file(QStringLiteral("expected.dbf"));
        QString error;
        ASSERT_TRUE(DbfTable::writeTableFile(expectedPath, schemas::sheetFields(3), expectedRecords, &error)) << error.toStdString();
        QByteArray sorted = TestDir::readBytes(path());
        const QByteArray expected = TestDir::readBytes(expectedPath);
        // Bytes 1 to 3 of a DBF header hold the date, which is no part of the order under test, so
        // it is taken from the expected file.
        sorted.replace(1, 3, expected.mid(1, 3)); // the date of the last change
        // The files are compared as one truth value, so a failure does not print their whole
        // contents.
        EXPECT_TRUE(sorted == expected);
        ASSERT_TRUE(table.open());
    }
}

// As texts, "12" comes before "9". The two records with "12" are told apart by the second field,
// where empty precedes "a". NoKey stands for the two keys not used.
TEST(SortTableText, ComparesTextsNotNumbers)
{
    TestDir dir;
    const FieldDefs defs = {{QStringLiteral("Klic"), 'C', 10, 0}, {QStringLiteral("Druhy"), 'C', 10, 0}};
    // Rows with one value leave the second field blank, so below they join to the first value
    // alone and the last row joins to "12a".
    writeTable(dir.file(QStringLiteral("Sumace.dbf")), defs,
               {{QStringLiteral("9")}, {QStringLiteral("12")}, {QStringLiteral("čaj")}, {QStringLiteral("cukr")},
                {QStringLiteral("12"), QStringLiteral("a")}});
    DbfTable t;
    t.setFileName(dir.file(QStringLiteral("Sumace.dbf")));
    ASSERT_TRUE(t.open());
    RecordingProgress progress;
    ASSERT_EQ(SortTableText(t, QStringLiteral("Klic"), QStringLiteral("Druhy"), NoKey, NoKey, &progress), QString());
    QStringList keys;
    for (t.first(); !t.eof(); t.next())
        keys.append(t.value(0) + t.value(1));
    // In Windows-1250 "č" (0xE8) comes after every ASCII letter.
    EXPECT_EQ(keys, QStringList({QStringLiteral("12"), QStringLiteral("12a"), QStringLiteral("9"),
                                 QStringLiteral("cukr"), QStringLiteral("čaj")}));
}

} // namespace
