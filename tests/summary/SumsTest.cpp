/*
 * Checks how emissions are summed per establishment and pollutant, how a total is written as text,
 * and how the sums are listed and saved. The stack and establishment helpers build records; the
 * fixture's compute() writes them as tables, opens the database and runs ComputeSums into the
 * shared sums table. The tests then read that table back as text, sort it, list it or remove it.
 * Error texts, the progress window, the record positions and the files left on disk are compared
 * as well, for successful runs and for stopped ones.
 */
#include "SummaryFixture.h"

#include "summary/EmissionSums.h"
#include "summary/Summary.h"

#include "store/Codepage.h"
#include "store/Paths.h"
#include "store/Sort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/Faults.h"
#include "support/TestDir.h"

using namespace summary;

namespace {

// A stack record of table -7 with its slotValues from 1 on, each (code, unit, amount); an empty slot
// is {}.
Fields stack(const QString &idf, const QString &number, const QList<QStringList> &slotValues)
{
    Fields f = {{QStringLiteral("IdfProv"), idf}, {QStringLiteral("CisVyd"), number}};
    for (int n = 1; n <= slotValues.size(); ++n) {
        const QStringList &slot = slotValues.at(n - 1);
        // A skipped slot still uses up its number: {{}, {"0001", "3", "2.5"}} fills KodZL2, MJ2
        // and Mnozstvi2 and leaves the fields of slot 1 unset.
        if (slot.isEmpty())
            continue;
        f.insert(QStringLiteral("KodZL%1").arg(n), slot.at(0));
        f.insert(QStringLiteral("MJ%1").arg(n), slot.at(1));
        f.insert(QStringLiteral("Mnozstvi%1").arg(n), slot.at(2));
    }
    return f;
}

Fields establishment(const QString &idf, const QString &name)
{
    return {{QStringLiteral("IDF"), idf}, {QStringLiteral("Nazev"), name}};
}

// The order matters to the test that checks the record position of table 2. 999999991 is left out
// on purpose by the tests that need an establishment without a name.
const QList<Fields> kTwoEstablishments = {
    establishment(QStringLiteral("724810011"), QStringLiteral("Teplárna Jih")),
    establishment(QStringLiteral("724810021"), QStringLiteral("Lakovna")),
};

// The rows of the sums table as (PorCis, IdfProv, NazevProv, KodZL, NazevZL, Emise).
QList<QStringList> rowsOf(const store::DbfTable &sums)
{
    QList<QStringList> rows;
    for (int r = 0; r < sums.recordCount(); ++r) {
        QStringList row;
        for (int f = 0; f < 6; ++f)
            row.append(sums.valueAt(r, f));
        rows.append(row);
    }
    return rows;
}

// Fill to the left of a stored total, which is 40 characters wide: 23 dots before the 17
// characters of "3,750 000 000 000", 19 before the 21 of "2 504,000 000 000 000".
QString dots(int n)
{
    return QString(n, u'.');
}

} // namespace

TEST(EmissionText, LaysTheTotalIntoTheGroupsOfThePattern)
{
    // The two spaces between the three whole-number groups stay even when the groups before them
    // are empty, so 5.5 starts with two spaces and 1234.5 with one; digits beyond nine gather in
    // the first group. 1/8192 tells rounding half up from half to even: ...312|5 must become 313,
    // where half to even would give 312.
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {5.5, "  5,500 000 000 000"},
        {0.001, "  0,001 000 000 000"},
        {1234.5, " 1 234,500 000 000 000"},
        {12345.6, " 12 345,600 000 000 000"},
        {1234567.891, "1 234 567,891 000 000 000"},
        {1234567890.5, "1234 567 890,500 000 000 000"},
        {0, "  0,000 000 000 000"},
        {2500, " 2 500,000 000 000 000"},
        {500 * 0.000000001, "  0,000 000 500 000"},
        {-5.5, "-  5,500 000 000 000"},
        {999.9999999999996, " 1 000,000 000 000 000"}, // rounding carries into the whole part
        {1.0 / 8192, "  0,000 122 070 313"},          // exactly 0.0001220703125: the half goes up
        {-1.0 / 8192, "-  0,000 122 070 313"},
        {3.0 / 8192, "  0,000 366 210 938"},          // 0.0003662109375
        {0.0000000000004, "  0,000 000 000 000"},
        {-0.0000000000004, "  0,000 000 000 000"},   // no sign on a total that rounds to zero
    };
    for (const auto &c : cases) {
        EXPECT_EQ(EmissionText(c.value), QString::fromUtf8(c.text)) << c.value;
        // Twelve decimals lose at most half of 1e-12, so reading the text back has to land within
        // that tolerance, group spaces and sign included.
        EXPECT_NEAR(ReadEmissionText(EmissionText(c.value)).value(), c.value, 1e-12) << c.value;
    }
}

