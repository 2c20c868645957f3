#include "store/Codepage.h"
#include "store/Schemas.h"
#include "store/Sort.h"

#include "support/RecordingProgress.h"
#include "support/TestDir.h"

#include <QDir>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace store;

namespace {

// The exchange procedure written out plainly, as the order to reproduce.
template <typename Entry>
void naiveExchange(QVector<Entry> &e)
{
    for (int i = 0; i + 1 < e.size(); ++i)
        for (int j = int(e.size()) - 1; j > i; --j)
            if (e[j] < e[i])
                std::swap(e[i], e[j]);
}

struct NumberEntry
{
    quint32 k1, k2, k3;
    int rec;
    bool operator<(const NumberEntry &o) const { return std::tie(k1, k2, k3) < std::tie(o.k1, o.k2, o.k3); }
};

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
        const int n = int(rng.bounded(0, 120));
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

TEST(SortTextKeys, MatchesThePlainProcedure)
{
    QRandomGenerator rng(7);
    const QList<QByteArray> words = {"", "a", "ab", "b", "B", "\xE8" "ad", "12", "9", "a"};
    for (int round = 0; round < 100; ++round) {
        const int n = int(rng.bounded(0, 60));
        QVector<QByteArray> k[4], recs;
        struct E
        {
            QByteArray k[4];
            QByteArray rec;
            bool operator<(const E &o) const
            {
                for (int i = 0; i < 4; ++i) {
                    const std::string a = k[i].toStdString(), b = o.k[i].toStdString();
                    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
                    if (c != 0)
                        return c < 0;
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

class SortTableTest : public ::testing::Test
{
protected:
    // Table -3 with the given (IdfProv, CisZar31, CisZar29) rows; "*" first marks a deleted one.
    void makeDevices(const QList<QStringList> &rows)
    {
        QList<QStringList> records;
        for (QStringList r : rows) {
            QStringList values;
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
    makeDevices({{QStringLiteral("123456781"), QStringLiteral("001"), QStringLiteral("010")},
                 {QStringLiteral("*"), QStringLiteral("100000001"), QStringLiteral("001"), QStringLiteral("001")},
                 {QStringLiteral("123456781"), QStringLiteral("001"), QStringLiteral("9")},
                 {QStringLiteral("100000001"), QStringLiteral("002"), QStringLiteral("001")},
                 {QStringLiteral("123456781"), QStringLiteral(""), QStringLiteral("005")}});
    EXPECT_EQ(sort(), QString());
    EXPECT_EQ(order(), QStringList({QStringLiteral("100000001/002/001"), QStringLiteral("123456781//005"),
                                    QStringLiteral("123456781/001/9"), QStringLiteral("123456781/001/010")}));
    EXPECT_EQ(table.physicalRecordCount(), 4);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("Data/BuffHlp.dbf"))));
    EXPECT_EQ(QDir(dir.file(QStringLiteral("Data"))).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("0000000123-3.dbf")}));
    EXPECT_EQ(progress.captions, QStringList({QStringLiteral("Třídím databázi ..."), QStringLiteral("Hotovo.")}));
    EXPECT_EQ(progress.maximum, 3);
    EXPECT_EQ(progress.position(), 3);
    EXPECT_FALSE(progress.shown);
    EXPECT_FALSE(table.controlsDisabled());
    table.first();
    EXPECT_EQ(table.recNo(), 1);
}

TEST_F(SortTableTest, AtMostOneRecordLeavesTheFileAlone)
{
    for (int live : {0, 1}) {
        QList<QStringList> rows = {{QStringLiteral("*"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}};
        if (live)
            rows.append({QStringLiteral("123456781"), QStringLiteral("1"), QStringLiteral("1")});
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

TEST_F(SortTableTest, UnreadableLaterKeysCountAsZero)
{
    makeDevices({{QStringLiteral("123456781"), QStringLiteral("x"), QStringLiteral("2")},
                 {QStringLiteral("123456781"), QStringLiteral("001"), QStringLiteral("1")},
                 {QStringLiteral("123456781"), QString(), QStringLiteral("1")}});
    ASSERT_EQ(sort(), QString());
    EXPECT_EQ(order(), QStringList({QStringLiteral("123456781//1"), QStringLiteral("123456781/x/2"),
                                    QStringLiteral("123456781/001/1")}));
}

TEST(SortTableText, ComparesTextsNotNumbers)
{
    TestDir dir;
    const FieldDefs defs = {{QStringLiteral("Klic"), 'C', 10, 0}, {QStringLiteral("Druhy"), 'C', 10, 0}};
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
