/*
 * Runs the build of an operator's structure on small sheet tables and compares both its results,
 * the list of tree lines and the work table on disk. A test hands its records to build(), which
 * writes the tables, opens the database, calls BuildStructure() and then opens the work table a
 * second time for reading. The trees are compared as outlines of depth and text. The order of
 * records with equal keys is checked against the store's own text sort, and a sample database
 * against a simple reading of the sorted work table.
 */
#include "SummaryFixture.h"

#include "summary/Structure.h"
#include "summary/Summary.h"

#include "store/Codepage.h"
#include "store/Paths.h"
#include "store/Sort.h"

#include <QRandomGenerator>

#include <QDir>
#include <QFile>

using namespace summary;

namespace {

// The lower of the two numbers. Several tests enter kB first, so kA can only come out ahead of it
// when the build sorts the establishments.
const QString kA = QStringLiteral("724810011");
const QString kB = QStringLiteral("724810021");

// The lines as "depth|text", in tree order; the parents are checked against the depths.
QStringList outline(const QList<StructureLine> &lines)
{
    QStringList out;
    for (int i = 0; i < lines.size(); ++i) {
        const StructureLine &l = lines.at(i);
        // A line without a parent counts as standing under depth -1, so it passes only with depth
        // 0. A line of depth 3 must name a parent of depth 2.
        const int parentDepth = l.parent < 0 ? -1 : lines.at(l.parent).depth;
        EXPECT_EQ(parentDepth, l.depth - 1) << l.text.toStdString();
        // A parent comes before its lines, so one pass from the top meets each parent first. A
        // line that named itself would fail here.
        EXPECT_LT(l.parent, i);
        out.append(QString::number(l.depth) + u'|' + l.text);
    }
    return out;
}

// A fuel record with its devices in numbered slots. An entry "000" or an empty one still takes up
// its slot, so a test can leave gaps between the devices.
Fields fuel(const QString &idf, const QString &code, const QStringList &devices)
{
    Fields f = {{QStringLiteral("IdfProv"), idf}, {QStringLiteral("DruhPal"), code}};
    // The slots count from 1 and the list from 0: the fourth device "002" goes to both CisZarX4
    // and CisZ29_4.
    for (int n = 1; n <= devices.size(); ++n) {
        f.insert(QStringLiteral("CisZarX%1").arg(n), devices.at(n - 1));
        f.insert(QStringLiteral("CisZ29_%1").arg(n), devices.at(n - 1));
    }
    return f;
}

Fields device(const QString &idf, const QString &number, const QString &type)
{
    return {{QStringLiteral("IdfProv"), idf}, {QStringLiteral("CisZar29"), number}, {QStringLiteral("TypOzn"), type}};
}

} // namespace

// Holds the tables and lines of one build. The table that BuildStructure() fills and the one that
// reads the file back are separate objects, so the checks see what reached the disk.
class Structure : public SummaryTest
{
protected:
    // Writes every sheet table (those not given empty) with the operator's record, and builds.
    QString build(QHash<int, QList<Fields>> tables)
    {
        // Replaces whatever the caller gave for table 1, so the root line has the same text in
        // each test that uses build().
        tables.insert(1, {{{QStringLiteral("Nazev"), QStringLiteral("Teplo Město a.s.")}}});
        // BuildStructure() stops at a table that does not exist, so a sheet that the test leaves
        // out is written with no records.
        for (int n = 2; n <= 8; ++n)
            if (!tables.contains(n))
                tables.insert(n, {});
        openDatabase(tables);
        const QString error = BuildStructure(db, cisV1(), cisO(), work, &lines);
        // Done before the error is returned and without a check of its own: after a failed build
        // the table may not be open, so tests look at the error first.
        readWorkTable();
        return error;
    }
    // The work table as written, in stored.
    void readWorkTable()
    {
        stored.setReadOnly(true);
        stored.setFileName(workPath());
        stored.open();
    }
    QString workPath() const { return dir.file(QStringLiteral("TEMP/Struktura.dbf")); }

    store::DbfTable work;
    store::DbfTable stored;
    QList<StructureLine> lines;
};