TEST(UnitFactor, TurnsEachUnitIntoTonnes)
{
    const struct
    {
        // An empty or unknown unit code counts as tonnes, factor 1, instead of being an error.
        const char *unit;
        double factor;
    } cases[] = {{"1", 0.001}, {"2", 1}, {"3", 1000}, {"4", 0.000001}, {"5", 0.000000001}, {"", 1}, {"6", 1}, {"x", 1}};
    for (const auto &c : cases)
        EXPECT_EQ(UnitFactor(QString::fromLatin1(c.unit)), c.factor) << c.unit;
}

class Sums : public SummaryTest
{
protected:
    // Returns the error text of ComputeSums, empty on success. The tables have to be written and
    // opened first, as ComputeSums works on the open database.
    QString compute(const QList<Fields> &stacks, const QList<Fields> &establishments = kTwoEstablishments)
    {
        openDatabase({{1, {{}}}, {2, establishments}, {7, stacks}});
        return ComputeSums(db, cisV1(), sums, &progress);
    }
    QString sumsPath() const { return dir.file(QStringLiteral("Data/Sumace.dbf")); }

    // Kept in the fixture so that the table is still there to be read, sorted, listed or removed
    // after compute() returns.
    store::DbfTable sums;
};

TEST_F(Sums, OneRowPerEstablishmentAndPollutantInTheOrderFirstMet)
{
    // Pairs add up across slots and stacks: a with 0002 gives 1.5 + 2.25 = 3.75, and a with 0001
    // gives 4 from the first stack plus 2.5 × 1000 from the third, 2504. The slot with an empty
    // amount makes no row, while an empty code with an amount does. Rows are not grouped by
    // establishment: b's row 3 stands between rows of a.
    const QString a = QStringLiteral("724810011"), b = QStringLiteral("724810021");
    const QString error = compute({
        stack(a, "001", {{"0002", "2", "1.5"}, {"0001", "2", "4"}, {"0002", "2", "2.25"}}),
        stack(b, "001", {{"0001", "1", "250"}, {"0001", "", "0"}, {"0003", "2", ""}}),
        stack(a, "002", {{}, {"0001", "3", "2.5"}, {"", "2", "1"}, {"0004", "5", "500"}}),
        stack(QStringLiteral("999999991"), "001", {{"0999", "4", "7"}, {"0004", "x", "0.125"}}),
    });
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_TRUE(sums.isOpen());
    EXPECT_EQ(sums.filePath(), sumsPath());
    const QString noPlace = QStringLiteral("název provozovny nenalezen");
    // The name breaks off after 30 characters, the width of the pollutant's name in the table.
    const QString sulphur = QStringLiteral("Oxid siřičitý (oxidy síry vyjá");
    const QString dust = QStringLiteral("Tuhé znečišťující látky (TZL)");
    const QList<QStringList> expected = {
        {"...1", a, "Teplárna Jih", "0002", sulphur, dots(23) + "3,750 000 000 000"},
        {"...2", a, "Teplárna Jih", "0001", dust, dots(19) + "2 504,000 000 000 000"},
        {"...3", b, "Lakovna", "0001", dust, dots(23) + "0,250 000 000 000"},
        {"...4", a, "Teplárna Jih", "", "kód ZL nenalezen", dots(23) + "1,000 000 000 000"},
        {"...5", a, "Teplárna Jih", "0004", "Oxid uhelnatý (CO)", dots(23) + "0,000 000 500 000"},
        {"...6", "999999991", noPlace, "0999", "kód ZL nenalezen", dots(23) + "0,000 007 000 000"},
        {"...7", "999999991", noPlace, "0004", "Oxid uhelnatý (CO)", dots(23) + "0,125 000 000 000"},
    };
    EXPECT_EQ(rowsOf(sums), expected);

    EXPECT_EQ(progress.captions, QStringList({QStringLiteral("Počítám emise ...")}));
    // Progress counts stack records, four here, not slots or rows.
    EXPECT_EQ(progress.maximum, 4);
    EXPECT_EQ(progress.position(), 4);
    EXPECT_FALSE(progress.shown);
    EXPECT_FALSE(cisV1().isOpen());
    // The walk ends on the last stack, the search for the last new name on the last establishment.
    EXPECT_EQ(db.table(7).row(), 3);
    // 999999991 matches no establishment, so its search rests on the last record, index 1.
    EXPECT_EQ(db.table(2).row(), 1);
}

