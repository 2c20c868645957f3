/*
 * Builds the sheet reports and the findings report as page descriptions and checks what their
 * boxes hold and where they lie. The sheet tests go one way: add records to a numbered table,
 * construct the report on the database, call build(), then look boxes up by field name or by text.
 * Records have to be in place before build(), and a test that adds more builds a new report
 * afterwards. Layout is checked by comparing box positions with each other, so few coordinates are
 * fixed here. PDF files are written in just two tests, one of them on request and the other on a
 * full disk.
 */
#include "PrintSupport.h"

#include "print/FindingsReport.h"
#include "print/Painter.h"
#include "print/TList.h"
#include "store/Schemas.h"
#include "summary/DataCheck.h"
#include "support/Faults.h"

#include <QDir>
#include <QFile>

#include <memory>

using namespace print;

namespace {

// Stored without blanks; the pages show them grouped by 5, 3 and 1 digits, as "12345 678 1" and
// "98765 432 1", so the stored and the printed form never match as text.
const QString X = QStringLiteral("123456781");
const QString Y = QStringLiteral("987654321");

// The least that a record of table 3 needs here: whose it is, which sheet takes it (type "1" goes
// to B1, type "2" to B2) and the number by which the tests recognise it on the page.
QHash<QString, QString> device(const QString &idf, const QString &type, const QString &number)
{
    return {{QStringLiteral("IdfProv"), idf}, {QStringLiteral("TypZar"), type}, {QStringLiteral("CisZar29"), number}};
}

// The establishment and page number of each page, as the page header shows them.
QStringList pageHeads(const Document &d)
{
    // Both values in one string let a single list comparison check grouping, order and numbering
    // together: the second page of X reads "12345 678 1#2".
    QStringList heads;
    for (const Page &p : d.pages)
        heads.append(p.value(u"IdfProv") + QLatin1Char('#') + p.value(u"SheetPageNo"));
    return heads;
}

// The first box on the page holding this text, or nullptr.
const Box *textBox(const Page &page, const QString &text)
{
    // The whole text has to match, not a part of it. The pointer leads into the page's own boxes,
    // so the page must outlive it.
    for (const Box &b : page.boxes)
        if (b.text == text)
            return &b;
    return nullptr;
}

} // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ReportTest : public PrintFixture
{
};

TEST_F(ReportTest, PageHeaderShowsYearTimeTitleAndEstablishment)
{
    add(3, device(X, QStringLiteral("1"), QStringLiteral("001")));
    const Document d = TListB1(db).build();
    ASSERT_EQ(d.pages.size(), 1);
    const Page &p = d.pages.first();
    EXPECT_EQ(d.title, QStringLiteral("List B - zařízení"));
    EXPECT_TRUE(p.hasText(QStringLiteral("Souhrnná provozní evidence zdrojů za r.")));
    EXPECT_EQ(p.value(u"Rok"), QStringLiteral("2007"));
    EXPECT_EQ(p.fieldBoxes(u"Rok").first()->font, FontRole::Bold);
    // Can be compared as fixed text because the fixture holds the clock. Day and month carry no
    // leading zero.
    EXPECT_EQ(p.value(u"printedAt"), QStringLiteral("5.3.2026 14:07:09"));
    EXPECT_EQ(p.value(u"sheetTitle"), QStringLiteral("LIST B1 - SPALOVACÍ ZAŘÍZENÍ - §1 a 2 NV 352/2002"));
    EXPECT_TRUE(p.hasText(QStringLiteral("IDENTIFIKACE PROVOZOVNY :")));
    EXPECT_EQ(p.value(u"IdfProv"), QStringLiteral("12345 678 1"));
    EXPECT_TRUE(p.hasText(QStringLiteral("POŘADÍ LISTU")));
    // The headings: the form's row numbers and the code lists' letters in italics.
    EXPECT_TRUE(p.hasText(QStringLiteral("Číslo spal. zaříz. (kotle)")));
    // Stops the test here when the heading is missing, since the next line reads through the
    // pointer.
    ASSERT_NE(textBox(p, QStringLiteral("čís. E")), nullptr);
    EXPECT_EQ(textBox(p, QStringLiteral("čís. E"))->font, FontRole::Italic);
    EXPECT_EQ(textBox(p, QStringLiteral("51"))->font, FontRole::Small);
}