// One build with records from all the sheets, entered out of order. It fixes the text of each kind
// of line, the order within an establishment (O_, V_ and then Z_ numbers) and the layout of the
// work table.
TEST_F(Structure, EveryRecordStandsUnderItsEstablishmentAndDevice)
{
    // The later slot holds the lower code: slot 5 has 0001 and slot 2 has 0004. The expected lines
    // give 0001 first, so the code decides and not the slot.
    Fields stack = {{QStringLiteral("IdfProv"), kA}, {QStringLiteral("CisVyd"), QStringLiteral("001")},
                    {QStringLiteral("KodZL5"), QStringLiteral("0001")}, {QStringLiteral("KodZL2"), QStringLiteral("0004")}};
    // One record gives two lines under device 002, one for the raw material (D/61) and one for the
    // product (D/64).
    Fields material = {{QStringLiteral("IdfProv"), kA}, {QStringLiteral("CisZarX1"), QStringLiteral("002")},
                       {QStringLiteral("CisZ29_1"), QStringLiteral("002")}, {QStringLiteral("KodSur2"), QStringLiteral("12")},
                       {QStringLiteral("NazevSur2"), QStringLiteral("vápenec")}, {QStringLiteral("KodVyr"), QStringLiteral("7")},
                       {QStringLiteral("NazevVyr"), QStringLiteral("sádrovec")}};
    // The fuel 103 lists "001", "000", "" and "002" and comes out under Z_001 and Z_002 only, so
    // the zero and the empty slot make no line. The codes 999 and 0998 are not found in the code
    // lists, yet their lines stay, with a text that says so.
    const QString error = build({
        {2, {{{QStringLiteral("IDF"), kB}, {QStringLiteral("Nazev"), QStringLiteral("Lakovna")}},
             {{QStringLiteral("IDF"), kA}, {QStringLiteral("Nazev"), QStringLiteral("Teplárna")}}}},
        {3, {device(kA, "002", "Kotel K2"), device(kA, "001", "Kotel K1"), device(kB, "001", "Sušárna")}},
        {4, {fuel(kA, "103", {"001", "000", "", "002"}), fuel(kA, "999", {"002"})}},
        {5, {material}},
        {6, {{{QStringLiteral("IdfProv"), kA}, {QStringLiteral("CisOdl"), QStringLiteral("001")},
              {QStringLiteral("VyrTypVel"), QStringLiteral("Elektrofiltr")}}}},
        {7, {stack, {{QStringLiteral("IdfProv"), kA}, {QStringLiteral("CisVyd"), QStringLiteral("002")},
                     {QStringLiteral("KodZL1"), QStringLiteral("0998")}}}},
        {8, {{{QStringLiteral("IdfProv"), kA}, {QStringLiteral("CisZar29"), QStringLiteral("001")},
              {QStringLiteral("EvCMer"), QStringLiteral("3")}, {QStringLiteral("DruhMer"), QStringLiteral("J")}}}},
    });
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(outline(lines), QStringList({
                                  "0|A/1 : 0000000123 - A/2 : Teplo Město a.s.",
                                  "1|A/8 : 724810011 - A/9 : Teplárna",
                                  "2|E/43 : O_001 - E/69 : Elektrofiltr",
                                  "2|F/45 : V_001 - výduch",
                                  "3|F/71 : 0001 - Tuhé znečišťující látky (TZL)",
                                  "3|F/71 : 0004 - Oxid uhelnatý (CO)",
                                  "2|F/45 : V_002 - výduch",
                                  "3|F/71 : 0998 - kód ZL nenalezen",
                                  "2|B/29 : Z_001 - B/36 : Kotel K1",
                                  "3|C/52 : 103 - HU tříděné Hnědé uhlí tříděné",
                                  "3|G/44 : 3 - G/84 - druh měření : J",
                                  "2|B/29 : Z_002 - B/36 : Kotel K2",
                                  "3|C/52 : 103 - HU tříděné Hnědé uhlí tříděné",
                                  "3|D/61 : 12 - SUROVINA - vápenec",
                                  "3|D/64 : 7 - VÝROBEK - sádrovec",
                                  "3|C/52 : 999 - kód paliva nenalezen",
                                  "1|A/8 : 724810021 - A/9 : Lakovna",
                                  "2|B/29 : Z_001 - B/36 : Sušárna",
                              }));

    // The codes sort as texts ("103" before "3", "12" before "7"). The work table is sorted so,
    // each record a line.
    ASSERT_TRUE(stored.isOpen());
    ASSERT_EQ(stored.recordCount(), 17);
    const QStringList fieldNames = {"Uroven1IDF", "1ListPol", "Uroven1", "Uroven2IDF", "2ListPol", "Uroven2",
                                    "Uroven3IDF", "3ListPol", "Uroven3", "Uroven4IDF", "4ListPol", "Uroven4",
                                    "Uroven", "Ur_Por", "OK"};
    // Checked because the widths belong to the file's layout: the keys of levels 1 to 3 have 19,
    // 15 and 40 characters.
    const QList<int> widths = {19, 6, 40, 15, 6, 40, 40, 6, 40, 10, 6, 50, 1, 1, 1};
    ASSERT_EQ(stored.fieldCount(), 15);
    for (int f = 0; f < 15; ++f) {
        EXPECT_EQ(stored.fieldName(f), fieldNames.at(f));
        EXPECT_EQ(stored.fieldWidth(f), widths.at(f));
    }
    // All 15 fields of a record as texts, so that a value in the wrong field fails as well as a
    // wrong value.
    const auto record = [&](int r) {
        QStringList values;
        for (int f = 0; f < 15; ++f)
            values.append(stored.valueAt(r, f));
        return values;
    };
    // A record of level 1 fills its own three fields and leaves those of the deeper levels empty.
    EXPECT_EQ(record(0), QStringList({kA, "A/8", "A/9 : Teplárna", "", "", "", "", "", "", "", "", "", "1", "0", "A"}));
    // A record of level 3 repeats the keys of the establishment and the device, which the sort
    // needs to bring it under them. The names of those upper levels stay empty; only its own level
    // has a text.
    EXPECT_EQ(record(13), QStringList({kA, "D/8", "", "Z_002", "D/(29)", "", "7", "D/64", "VÝROBEK - sádrovec", "",
                                       "", "", "3", "0", "A"}));
    EXPECT_EQ(record(16), QStringList({kB, "B/8", "", "Z_001", "B/29", "B/36 : Sušárna", "", "", "", "", "", "",
                                       "2", "0", "A"}));
    // The build opens the code lists for itself and has to leave them closed when it is done.
    EXPECT_FALSE(cisV1().isOpen());
    EXPECT_FALSE(cisO().isOpen());

    // The work table outlives the build, since the window needs it while it is open. Removing it
    // is a separate call for the caller to make.
    RemoveStructure(work);
    EXPECT_FALSE(QFile::exists(workPath()));
}