TEST_F(Sums, TheRunningTotalPassesThroughItsTextAfterEveryAddition)
{
    // 0.4 picotonnes each: every partial total is written as zero, the exact sum would round up.
    const QString error = compute({stack(QStringLiteral("724810011"), "001",
                                         {{"0001", "5", "0.0004"}, {"0001", "5", "0.0004"}, {"0001", "5", "0.0004"}})});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(sums.recordCount(), 1);
    // One amount is 0.0004 × 1e-9 = 4e-13 t, less than half of the last decimal, so each partial
    // total goes back to zero. Adding in full precision would give 1.2e-12 and end in 001.
    EXPECT_EQ(sums.valueAt(0, 5), dots(23) + "0,000 000 000 000");
}

// The head line from its cells, 6, 11, 52, 6, 32 and 22 characters between the bars.
QString headLine()
{
    // The widths add up to 129, and with the seven bars to the 136 characters of the rules.
    const QStringList cells = {
        QStringLiteral("  P.č."), QStringLiteral(" ČKÚ_IČP_R "), QStringLiteral(" Název provozovny").leftJustified(52),
        QStringLiteral("Kód ZL"), QStringLiteral(" Název znečišťující látky").leftJustified(32),
        QStringLiteral("      Emise (t)").leftJustified(22),
    };
    return u'|' + cells.join(u'|') + u'|';
}

