/*
 * Lays out the two fuel sheets: one with a line for each month in two sets of columns, the other
 * with a single annual line. Both constructors hand the same two tables to the base class and then
 * only fill the inherited layout. A value or text goes to the column declared last, so the order
 * of the statements is the order of the columns. The shared helpers declare the columns, and a
 * function passed in decides which field lands on which line.
 */
#include "TList.h"

#include "store/Database.h"

#include <functional>

namespace print {

namespace {

// Pads with a zero to two digits, so 7 gives "07" and 12 stays "12". The result is both printed as
// the month and appended to field names, so changing the width would also change which fields are
// read.
QString twoDigits(int month)
{
    return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

// The columns 32, 29 and 52 that both fuel sheets begin with; the devices stand three a line.
void declareSource(SheetLayout &l, const QString &devicesHeading)
{
    l.column(QStringLiteral("32"), QStringLiteral("Pořad. číslo zdroje zneč. ovzduší"), 8).value(QStringLiteral("CisZar32"));
    l.split(QStringLiteral("29"), devicesHeading, QString(), {6, 6, 6});
    for (int i = 0; i < 12; ++i)
        l.at(i % 3).value(QStringLiteral("CisZarX%1").arg(i + 1), i / 3 + 1);
    l.column(QStringLiteral("52"), QStringLiteral("Druh pal."), 7, QStringLiteral("Čís.Q")).value(QStringLiteral("DruhPal"));
}

// One set of the fuel columns 54 to 60 (with the month column 53 on sheet C1). values(column)
// fills the column's values; a null function leaves the set empty.
void declareFuelSet(SheetLayout &l, bool monthColumn, const std::function<void(const QString &)> &values)
{
    // Has to be called straight after the column it fills. The test matters because calling an
    // empty std::function throws.
    const auto fill = [&](const QString &field) {
        if (values)
            values(field);
    };
    if (monthColumn) {
        l.column(QStringLiteral("53"), QStringLiteral("M\ně\ns\ní\nc"), 4);
        fill(QStringLiteral("month"));
    }
    l.beginGroup(QStringLiteral("Spotřeba paliva"));
    l.column(QStringLiteral("54"), QString(), 9)
        .legend({{{QStringLiteral("1"), QStringLiteral("tis. kg (t)")},
                  {QStringLiteral("2"), QStringLiteral("mil. kg (tis. t)")},
                  {QStringLiteral("3"), QStringLiteral("tis. m3")},
                  {QStringLiteral("4"), QStringLiteral("mil. m3")}}});
    // The names given to fill are stems: sheet C1 adds a month to most of them, sheet C2 uses them
    // unchanged.
    fill(QStringLiteral("MJ"));
    l.column(QStringLiteral("55"), QString(), 10);
    fill(QStringLiteral("Spotreba"));
    l.endGroup();
    l.beginGroup(QStringLiteral("Jakostní parametry paliva"));
    l.column(QStringLiteral("56"), QStringLiteral("Výhřevnost\nkJ/kg (m3)"), 8);
    fill(QStringLiteral("Vyhrev"));
    l.column(QStringLiteral("57"), QStringLiteral("Voda\n%"), 6);
    fill(QStringLiteral("Voda"));
    l.column(QStringLiteral("58"), QStringLiteral("Popel A\u1D48\n%"), 6);
    fill(QStringLiteral("PopelS"));
    l.column(QStringLiteral("59"), QStringLiteral("Síra S\u1D48\n%"), 6);
    fill(QStringLiteral("SiraS"));
    l.endGroup();
    l.column(QStringLiteral("60"), QStringLiteral("Provozní hodiny"), 7);
    fill(QStringLiteral("ProvHod"));
}

// Sets what both sheets have in common. They read the same table, and the TypZar value "1" or "2"
// tells their records apart; title on the sheet and line count are left to the constructors.
void declareFuels(SheetLayout &l, bool combustion)
{
    l.title = QStringLiteral("List C - paliva");
    l.filterField = QStringLiteral("TypZar");
    l.filterValue = combustion ? QStringLiteral("1") : QStringLiteral("2");
    l.blankAllBut = true; // every data field of the record
    l.headingHeight = 46;
}

} // namespace

TListC1::TListC1(const store::Database &db)
    : SheetReport(db.table(4), db.table(1))
{
    declareFuels(layout, true);
    layout.sheetTitle = QStringLiteral("LIST C1 - PALIVA (spalovací zdroje)");
    // Six lines for the months of each set and a seventh for the annual values.
    layout.lines = 7;
    layout.lineHeight = 4.2;
    declareSource(layout, QStringLiteral("Čísla spalovacích zařízení (kotlů)"));
    layout.beginGroup(QStringLiteral("MĚSÍČNÍ NEBO ROČNÍ VYKAZOVÁNÍ SPOTŘEBY PALIV SPALOVACÍCH ZDROJŮ (§ 1 a 2 Nařízení "
                                     "vlády č. 352/2002 Sb.)"));
    // Months 01 to 06 on the left, 07 to 12 on the right, line by line; the annual values on
    // line 7 of the right set.
    for (int set = 0; set < 2; ++set) {
        declareFuelSet(layout, true, [&](const QString &column) {
            for (int line = 1; line <= 6; ++line) {
                const QString mm = twoDigits(set * 6 + line);
                if (column == QLatin1String("month"))
                    layout.text(mm, line);
                else if (column == QLatin1String("MJ"))
                    layout.value(column, line);
                else
                    layout.value(column + mm, line);
            }
            if (set == 0 && column == QLatin1String("month"))
                layout.text(QStringLiteral("CELKOVÉ ROČNÍ ÚDAJE :"), 7, 9, Qt::AlignRight | Qt::AlignVCenter);
            // The annual fields are the bare stems, such as Spotreba without a month. The month
            // column is left out because "month" is only a marker here, not a field.
            if (set == 1 && column != QLatin1String("month"))
                layout.value(column, 7);
        });
    }
    layout.endGroup();
}

TListC2::TListC2(const store::Database &db)
    : SheetReport(db.table(4), db.table(1))
{
    declareFuels(layout, false);
    layout.sheetTitle = QStringLiteral("LIST C2 - PALIVA (spalovny, ostatní zdroje)");
    // Twelve device numbers at three a line take exactly four lines.
    layout.lines = 4;
    declareSource(layout, QStringLiteral("Čísla technologických zařízení"));
    // The fuel values on line 1; the form's second set of the fuel columns stays empty.
    layout.beginGroup(QStringLiteral("ROČNÍ VYKAZOVÁNÍ SPOTŘEBY PALIV PRO TECHNOLOGIE - ZDROJE podle nařízení vlády č. "
                                     "615/2006 Sb. a 354/2002 Sb. a vyhl 355/2002 Sb."));
    declareFuelSet(layout, false, [&](const QString &column) { layout.value(column, 1); });
    // Repeats the fuel kind column for the second set, this time without a value, to match the
    // empty set that follows.
    layout.column(QStringLiteral("52"), QStringLiteral("Druh pal."), 7, QStringLiteral("Čís.Q"));
    declareFuelSet(layout, false, {});
    layout.endGroup();
}

} // namespace print