// Empty sheet tables are no error, unlike tables that do not exist. The work table is still made,
// with no records in it.
TEST_F(Structure, AnOperatorWithoutEstablishmentsIsTheRootLineAlone)
{
    ASSERT_TRUE(build({}).isEmpty());
    EXPECT_EQ(outline(lines), QStringList({"0|A/1 : 0000000123 - A/2 : Teplo Město a.s."}));
    EXPECT_EQ(stored.recordCount(), 0);
}

TEST_F(Structure, RecordsOfAMissingDeviceOrEstablishmentHangUnderALineForIt)
{
    // Sorts before kA as a text, so the establishment that was not found comes first in the tree
    // and not at its end.
    const QString lost = QStringLiteral("111111111");
    // A measurement of device "000" does get a line for the device, Z_000, while a fuel's slot
    // "000" is passed over, as the test above shows. Device 004 is found in table -3 and keeps its
    // name, though its establishment is not found.
    const QString error = build({
        {2, {{{QStringLiteral("IDF"), kA}, {QStringLiteral("Nazev"), QStringLiteral("Teplárna")}}}},
        {3, {device(kA, "001", "Kotel K1"), device(lost, "004", "Kotel bez provozovny")}},
        // Device 005 is on no line, nor is device 002 of the establishment that is missing.
        {4, {fuel(kA, "103", {"005"}), fuel(lost, "103", {"002"})}},
        {8, {{{QStringLiteral("IdfProv"), kA}, {QStringLiteral("CisZar29"), QStringLiteral("000")},
              {QStringLiteral("EvCMer"), QStringLiteral("1")}, {QStringLiteral("DruhMer"), QStringLiteral("K")}}}},
    });
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(outline(lines), QStringList({
                                  "0|A/1 : 0000000123 - A/2 : Teplo Město a.s.",
                                  "1|A/8 : 111111111 - provozovna nenalezena",
                                  "2|B/29 : Z_002 - zařízení nenalezeno",
                                  "3|C/52 : 103 - HU tříděné Hnědé uhlí tříděné",
                                  "2|B/29 : Z_004 - B/36 : Kotel bez provozovny",
                                  "1|A/8 : 724810011 - A/9 : Teplárna",
                                  "2|B/29 : Z_000 - zařízení nenalezeno",
                                  "3|G/44 : 1 - G/84 - druh měření : K",
                                  "2|B/29 : Z_001 - B/36 : Kotel K1",
                                  "2|B/29 : Z_005 - zařízení nenalezeno",
                                  "3|C/52 : 103 - HU tříděné Hnědé uhlí tříděné",
                              }));
    for (int r = 0; r < stored.recordCount(); ++r)
        EXPECT_EQ(stored.valueAt(r, stored.fieldIndex(u"OK")), QStringLiteral("A"));
}