QByteArray fileOf(const QStringList &lines)
{
    // The last line ends in CR LF too. Windows-1250 takes one byte per character, so column widths
    // hold in bytes as well.
    return store::codepage::toCp1250(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

TEST_F(Sums, EmptyStackTableGivesAnEmptyTableAndAListingOfHeadAndRules)
{
    ASSERT_TRUE(compute({}).isEmpty());
    EXPECT_EQ(sums.recordCount(), 0);
    const QString path = dir.file(QStringLiteral("listing.txt"));
    QString error;
    ASSERT_TRUE(writeTextFile(path, SumsListing(sums), &error)) << error.toStdString();
    ASSERT_EQ(headLine().size(), 136);
    const QByteArray bytes = TestDir::readBytes(path);
    // With no rows between them, the rule under the head and the closing rule follow each other.
    EXPECT_EQ(bytes, fileOf({headLine(), QString(136, u'='), QString(136, u'=')}));
    // fileOf builds its expected bytes with toCp1250, so this literal byte checks the code page
    // independently of it.
    EXPECT_EQ(bytes.mid(5, 1), "\xe8"); // "č" in Windows-1250
}

TEST_F(Sums, ListingFollowsTheTablesOrderByteForByte)
{
    // "0001" and "01" are different codes: each gets its own row, and "01" finds no name in the
    // code list.
    ASSERT_TRUE(compute({stack(QStringLiteral("724810011"), "001", {{"0001", "2", "1234.5"}, {"01", "2", "5.5"}})})
                    .isEmpty());
    // Sorted by the total: 5.5 before 1234.5, as their dots make the texts compare.
    ASSERT_TRUE(store::SortTableText(sums, QStringLiteral("Emise"), store::NoKey, store::NoKey, store::NoKey, nullptr)
                    .isEmpty());
    const QString path = dir.file(QStringLiteral("listing.txt"));
    ASSERT_TRUE(writeTextFile(path, SumsListing(sums), nullptr));

    // 12 characters and 38 spaces make 50, which with a space on either side fill the head's cell
    // of 52.
    const QString name = QStringLiteral("Teplárna Jih") + QString(38, u' ');
    // A two-character code shortens its line by two; the total's cell holds 40 characters.
    const QString row2 = QStringLiteral("|    2 | 724810011 | ") + name + QStringLiteral(" | 01 | kód ZL nenalezen")
                         + QString(14, u' ') + QStringLiteral(" | ") + QString(23, u' ')
                         + QStringLiteral("5,500 000 000 000 |");
    // The listing shows the dots of the number and of the total as spaces. The row keeps number 1
    // although sorting has put it second.
    const QString row1 = QStringLiteral("|    1 | 724810011 | ") + name + QStringLiteral(" | 0001 | Tuhé znečišťující látky (TZL)  | ")
                         + QString(19, u' ') + QStringLiteral("1 234,500 000 000 000 |");
    // Twenty more than the head: the total's cell takes 42 characters with its spaces, the head's
    // only 22. The rules keep to the head's width.
    EXPECT_EQ(row1.size(), 156);
    const QString rule(136, u'=');
    EXPECT_EQ(TestDir::readBytes(path), fileOf({headLine(), rule, row2, row1, rule}));
}

TEST_F(Sums, SortingByTheNumberColumnsFollowsTheirNumbers)
{
    QList<QStringList> slotValues;
    // Row 1 gets the largest total, so sorting by the total has to move it to the end and sorting
    // by the number has to bring it back.
    for (int n = 1; n <= 10; ++n)
        slotValues.append({QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')), "2", n == 1 ? "1234.5" : "5.5"});
    ASSERT_TRUE(compute({stack(QStringLiteral("724810011"), "001", slotValues)}).isEmpty());
    const auto column = [&](int field) {
        QStringList values;
        for (int r = 0; r < sums.recordCount(); ++r)
            values.append(sums.valueAt(r, field));
        return values;
    };
    ASSERT_TRUE(store::SortTableText(sums, QStringLiteral("Emise"), store::NoKey, store::NoKey, store::NoKey, nullptr)
                    .isEmpty());
    EXPECT_EQ(column(5), QStringList(9, dots(23) + "5,500 000 000 000") << dots(19) + "1 234,500 000 000 000");
    EXPECT_EQ(column(0).last(), "...1");
    ASSERT_TRUE(store::SortTableText(sums, QStringLiteral("PorCis"), store::NoKey, store::NoKey, store::NoKey, nullptr)
                    .isEmpty());
    // The comparison is of texts, and a dot sorts before a digit: "...9" and "..10" differ first
    // at the third character, dot against 1. Without the fill, "10" would come before "2".
    EXPECT_EQ(column(0), QStringList({"...1", "...2", "...3", "...4", "...5", "...6", "...7", "...8", "...9", "..10"}));
}

TEST_F(Sums, AStopLeavesNoTableAndClosesTheProgressWindow)
{
    // A sums table left from before is replaced or, on a stop, removed.
    TestDir::writeBytes(dir.file(QStringLiteral("Data/Sumace.dbt")), "memo");
    const QString error = compute({
        stack(QStringLiteral("724810011"), "001", {{"0001", "2", "1.5"}}),
        stack(QStringLiteral("724810021"), "004", {{"0001", "2", "2"}, {"0002", "2", "1,5e"}}),
    });
    // The message gives the code without its leading zeros, 2 for "0002", but the stack's number
    // as stored, 004.
    EXPECT_EQ(error, QStringLiteral("Součty emisí nelze spočítat: množství \"1,5e\" látky 2 u výduchu 004 provozovny "
                                    "724810021 není číslo."));
    EXPECT_FALSE(sums.isOpen());
    EXPECT_FALSE(QFile::exists(sumsPath()));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("Data/Sumace.dbt"))));
    // The window was already open when the bad amount turned up, so the stop has to close it.
    EXPECT_EQ(progress.showCalls, 1);
    EXPECT_FALSE(progress.shown);
    EXPECT_FALSE(cisV1().isOpen());
    EXPECT_EQ(db.table(7).row(), 1); // on the record with the bad amount
}

TEST_F(Sums, AMissingTableIsNamedAndNothingIsMade)
{
    for (int missing : {2, 7}) {
        TestDir fresh;
        fresh.installCodeLists();
        store::Database other;
        // Table 7 without records is still a table; only the one removed below counts as missing.
        QHash<int, QList<Fields>> tables = {{1, {{}}}, {2, kTwoEstablishments}, {7, {}}};
        tables.remove(missing);
        for (auto it = tables.cbegin(); it != tables.cend(); ++it)
            writeOperatorSheet(kIC, it.key(), it.value());
        other.setCurrentIC(kIC);
        other.OpenDatabase();
        const QString error = ComputeSums(other, cisV1(), sums, &progress);
        EXPECT_EQ(error, QStringLiteral("Součty emisí nelze spočítat: tabulka \"%1\" neexistuje nebo není otevřena.")
                             .arg(fresh.file(QStringLiteral("Data/%1-%2.dbf").arg(kIC).arg(missing))));
        // Just the two tables written above may be there, so no sums file was started.
        EXPECT_EQ(QDir(fresh.file(QStringLiteral("Data"))).entryList(QDir::Files).size(), tables.size());
        // The tables are checked before the progress window opens.
        EXPECT_EQ(progress.showCalls, 0);
        EXPECT_FALSE(cisV1().isOpen());
    }
}

TEST_F(Sums, TheTenThousandthPairStopsTheComputation)
{
    // Records of 15 pollutants each, all different, and one more record for the rest.
    const auto stacksOf = [](int pairs) {
        QList<Fields> stacks;
        // 9999 pairs make 667 records, the last with 9 pollutants; 10000 pairs make as many, the
        // last with 10.
        for (int first = 0; first < pairs; first += 15) {
            QList<QStringList> slotValues;
            for (int code = first; code < std::min(pairs, first + 15); ++code)
                slotValues.append({QString::number(code), "2", "1"});
            stacks.append(stack(QStringLiteral("724810011"), "001", slotValues));
        }
        return stacks;
    };
    ASSERT_TRUE(compute(stacksOf(9999)).isEmpty());
    // Four digits fill the number column, which leaves no room for a dot or for row 10000.
    EXPECT_EQ(sums.valueAt(9998, 0), QStringLiteral("9999"));
    RemoveSums(sums);

    // The tables are closed before table 7 is rewritten and opened again afterwards, so that the
    // second run reads the new records.
    db.CloseTables();
    writeOperatorSheet(kIC, 7, stacksOf(10000));
    db.OpenDatabase();
    EXPECT_EQ(ComputeSums(db, cisV1(), sums, &progress),
              QStringLiteral("Součty emisí nelze spočítat: dvojic provozovny a znečišťující látky je "
                             "více než 9999, tolik řádků tabulka součtů nepojme."));
    EXPECT_FALSE(QFile::exists(sumsPath()));
    EXPECT_FALSE(progress.shown);
}

TEST_F(Sums, RemovingTheSumsDeletesTableAndMemo)
{
    ASSERT_TRUE(compute({}).isEmpty());
    // Planted after compute(), so that only RemoveSums can be what deletes it.
    TestDir::writeBytes(dir.file(QStringLiteral("Data/Sumace.dbt")), "memo");
    RemoveSums(sums);
    EXPECT_FALSE(sums.isOpen());
    EXPECT_FALSE(QFile::exists(sumsPath()));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("Data/Sumace.dbt"))));
}

