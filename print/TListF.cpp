/*
 * Lays out the emissions sheet. The left part describes the source and its chimney, the right part
 * lists up to fifteen pollutants in five blocks of columns, three lines deep. The constructor
 * declares each column and at once binds its fields, as a value goes to the column declared last.
 * The numbering of the pollutant fields runs across the blocks first and then down the lines.
 */
#include "TList.h"

#include "store/Database.h"

namespace print {

namespace {

// Shared by the unit column of all five pollutant blocks, so one change here alters every block.
// It is built during static initialisation, so a TListF must not be constructed by a static object
// of another source file.
const Legend kAmountUnits = {{
    {QStringLiteral("1"), QStringLiteral("kg / rok")},
    {QStringLiteral("2"), QStringLiteral("t / rok")},
    {QStringLiteral("3"), QStringLiteral("tis.t / rok")},
    {QStringLiteral("4"), QStringLiteral("g / rok")},
    {QStringLiteral("5"), QStringLiteral("mg / rok")},
}};

} // namespace

TListF::TListF(const store::Database &db)
    : SheetReport(db.table(7), db.table(1))
{
    SheetLayout &l = layout;
    l.title = QStringLiteral("List F - emise");
    l.sheetTitle = QStringLiteral("LIST F - EMISE");
    l.lines = 3;
    l.headingHeight = 40;
    l.blankAllBut = true;
    // Exceptions to blankAllBut: the chimney height and the fifteen amounts are not blanked. The
    // 15 comes from five blocks times three lines and must change together with them.
    l.blankFields = {QStringLiteral("Vyska")};
    for (int n = 1; n <= 15; ++n)
        l.blankFields << QStringLiteral("Mnozstvi%1").arg(n);

    l.column(QStringLiteral("32"), QStringLiteral("Poř. číslo zdroje zneč. ovzd."), 8).value(QStringLiteral("CisZar32"));
    l.column(QStringLiteral("45"), QStringLiteral("Číslo výd. (kom.)"), 7).value(QStringLiteral("CisVyd"));
    l.beginGroup(QStringLiteral("Parametry výduchu (komínu)"));
    l.column(QStringLiteral("75"), QStringLiteral("Výška nad úrovní terénu"), 8).value(QStringLiteral("Vyska"));
    // Nested in the group of chimney parameters: the first endGroup below closes only this one,
    // and columns 78 to 80 still belong to the outer group.
    l.beginGroup(QStringLiteral("Plocha průřezu ústí komínu"));
    l.column(QStringLiteral("76"), QString(), 6)
        .legend({{{QStringLiteral("1"), QStringLiteral("dm2")}, {QStringLiteral("2"), QStringLiteral("m2")}}})
        .value(QStringLiteral("MJSv"));
    l.column(QStringLiteral("77"), QString(), 8).value(QStringLiteral("Svetlost"));
    l.endGroup();
    l.column(QStringLiteral("78"), QStringLiteral("Mat."), 5, QStringLiteral("čís. X")).value(QStringLiteral("Material"));
    l.column(QStringLiteral("79"), QStringLiteral("Tepl. v místě měř. °C"), 7).value(QStringLiteral("Teplota"));
    l.column(QStringLiteral("80"), QStringLiteral("Rychlost vzdušiny  v ústí  komínu (m/s)"), 9)
        .value(QStringLiteral("Rychlost"));
    l.endGroup();

    // Five pollutant blocks side by side; line n holds the bySlot 5(n-1)+1 ... 5n.
    l.beginGroup(QStringLiteral("EMISE ZNEČIŠŤUJÍCÍCH LÁTEK (ZL)"));
    for (int block = 1; block <= 5; ++block) {
        const auto bySlot = [&](const QString &field) {
            for (int line = 1; line <= 3; ++line)
                l.value(field + QString::number(block + 5 * (line - 1)), line);
        };
        l.column(QStringLiteral("71"), QStringLiteral("Kód ZL"), 7, QStringLiteral("čís. W"));
        bySlot(QStringLiteral("KodZL"));
        l.beginGroup(QStringLiteral("Množství"));
        // The legend explains the unit code printed here, which applies to the amount in the next
        // column.
        l.column(QStringLiteral("81"), QString(), 8).legend(kAmountUnits);
        bySlot(QStringLiteral("MJ"));
        l.column(QStringLiteral("82"), QString(), 10);
        bySlot(QStringLiteral("Mnozstvi"));
        l.endGroup();
        l.column(QStringLiteral("83"), QStringLiteral("Způs. stan."), 5, QStringLiteral("čís. Y"));
        bySlot(QStringLiteral("ZpStanov"));
    }
    l.endGroup();
}

} // namespace print