TEST_F(Structure, RecordsOfEqualKeysComeInTheTextSortsOrder)
{
    // Device 001 entered twice. The measurement, made before the devices and sorted after them,
    // is exchanged past both, which turns the pair round: the fuel and the measurement come under
    // the first record of table -3, not under the second as a stable sort has them.
    ASSERT_TRUE(build({
                          {2, {{{QStringLiteral("IDF"), kB}, {QStringLiteral("Nazev"), QStringLiteral("Lakovna")}},
                               {{QStringLiteral("IDF"), kA}, {QStringLiteral("Nazev"), QStringLiteral("Teplárna")}}}},
                          {3, {device(kA, "001", "Kotel A"), device(kA, "001", "Kotel B"), device(kB, "001", "Sušárna")}},
                          {4, {fuel(kA, "301", {"001"})}},
                          {8, {{{QStringLiteral("IdfProv"), kA}, {QStringLiteral("CisZar29"), QStringLiteral("001")},
                                {QStringLiteral("EvCMer"), QStringLiteral("5")}, {QStringLiteral("DruhMer"), QStringLiteral("K")}}}},
                      })
                    .isEmpty());
    // Left without the operator's line. Kotel A was entered first but comes second, and a record
    // hangs under the nearest device line above it, so the fuel and the measurement go to Kotel A.
    EXPECT_EQ(outline(lines).mid(1), QStringList({
                                         "1|A/8 : 724810011 - A/9 : Teplárna",
                                         "2|B/29 : Z_001 - B/36 : Kotel B",
                                         "2|B/29 : Z_001 - B/36 : Kotel A",
                                         "3|C/52 : 301 - ZP Zemní plyn",
                                         "3|G/44 : 5 - G/84 - druh měření : K",
                                         "1|A/8 : 724810021 - A/9 : Lakovna",
                                         "2|B/29 : Z_001 - B/36 : Sušárna",
                                     }));
}