TEST_F(ReportTest, PagesFollowTheEstablishmentsInStoredOrder)
{
    // Sorted: each establishment on pages of its own, numbered on when its blocks fill a page.
    const int devices = 20;
    // Numbers are padded to three digits, "001" to "020", so the printed order can be told from
    // the numbers.
    for (int i = 0; i < devices; ++i)
        add(3, device(X, QStringLiteral("1"), QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'))));
    add(3, device(Y, QStringLiteral("1"), QStringLiteral("001")));
    Document d = TListB1(db).build();
    // The number of devices on a page is taken from the built document, so a change of the block
    // height does not break the test. It only needs more than one device per page and more than
    // one page for X, which the two assertions make sure of.
    const int perPage = int(fieldTexts(d.pages[0], QStringLiteral("CisZar29")).size());
    ASSERT_GT(perPage, 1);
    // Division rounded up: with 8 devices to a page, (20 + 7) / 8 gives 3 pages, the last one
    // partly filled.
    const int pagesOfX = (devices + perPage - 1) / perPage;
    ASSERT_GT(pagesOfX, 1);
    QStringList expected;
    for (int n = 1; n <= pagesOfX; ++n)
        expected << QStringLiteral("12345 678 1#%1").arg(n);
    // Y does not use up the rest of the last page of X; it opens a new page, and its numbering
    // starts at 1.
    expected << QStringLiteral("98765 432 1#1");
    EXPECT_EQ(pageHeads(d), expected);
    // The continuation page repeats the headings and goes on with the next device.
    EXPECT_TRUE(d.pages[1].hasText(QStringLiteral("Číslo prov. celku")));
    // With 8 devices on the first page this is "009": nothing is lost or repeated at the page
    // break.
    EXPECT_EQ(fieldTexts(d.pages[1], QStringLiteral("CisZar29")).first(),
              QStringLiteral("%1").arg(perPage + 1, 3, 10, QLatin1Char('0')));
    // Page indexes start at 0, so the index pagesOfX is the first page after those of X.
    EXPECT_EQ(fieldTexts(d.pages[pagesOfX], QStringLiteral("CisZar29")), QStringList({"001"}));

    // Unsorted X, Y, X: a new page at every change, and the second run of X counts from 1 again.
    add(3, device(X, QStringLiteral("1"), QStringLiteral("009")));
    // The new record stands behind that of Y in the table. The report does not gather it with the
    // earlier records of X, so the heads expected so far stay and one more page follows.
    d = TListB1(db).build();
    expected << QStringLiteral("12345 678 1#1");
    EXPECT_EQ(pageHeads(d), expected);
}

TEST_F(ReportTest, FiltersByDeviceTypeAndGivesFilteredEstablishmentsNoPage)
{
    // Table 3 now holds X, Y, X, where only the outer two are combustion devices; the last record,
    // in table 4, is a fuel with type "2".
    add(3, device(X, QStringLiteral("1"), QStringLiteral("001")));
    add(3, device(Y, QStringLiteral("2"), QStringLiteral("002")));
    add(3, device(X, QStringLiteral("1"), QStringLiteral("003")));
    add(4, {{QStringLiteral("IdfProv"), X}, {QStringLiteral("TypZar"), QStringLiteral("2")}, {QStringLiteral("DruhPal"), QStringLiteral("11")}});

    // Y has no combustion device and gets no page on B1; its record still parts the two runs of
    // X, and the second run is numbered from 1 again.
    const Document b1 = TListB1(db).build();
    // A fuel of a technological device is on C2 only; C1, whose table is not empty, prints no
    // page of headers with a blank identifier (only an empty table does).
    EXPECT_TRUE(TListC1(db).build().pages.isEmpty());

    // Two pages numbered 1 for the same establishment. Were the filtered record skipped before the
    // change of establishment is noticed, devices 001 and 003 would share one page.
    EXPECT_EQ(pageHeads(b1), QStringList({"12345 678 1#1", "12345 678 1#1"}));
    ASSERT_EQ(b1.pages.size(), 2);
    EXPECT_EQ(fieldTexts(b1.pages[0], QStringLiteral("CisZar29")), QStringList({"001"}));
    EXPECT_EQ(fieldTexts(b1.pages[1], QStringLiteral("CisZar29")), QStringList({"003"}));
    const Document b2 = TListB2(db).build();
    // The same table read by B2 gives the opposite choice: the records of X are dropped and Y
    // alone gets a page.
    EXPECT_EQ(pageHeads(b2), QStringList({"98765 432 1#1"}));
    EXPECT_EQ(fieldTexts(b2.pages[0], QStringLiteral("CisZar29")), QStringList({"002"}));
    EXPECT_EQ(b2.pages[0].value(u"sheetTitle"),
              QStringLiteral("LIST B2 - TECHNOLOGICKÁ ZAŘÍZENÍ - NV 615/2006, 354/2002 a Vyhl. 355/2002"));

    // The fuel that C1 left out turns up here, so the two sheets share table 4 by device type.
    const Document c2 = TListC2(db).build();
    ASSERT_EQ(c2.pages.size(), 1);
    EXPECT_EQ(fieldTexts(c2.pages[0], QStringLiteral("DruhPal")), QStringList({"11"}));
}

TEST_F(ReportTest, EmptyTables)
{
    // A prints its header and footer, C to G their headers, B1 and B2 nothing.
    const Document a = TListA(db).build();
    ASSERT_EQ(a.pages.size(), 1);
    EXPECT_TRUE(a.pages[0].hasText(QStringLiteral("LIST A - PROVOZOVNA")));
    EXPECT_EQ(a.pages[0].value(u"Verze"), QStringLiteral("2007"));
    // This heading belongs to the part printed with a record, as the test of sheet A shows, so it
    // must not appear on a page without one.
    EXPECT_FALSE(a.pages[0].hasText(QStringLiteral("Identifikační číslo")));

    EXPECT_TRUE(TListB1(db).build().pages.isEmpty());
    EXPECT_TRUE(TListB2(db).build().pages.isEmpty());
    // Held through the base class so that one loop can run the same checks on six report types.
    const std::unique_ptr<Report> headed[] = {
        std::make_unique<TListC1>(db), std::make_unique<TListC2>(db), std::make_unique<TListD>(db),
        std::make_unique<TListE>(db),  std::make_unique<TListF>(db),  std::make_unique<TListG>(db),
    };
    for (const auto &report : headed) {
        // Names the report in a failure message, which the shared loop would otherwise hide.
        SCOPED_TRACE(report->title().toStdString());
        const Document d = report->build();
        ASSERT_EQ(d.pages.size(), 1);
        EXPECT_EQ(d.pages[0].value(u"SheetPageNo"), QStringLiteral("1"));
        // There is no record to take the identifier from, so it stays blank, while page number,
        // title and heading are printed all the same.
        EXPECT_EQ(d.pages[0].value(u"IdfProv"), QString());
        EXPECT_FALSE(d.pages[0].value(u"sheetTitle").isEmpty());
        EXPECT_TRUE(d.pages[0].hasText(QStringLiteral("IDENTIFIKACE PROVOZOVNY :")));
    }
}

TEST_F(ReportTest, ZeroSuppressionPerReport)
{
    // One field value as stored in the given table, and the text its box has to show.
    struct Case
    {
        int table;
        const char *field;
        const char *stored;
        const char *printed;
    };
    // Suppression belongs to the single field, not to the sheet: on F a stored "0" in MJ1 prints
    // blank, while the same "0" in Vyska stays. Where a field is suppressed its numeric value
    // decides, so "000" and "0.0" vanish too, "0.5" passes, and "abc", which is no number, is
    // printed as stored.
    const Case cases[] = {
        {3, "CisZar31", "000", ""},   {3, "TypOzn", "0", "0"},     {3, "KatKatal", "0", "0"},
        {3, "Mer5", "0", ""},         {4, "Spotreba01", "0", ""},  {4, "Spotreba01", "0.5", "0.5"},
        {4, "Spotreba01", "abc", "abc"}, {5, "NazevSur1", "0", "0"}, {5, "SpotrSur1", "0.0", ""},
        {6, "UcPrHLat", "0", ""},     {6, "VyrTypVel", "0", "0"},  {7, "Mnozstvi1", "0.00", "0.00"},
        {7, "Vyska", "0", "0"},       {7, "MJ1", "0", ""},         {8, "EmLimHod1", "0", "0"},
        {8, "EmLimJed1", "0", ""},    {8, "KoncHod4", "0", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.stored);
        // Creating the table anew empties it. Without this the records of earlier cases on the
        // same table would be on the page as well, and the value read could be theirs.
        db.table(c.table).close();
        ASSERT_TRUE(db.table(c.table).create());
        ASSERT_TRUE(db.table(c.table).open());
        QHash<QString, QString> record = {{QStringLiteral("IdfProv"), X},
                                          {QString::fromLatin1(c.field), QString::fromLatin1(c.stored)}};
        // B1 and C1 print only records of type "1", so a record without it would give no page.
        // Tables without this field report a negative index and are left as they are.
        if (db.table(c.table).fieldIndex(u"TypZar") >= 0)
            record.insert(QStringLiteral("TypZar"), QStringLiteral("1"));
        add(c.table, record);
        std::unique_ptr<Report> report;
        // Picks the sheet that prints the table: 3 to B1, 4 to C1, and so on up to 8, the default,
        // to G.
        switch (c.table) {
        case 3: report = std::make_unique<TListB1>(db); break;
        case 4: report = std::make_unique<TListC1>(db); break;
        case 5: report = std::make_unique<TListD>(db); break;
        case 6: report = std::make_unique<TListE>(db); break;
        case 7: report = std::make_unique<TListF>(db); break;
        default: report = std::make_unique<TListG>(db); break;
        }
        const Document d = report->build();
        ASSERT_EQ(d.pages.size(), 1);
        EXPECT_EQ(d.pages[0].value(QString::fromLatin1(c.field)), QString::fromLatin1(c.printed));
    }
    // On B2 the codes of rows 30, 33 to 35 are suppressed as well.
    db.table(3).close();
    ASSERT_TRUE(db.table(3).create());
    ASSERT_TRUE(db.table(3).open());
    add(3, {{QStringLiteral("IdfProv"), X}, {QStringLiteral("TypZar"), QStringLiteral("2")},
            {QStringLiteral("KatKatal"), QStringLiteral("0")}, {QStringLiteral("CisZar30"), QStringLiteral("000")}});
    const Document b2 = TListB2(db).build();
    EXPECT_EQ(b2.pages[0].value(u"KatKatal"), QString());
    EXPECT_EQ(b2.pages[0].value(u"CisZar30"), QString());
}

TEST_F(ReportTest, FuelSheetC1MonthsAndAnnualLine)
{
    // The annual amount is deliberately unlike the sum of the months: 1 to 12 add up to 78, less
    // the 3 that is set to zero below makes 75, so 999 can come only from the stored field.
    QHash<QString, QString> fuel = {{QStringLiteral("IdfProv"), X}, {QStringLiteral("TypZar"), QStringLiteral("1")},
                                    {QStringLiteral("MJ"), QStringLiteral("1")},  {QStringLiteral("Spotreba"), QStringLiteral("999")},
                                    {QStringLiteral("ProvHod"), QStringLiteral("8000")}};
    // Fills Spotreba01 to Spotreba12 with the month's own number, so a box in the wrong place
    // shows at once which month it holds.
    for (int m = 1; m <= 12; ++m)
        fuel.insert(QStringLiteral("Spotreba%1").arg(m, 2, 10, QLatin1Char('0')), QString::number(m));
    fuel[QStringLiteral("Spotreba03")] = QStringLiteral("0");
    add(4, fuel);
    const Document d = TListC1(db).build();
    ASSERT_EQ(d.pages.size(), 1);
    const Page &p = d.pages[0];
    // Months 01 to 06 left and 07 to 12 right, line by line.
    const Box *m03 = textBox(p, QStringLiteral("03"));
    // The box exists although its text is empty: a suppressed value keeps its place, and its
    // position can still be compared.
    const Box *s03 = p.fieldBoxes(u"Spotreba03").first();
    ASSERT_NE(m03, nullptr);
    EXPECT_EQ(s03->text, QString()); // zero consumption is empty, its month number still there
    EXPECT_EQ(m03->rect.y(), s03->rect.y());
    const Box *s09 = p.fieldBoxes(u"Spotreba09").first();
    EXPECT_EQ(s09->rect.y(), s03->rect.y());
    EXPECT_GT(s09->rect.x(), s03->rect.x());
    EXPECT_EQ(s09->text, QStringLiteral("9"));
    // The annual line on line 7 of the right set holds the annual fields as stored, not a sum.
    const Box *annual = p.fieldBoxes(u"Spotreba").first();
    EXPECT_EQ(annual->text, QStringLiteral("999"));
    EXPECT_EQ(annual->rect.x(), s09->rect.x());
    const Box *label = textBox(p, QStringLiteral("CELKOVÉ ROČNÍ ÚDAJE :"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->rect.y(), annual->rect.y());
    EXPECT_EQ(p.value(u"ProvHod"), QStringLiteral("8000"));
    // 12 months and 1 annual line make 13 boxes, all filled from the one stored field MJ.
    EXPECT_EQ(fieldTexts(p, QStringLiteral("MJ")).size(), 13); // every month line and the annual line
}

TEST_F(ReportTest, FuelSheetC2FillsOnlyItsLeftSet)
{
    add(4, {{QStringLiteral("IdfProv"), X}, {QStringLiteral("TypZar"), QStringLiteral("2")},
            {QStringLiteral("DruhPal"), QStringLiteral("21")}, {QStringLiteral("Spotreba"), QStringLiteral("12.5")},
            {QStringLiteral("CisZarX12"), QStringLiteral("012")}});
    const Document d = TListC2(db).build();
    const Page &p = d.pages[0];
    EXPECT_EQ(p.value(u"sheetTitle"), QStringLiteral("LIST C2 - PALIVA (spalovny, ostatní zdroje)"));
    const Box *amount = p.fieldBoxes(u"Spotreba").first();
    EXPECT_EQ(amount->text, QStringLiteral("12.5"));
    // Only the left set carries the field name. A second box here would mean that the record was
    // repeated in the right set.
    EXPECT_EQ(p.fieldBoxes(u"Spotreba").size(), 1);
    // The second set of fuel columns: headed, and every box below the headings empty.
    double secondSet = 0;
    // The heading stands once over each set, so the largest x among its boxes is the left edge of
    // the second set.
    for (const Box &b : p.boxes)
        if (b.text == QLatin1String("Druh pal.") && b.rect.x() > secondSet)
            secondSet = b.rect.x();
    // Makes sure that a heading to the right of the filled column was found. With the left heading
    // alone, the loop below would run over the record's own boxes.
    ASSERT_GT(secondSet, amount->rect.right());
    // Takes the boxes from the second set rightwards and from the amount's line downwards. The
    // margin of 0.01 keeps boxes on that very line in, despite rounding.
    for (const Box &b : p.boxes)
        if (b.rect.x() >= secondSet && b.rect.y() > amount->rect.y() - 0.01) {
            EXPECT_TRUE(b.text.isEmpty()) << b.text.toStdString();
        }
    // The twelfth device on line 4.
    EXPECT_NEAR(p.fieldBoxes(u"CisZarX12").first()->rect.y() - p.fieldBoxes(u"CisZarX1").first()->rect.y(), 3 * 5.0,
                0.01);
}

TEST_F(ReportTest, PollutantSlotsOfSheetsFAndG)
{
    // Only the first two pollutant slots are filled; the second has the amount "0.00", which this
    // sheet prints as stored.
    add(7, {{QStringLiteral("IdfProv"), X}, {QStringLiteral("KodZL1"), QStringLiteral("1")}, {QStringLiteral("Mnozstvi1"), QStringLiteral("5.5")},
            {QStringLiteral("KodZL2"), QStringLiteral("2")}, {QStringLiteral("Mnozstvi2"), QStringLiteral("0.00")}});
    // The page is copied, because the document that build() returns ends with this statement. The
    // box pointers below lead into this copy.
    const Page f = TListF(db).build().pages[0];
    const Box *slot1 = f.fieldBoxes(u"KodZL1").first();
    const Box *slot2 = f.fieldBoxes(u"KodZL2").first();
    const Box *slot6 = f.fieldBoxes(u"KodZL6").first();
    EXPECT_EQ(slot1->text, QStringLiteral("1"));
    EXPECT_EQ(slot2->text, QStringLiteral("2"));
    EXPECT_EQ(slot2->rect.y(), slot1->rect.y()); // slots 1 to 5 on line 1, block by block
    EXPECT_GT(slot2->rect.x(), slot1->rect.x());
    EXPECT_EQ(slot6->rect.x(), slot1->rect.x()); // slot 6 under slot 1
    EXPECT_GT(slot6->rect.y(), slot1->rect.y());
    EXPECT_EQ(f.value(u"Mnozstvi2"), QStringLiteral("0.00"));
    // Slots without a stored code print as blanks; nothing of slots 1 and 2 is carried on into
    // them.
    for (int n = 6; n <= 15; ++n)
        EXPECT_EQ(f.value(QStringLiteral("KodZL%1").arg(n)), QString());

    // Slots 2 and 3 are left empty between two filled ones: a pollutant keeps the place of its
    // slot and does not move up.
    add(8, {{QStringLiteral("IdfProv"), X}, {QStringLiteral("KodZL1"), QStringLiteral("5")}, {QStringLiteral("KodZL4"), QStringLiteral("8")},
            {QStringLiteral("EmLimHod4"), QStringLiteral("0")}});
    const Page g = TListG(db).build().pages[0];
    const Box *g1 = g.fieldBoxes(u"KodZL1").first();
    const Box *g3 = g.fieldBoxes(u"KodZL3").first();
    const Box *g4 = g.fieldBoxes(u"KodZL4").first();
    // Here the slots run down and not across: 3 lies below 1, and 4 starts again at the top,
    // further right.
    EXPECT_EQ(g4->rect.y(), g1->rect.y()); // the right block begins with slot 4
    EXPECT_GT(g4->rect.x(), g3->rect.x());
    EXPECT_GT(g3->rect.y(), g1->rect.y());
    EXPECT_EQ(g.value(u"EmLimHod4"), QStringLiteral("0"));
}

TEST_F(ReportTest, SheetAOnePagePerEstablishment)
{
    // With the table's own mask cleared, the grouping "12345 678 1" on the page can only come from
    // the report. The last check of the test relies on this too.
    db.table(2).setEditMask(u"IDF", QString());
    add(2, {{QStringLiteral("IDF"), X}, {QStringLiteral("Nazev"), QStringLiteral("Kotelna Jih")}, {QStringLiteral("CP"), QStringLiteral("12")},
            {QStringLiteral("CO"), QStringLiteral("3a")}, {QStringLiteral("Skladba3"), QStringLiteral("2")}, {QStringLiteral("OchranaDat"), QStringLiteral("0")}});
    add(2, {{QStringLiteral("IDF"), Y}, {QStringLiteral("Nazev"), QStringLiteral("Lakovna")}});
    TListA a(db);
    // The operator's data do not come from table 2; whoever runs the report sets them before
    // build(). They are printed for each establishment, which is why the checks read them from
    // both pages.
    a.IC = kIC;
    a.CisloDomu = QStringLiteral("5 / 7");
    const Document d = a.build();
    ASSERT_EQ(d.pages.size(), 2);
    EXPECT_EQ(d.title, QStringLiteral("List A - provozovna"));
    EXPECT_EQ(d.pages[0].value(u"IDF"), QStringLiteral("12345 678 1"));
    EXPECT_EQ(d.pages[0].value(u"Nazev"), QStringLiteral("Kotelna Jih"));
    // Two stored fields share one box, joined by " / ".
    EXPECT_EQ(d.pages[0].value(u"CP/CO"), QStringLiteral("12 / 3a"));
    EXPECT_EQ(d.pages[0].value(u"Skladba3"), QStringLiteral("2"));
    EXPECT_EQ(d.pages[0].value(u"OchranaDat"), QStringLiteral("0")); // nothing of sheet A is suppressed
    EXPECT_EQ(d.pages[0].value(u"operator.IC"), kIC);
    EXPECT_EQ(d.pages[1].value(u"operator.CisloDomu"), QStringLiteral("5 / 7"));
    EXPECT_EQ(d.pages[1].value(u"IDF"), QStringLiteral("98765 432 1"));
    // Searches the joined texts of the page, so a heading is found even where it is only part of a
    // box's text.
    for (const char *heading : {"Identifikační číslo", "Podpis statutárního zástupce a razítko", "Počet vyplněných listů",
                                "B_1", "Směrnice 1 - 5 (číselník B)", "3 ... kombinace výše uvedených zdrojů"})
        EXPECT_TRUE(d.pages[1].texts().join(u'\n').contains(QString::fromUtf8(heading))) << heading;
    // Every box of the page lies on the sheet.
    for (const Box &b : d.pages[0].boxes)
        EXPECT_TRUE(QRectF(0, 0, kPageWidth, kPageHeight).contains(b.rect)) << b.text.toStdString();
    // The report formats the identifier itself: the table's display attributes stay as they were.
    EXPECT_EQ(db.table(2).editMask(db.table(2).fieldIndex(u"IDF")), QString());
}

TEST_F(ReportTest, EveryReportOfTheSampleLiesOnItsPages)
{
    useSample();
    const std::unique_ptr<Report> reports[] = {
        std::make_unique<TListA>(db),  std::make_unique<TListB1>(db), std::make_unique<TListB2>(db),
        std::make_unique<TListC1>(db), std::make_unique<TListC2>(db), std::make_unique<TListD>(db),
        std::make_unique<TListE>(db),  std::make_unique<TListF>(db),  std::make_unique<TListG>(db),
    };
    // Unset or empty, the test only checks the boxes. When it names a folder, each report is also
    // written there as a PDF for looking at.
    const QString keep = qEnvironmentVariable("VELT_REPORT_DIR");
    for (const auto &report : reports) {
        SCOPED_TRACE(report->title().toStdString());
        const Document d = report->build();
        // Stops here if a sheet has no pages, as the file name further down is taken from the
        // first page.
        ASSERT_FALSE(d.pages.isEmpty());
        for (const Page &p : d.pages)
            for (const Box &b : p.boxes)
                ASSERT_TRUE(QRectF(0, 0, kPageWidth, kPageHeight).contains(b.rect)) << b.text.toStdString();
        if (!keep.isEmpty()) {
            QString error;
            // The first two words of the sheet title, joined by an underscore: "LIST B1 - ..."
            // becomes LIST_B1. The document title would not do, since C1 and C2 have the same one.
            const QString name = d.pages[0].value(u"sheetTitle").section(QLatin1Char(' '), 0, 1).replace(u' ', u'_');
            EXPECT_TRUE(writePdf({&d}, QDir(keep).filePath(name + QStringLiteral(".pdf")), d.title, &error));
        }
    }
}

// Needs no database: the report is made from a check result put together by hand.
TEST(FindingsReport, TheFindingsOnRuledRowsPageByPageWithTheCountsAtTheEnd)
{
    summary::CheckResult result;
    for (int i = 0; i < 45; ++i) {
        summary::Finding f;
        // Each third finding, starting with the first, is a warning: 15 of the 45, which leaves 30
        // errors. The counters in the result are raised along with the list, as the closing line
        // has to agree with them.
        f.level = i % 3 ? summary::FindingLevel::Error : summary::FindingLevel::Warning;
        f.sheet = QStringLiteral("F");
        f.establishment = QStringLiteral("12345 678 1");
        f.record = QStringLiteral("Uk. 32 001, Čís. výd. %1").arg(i);
        f.caption = QStringLiteral("82. Množství, látka A");
        f.message = QStringLiteral("Znečišťující látka 0001 nemá množství (%1).").arg(i);
        (f.level == summary::FindingLevel::Error ? result.errors : result.warnings)++;
        result.findings.append(f);
    }
    // The time of the check is passed in, so it prints the same on each run: 9:05, the hour
    // without and the minutes with a leading zero.
    const Document d = FindingsReport(result, QStringLiteral("0012345679"), QDateTime(QDate(2006, 3, 1), QTime(9, 5)));
    EXPECT_EQ(d.title, QStringLiteral("Kontrola údajů"));
    ASSERT_EQ(d.pages.size(), 3);
    QStringList messages;
    for (int p = 0; p < d.pages.size(); ++p) {
        const Page &page = d.pages.at(p);
        EXPECT_EQ(page.value(u"page"), QStringLiteral("strana %1 z 3").arg(p + 1));
        EXPECT_EQ(page.value(u"IC"), QStringLiteral("IČ 0012345679"));
        EXPECT_EQ(page.value(u"checkedAt"), QStringLiteral("1.3.2006 9:05"));
        EXPECT_TRUE(page.hasText(QStringLiteral("Zpráva")));
        // Gathered over all pages, so that a finding lost or doubled at a page break changes the
        // total.
        for (const Box *b : page.fieldBoxes(u"message"))
            messages.append(b->text);
        for (const Box &b : page.boxes)
            EXPECT_TRUE(QRectF(0, 0, kPageWidth, kPageHeight).contains(b.rect)) << b.text.toStdString();
    }
    ASSERT_EQ(messages.size(), 45);
    EXPECT_EQ(messages.last(), QStringLiteral("Znečišťující látka 0001 nemá množství (44)."));
    // The closing line stands on the last page only; the first page has no such text.
    EXPECT_EQ(d.pages.last().value(u"counts"), QStringLiteral("Nalezeno: 30 chyb a 15 upozornění."));
    EXPECT_EQ(d.pages.first().value(u"counts"), QString());
    // Nothing found still prints its page.
    const Document empty = FindingsReport({}, QStringLiteral("0012345679"), QDateTime(QDate(2006, 3, 1), QTime(9, 5)));
    ASSERT_EQ(empty.pages.size(), 1);
    EXPECT_EQ(empty.pages.first().value(u"counts"), QStringLiteral("Kontrola nenašla žádnou chybu ani upozornění."));
}

// A PDF saved over an existing one on a full disk: the old file stays whole and the failure is
// said with its cause.
TEST_F(ReportTest, APdfThatDoesNotFitLeavesTheOldFileAndSaysWhy)
{
    // The folder has to exist first, because the small disk is mounted on it.
    const QString folder = dir.file(QStringLiteral("disk"));
    QDir().mkpath(folder);
    const SmallDisk disk(folder, 256 * 1024);
    // Mounting takes rights that not every environment grants, so the test is skipped there and
    // does not fail.
    if (!disk.mounted())
        GTEST_SKIP() << "this environment cannot mount a tmpfs";
    const QString path = folder + QStringLiteral("/list.pdf");
    // Written before the disk is filled; afterwards there would be no room even for this.
    TestDir::writeBytes(path, QByteArray("%PDF the sheet saved before"));
    disk.fillLeaving(0);
    // Table 2 is empty, but sheet A still gives one page then, so there is something to write.
    const Document d = TListA(db).build();
    QString error;
    EXPECT_FALSE(writePdf({&d}, path, d.title, &error));
    EXPECT_EQ(TestDir::readBytes(path), QByteArray("%PDF the sheet saved before"));
    // The message has to name the file as well as the cause, here that the disk has not enough
    // room.
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("na disku není dost místa"))) << error.toStdString();
}