namespace {

// Saving a listing over an existing one on a full disk: the old file stays whole, and the
// failure is said with its cause, on our own file layer's full disk and on a real one.
TEST(TextFiles, OnAFullDiskTheOldFileStaysAndTheCauseIsSaid)
{
    // Fewer bytes than a file's write buffer: the write fails only when the buffer is flushed.
    const QStringList lines(100, QStringLiteral("| 1 | 123456781 | Provozovna | 4 | Oxid siřičitý | 1,5 |"));
    for (const bool realDisk : {false, true}) {
        TestDir dir;
        const QString folder = dir.file(QStringLiteral("disk"));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/Sumace.txt");
        TestDir::writeBytes(path, QByteArray("the listing saved before\r\n"));
        QString error;
        bool written = false;
        if (realDisk) {
            const SmallDisk disk(folder, 64 * 1024);
            if (!disk.mounted())
                continue; // this environment cannot mount a tmpfs
            // The mount hides the file written above, so the old listing has to be written again
            // on the small disk, and before the disk is filled.
            TestDir::writeBytes(path, QByteArray("the listing saved before\r\n"));
            disk.fillLeaving(0);
            written = summary::writeTextFile(path, lines, &error);
            // Checked inside the block, because the mount and the files on it go away with disk at
            // its end.
            EXPECT_EQ(TestDir::readBytes(path), QByteArray("the listing saved before\r\n"));
            EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/.Sumace.txt.tmp")));
        } else {
            // The listing takes about 5800 bytes, 100 lines of 58, so a budget of 1000 runs out
            // partway through.
            const FullDiskAfter full(1000);
            written = summary::writeTextFile(path, lines, &error);
            EXPECT_EQ(TestDir::readBytes(path), QByteArray("the listing saved before\r\n"));
        }
        EXPECT_FALSE(written) << realDisk;
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("na disku není dost místa"))) << error.toStdString();
    }
}

} // namespace