// Many devices and measurements share their keys: the work table comes out in the order that the
// text sort gives the records in the order of the build (establishments, measurements, devices).
TEST_F(Structure, TheWorkTableIsInTheTextSortsOrder)
{
    const QStringList idfs = {kB, kA, QStringLiteral("724810031")}; // the last has no record in table -2
    QList<Fields> establishments = {{{QStringLiteral("IDF"), kB}, {QStringLiteral("Nazev"), QStringLiteral("E0")}},
                                    {{QStringLiteral("IDF"), kA}, {QStringLiteral("Nazev"), QStringLiteral("E1")}}};
    QList<Fields> devices, measurements;
    // The order of these rows matters as much as their content, because the text sort places
    // records of equal keys according to the order in which it receives them.
    QList<QStringList> built; // the keys and the tag of each work record, in the order of the build
    // An establishment has no device and no number. Its empty keys sort before any text, which
    // puts it ahead of its own records.
    for (const Fields &e : std::as_const(establishments))
        built.append({e.value(QStringLiteral("IDF")), QString(), QString(), QStringLiteral("1"),
                      QStringLiteral("A/9 : ") + e.value(QStringLiteral("Nazev"))});
    // A fixed seed gives the same records in each run, so a failure can be repeated.
    QRandomGenerator rng(24);
    for (int i = 0; i < 150; ++i) {
        // The upper bound is left out, so the devices are 001 to 003. With three establishments
        // and three numbers there are 27 keys for 150 measurements, and at least one key is shared
        // by six or more.
        const QString idf = idfs.at(int(rng.bounded(3u))), device = QStringLiteral("00%1").arg(rng.bounded(1u, 4u));
        const QString number = QString::number(rng.bounded(1u, 4u));
        const QString tag = QChar(u'A' + i % 26); // the kind of measurement is one letter
        measurements.append({{QStringLiteral("IdfProv"), idf}, {QStringLiteral("CisZar29"), device},
                             {QStringLiteral("EvCMer"), number}, {QStringLiteral("DruhMer"), tag}});
        built.append({idf, QStringLiteral("Z_") + device, number, QStringLiteral("3"),
                      QStringLiteral("G/84 - druh měření : ") + tag});
    }
    // The devices are drawn after the measurements because built has to follow the order of the
    // build. They have only 9 different keys, so at least one is shared by 17 or more.
    for (int i = 0; i < 150; ++i) {
        const QString idf = idfs.at(int(rng.bounded(3u))), number = QStringLiteral("00%1").arg(rng.bounded(1u, 4u));
        // A number of its own for each device, D0 to D149, so an exchange of two devices with
        // equal keys shows in the comparison.
        const QString tag = QStringLiteral("D%1").arg(i);
        devices.append(device(idf, number, tag));
        built.append({idf, QStringLiteral("Z_") + number, QString(), QStringLiteral("2"), QStringLiteral("B/36 : ") + tag});
    }
    ASSERT_TRUE(build({{2, establishments}, {3, devices}, {8, measurements}}).isEmpty());

    // The widths are those of the work table's keys for levels 1 to 3 and of its level field, so
    // both sorts compare texts of the same length.
    const store::FieldDefs defs = {{QStringLiteral("K1"), 'C', 19, 0}, {QStringLiteral("K2"), 'C', 15, 0},
                                   {QStringLiteral("K3"), 'C', 40, 0}, {QStringLiteral("K4"), 'C', 1, 0},
                                   {QStringLiteral("Tag"), 'C', 40, 0}};
    const QString plainPath = dir.file(QStringLiteral("plain.dbf"));
    writeTable(plainPath, defs, built);
    store::DbfTable plain;
    plain.setFileName(plainPath);
    ASSERT_TRUE(plain.open());
    // The expected order comes from the store's sort and not from a standard one, which could
    // place records with equal keys differently.
    ASSERT_TRUE(store::SortTableText(plain, QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("K3"),
                                     QStringLiteral("K4"), nullptr)
                    .isEmpty());
    QStringList expected, tags;
    for (plain.first(); !plain.eof(); plain.next())
        expected.append(plain.value(4));
    // 2 + 150 + 150 = 302 records. The establishment without a record in table -2 adds none to the
    // work table, though the tree shows a line for it.
    ASSERT_EQ(stored.recordCount(), built.size());
    for (int r = 0; r < stored.recordCount(); ++r) {
        // The level names the field that holds the record's own text: level "3" leads to Uroven3,
        // where a measurement has its tag.
        const QString level = stored.valueAt(r, stored.fieldIndex(u"Uroven"));
        tags.append(stored.valueAt(r, stored.fieldIndex(QStringLiteral("Uroven") + level)));
    }
    EXPECT_EQ(tags, expected);
}

TEST_F(Structure, TheSavedTreeIndentsEachLineByItsDepth)
{
    ASSERT_TRUE(build({
                          {2, {{{QStringLiteral("IDF"), kA}, {QStringLiteral("Nazev"), QStringLiteral("Teplárna")}}}},
                          {3, {device(kA, "001", "Kotel")}},
                          {4, {fuel(kA, "301", {"001"})}},
                      })
                    .isEmpty());
    const QString path = dir.file(QStringLiteral("struktura.txt"));
    QString error;
    ASSERT_TRUE(writeTextFile(path, StructureText(lines), &error)) << error.toStdString();
    // Compared as raw bytes, so the code page, the CR LF after each line, the last one included,
    // and the one tab for each level of depth are all fixed.
    EXPECT_EQ(TestDir::readBytes(path), store::codepage::toCp1250(QStringLiteral(
                                            "A/1 : 0000000123 - A/2 : Teplo Město a.s.\r\n"
                                            "\tA/8 : 724810011 - A/9 : Teplárna\r\n"
                                            "\t\tB/29 : Z_001 - B/36 : Kotel\r\n"
                                            "\t\t\tC/52 : 301 - ZP Zemní plyn\r\n")));
}

TEST_F(Structure, AMissingTableIsNamedAndNothingIsMade)
{
    // Called directly, because build() would write table 6 as an empty one. Opening the database
    // succeeds without that table; it is the build that refuses.
    openDatabase({{1, {{}}}, {2, {}}, {3, {}}, {4, {}}, {5, {}}, {7, {}}, {8, {}}});
    EXPECT_EQ(BuildStructure(db, cisV1(), cisO(), work, &lines),
              QStringLiteral("Strukturu provozovatele nelze sestavit: tabulka \"%1\" neexistuje nebo není otevřena.")
                  .arg(dir.file(QStringLiteral("Data/0000000123-6.dbf"))));
    // The tables are checked before any work starts, so there are no lines, no TEMP directory and
    // no code list left open.
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(QDir(dir.file(QStringLiteral("TEMP"))).exists());
    EXPECT_FALSE(cisV1().isOpen());
}

// The tree as the plain procedure makes it from the sorted work table: a record of level L hangs
// under the last line of depth L - 1 and is left out when the level jumps by more than one.
QStringList plainTree(const QString &root, const store::DbfTable &stored)
{
    // The operator's line has no record in the work table, so the caller passes its text. It
    // counts as depth 0 for the first record.
    QStringList out = {QStringLiteral("0|") + root};
    int previous = 0;
    for (int r = 0; r < stored.recordCount(); ++r) {
        const QString level = stored.valueAt(r, stored.fieldIndex(u"Uroven"));
        const int l = level.toInt();
        const int d = l - previous;
        // Set even for a record that is then left out. With the levels 1, 3, 3 the first 3 is a
        // jump of 2 and is skipped, while the second has a difference of 0 and stays.
        previous = l;
        // A return from level 3 to level 1 is a difference of -2 and is kept; only a fall of three
        // levels or more is skipped.
        if (d > 1 || d < -2)
            continue;
        // Puts the line together in the form that outline() gives, from the three fields of the
        // record's level: for level 2 these are 2ListPol, Uroven2IDF and Uroven2.
        out.append(level + u'|' + stored.valueAt(r, stored.fieldIndex(level + QStringLiteral("ListPol"))) + QStringLiteral(" : ")
                   + stored.valueAt(r, stored.fieldIndex(QStringLiteral("Uroven%1IDF").arg(level))) + QStringLiteral(" - ")
                   + stored.valueAt(r, stored.fieldIndex(QStringLiteral("Uroven") + level)));
    }
    return out;
}

TEST_F(Structure, TheSampleDatabaseGivesThePlainProceduresTree)
{
    const QString ic = QStringLiteral("0012345678");
    QDir().mkpath(dir.file(QStringLiteral("Data")));
    // Works on copies, so that the example tables stay as they are whatever the build does.
    for (int n = 1; n <= 8; ++n)
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELT_PROGRAM_DIR "/examples/%1-%2.dbf").arg(ic).arg(n),
                                dir.file(QStringLiteral("Data/%1-%2.dbf").arg(ic).arg(n))));
    // The database is opened here by hand, since openDatabase() would choose the fixture's own
    // operator.
    db.setCurrentIC(ic);
    ASSERT_TRUE(db.OpenDatabase().isEmpty());
    ASSERT_TRUE(BuildStructure(db, cisV1(), cisO(), work, &lines).isEmpty());
    readWorkTable();
    // Keeps the comparison from passing on a tree that is almost empty, and makes sure there is a
    // first line to take the root's text from.
    ASSERT_GT(lines.size(), 30);
    // Parents follow from the depths in tree order, so the outlines compare the whole trees.
    EXPECT_EQ(outline(lines), plainTree(lines.first().text, stored));
}
