/*
 * Declares the two device sheets as columns of a SheetLayout; no record is read until the report
 * is built. Both reports stand on the same table and divide its records by TypZar. One function
 * makes both declarations, and its flag picks the differing texts, widths and rows. The order of
 * the calls is the order of the columns on paper, and value(), at() and legend() act on the column
 * declared last, so a call moved elsewhere changes another column.
 */
#include "TList.h"

#include "store/Database.h"

namespace print {

namespace {

// Sheets B1 and B2 share their columns but for the rows only one of them has.
void declareDevices(SheetLayout &l, bool combustion)
{
    const bool b1 = combustion;
    l.title = QStringLiteral("List B - zařízení");
    l.sheetTitle = b1 ? QStringLiteral("LIST B1 - SPALOVACÍ ZAŘÍZENÍ - §1 a 2 NV 352/2002")
                      : QStringLiteral("LIST B2 - TECHNOLOGICKÁ ZAŘÍZENÍ - NV 615/2006, 354/2002 a Vyhl. 355/2002");
    l.filterField = QStringLiteral("TypZar");
    // A record with a TypZar other than 1 or 2 appears on neither sheet.
    l.filterValue = b1 ? QStringLiteral("1") : QStringLiteral("2");
    // Rows 40, 43, 44 and 45 stack three values each; a fourth line of values would need this
    // raised.
    l.lines = 3;
    l.headingHeight = 40;
    l.printEmpty = false;
    // blankAllBut stays false, so just the listed fields print nothing for a zero. PSELCP is not
    // among them: its 0 is a code with the meaning NE and has to stay visible.
    l.blankFields = {QStringLiteral("CisZar29"), QStringLiteral("CisZar31"), QStringLiteral("CisZar32"),
                     QStringLiteral("Filtr1"),   QStringLiteral("Filtr2"),   QStringLiteral("Filtr3"),
                     QStringLiteral("Mer1"),     QStringLiteral("Mer2"),     QStringLiteral("Mer3"),
                     QStringLiteral("Mer4"),     QStringLiteral("Mer5"),     QStringLiteral("Mer6"),
                     QStringLiteral("Vyd1"),     QStringLiteral("Vyd2"),     QStringLiteral("Vyd3")};
    // Row 30 exists on B2 alone. The other three are printed on both sheets, but a zero in them is
    // blanked just on B2.
    if (!b1)
        l.blankFields << QStringLiteral("CisZar30") << QStringLiteral("KatKatal") << QStringLiteral("KatCOR")
                      << QStringLiteral("TechSpec");

    // Widths are shares of their sum, 205 on B1 and 216 on B2, so 8 here is about 3.9 % of the
    // page's width on one and 3.7 % on the other; widening one column narrows the rest.
    l.column(QStringLiteral("29"), b1 ? QStringLiteral("Číslo spal. zaříz. (kotle)") : QStringLiteral("Číslo tech. zaříz."), 8)
        .value(QStringLiteral("CisZar29"));
    if (!b1)
        l.column(QStringLiteral("30"), QStringLiteral("Číslo tech. úseku"), 8).value(QStringLiteral("CisZar30"));
    l.column(QStringLiteral("31"), QStringLiteral("Číslo prov. celku"), 8).value(QStringLiteral("CisZar31"));
    l.column(QStringLiteral("32"),
             b1 ? QStringLiteral("Pořadové číslo zdroje zneč.ovzd.") : QStringLiteral("Pořadové číslo zdroje znečišť. ovzduší"), 9)
        .value(QStringLiteral("CisZar32"));
    l.column(QStringLiteral("33"), QStringLiteral("Kategorizace dle katalogu zdrojů"), 12,
             b1 ? QStringLiteral("čís. E") : QStringLiteral("čís. L"))
        .value(QStringLiteral("KatKatal"));
    l.column(QStringLiteral("34"), QStringLiteral("Kategorizace dle CORINAIR"), 12,
             b1 ? QStringLiteral("čís. F") : QStringLiteral("čís. M"))
        .value(QStringLiteral("KatCOR"));
    l.column(QStringLiteral("35"),
             b1 ? QStringLiteral("Technická specifikace zařízení - druh topeniště")
                : QStringLiteral("Technická specifikace vybraných zařízení"),
             11, b1 ? QStringLiteral("čís. G") : QStringLiteral("čís. N"))
        .value(QStringLiteral("TechSpec"));
    l.column(QStringLiteral("36"), QStringLiteral("Typové označení a výrobce zařízení"), 21)
        .value(QStringLiteral("TypOzn"), 1, 3);
    // The sheets differ in this place: B1 has a code with its legend, printed as "1=ANO 0=NE", B2
    // a date in a column twice as wide.
    if (b1)
        l.column(QStringLiteral("37a"), QStringLiteral("PSE LCP"), 7)
            .legend({{{QStringLiteral("1"), QStringLiteral("ANO")}, {QStringLiteral("0"), QStringLiteral("NE")}}},
                    QStringLiteral("="), QStringLiteral(" "))
            .value(QStringLiteral("PSELCP"));
    else
        l.column(QStringLiteral("37b"),
                 QStringLiteral("Datum povolení provozou zdroje (pouze zdroje spadající pod směrnice EU)"), 14)
            .value(QStringLiteral("DatKolSP"));
    l.column(QStringLiteral("38"), QStringLiteral("Prov. od roku"), 7).value(QStringLiteral("ProvOdR"));
    // at() counts the parts from 0, and the captions pair with the widths by position; the empty
    // one leaves StavPrZar without a sub-heading.
    l.split(QStringLiteral("39"), QStringLiteral("Stav zařízení"), QStringLiteral("čís. H"), {5, 5, 5},
            {QString(), QStringLiteral("od"), QStringLiteral("do")})
        .at(0).value(QStringLiteral("StavPrZar"))
        .at(1).value(QStringLiteral("OdMes"))
        .at(2).value(QStringLiteral("DoMes"));
    l.split(QStringLiteral("40"),
            b1 ? QStringLiteral("Výrobní rytmus Denní/ Týdenní/ Roční") : QStringLiteral("Výrobní rytmus Roční/ Týdenní/ Denní"),
            QString(), {3, 5})
        .at(0).text(QStringLiteral("D"), 1).text(QStringLiteral("T"), 2).text(QStringLiteral("R"), 3)
        .at(1).value(QStringLiteral("VyrRytDen"), 1).value(QStringLiteral("VyrRytTyd"), 2).value(QStringLiteral("VyrRytRok"), 3);
    l.column(QStringLiteral("41"), QStringLiteral("Provozní hodiny za rok"), 8).value(QStringLiteral("ProvHod"));
    l.column(QStringLiteral("42"), QStringLiteral("Typ úniku"), 6, QStringLiteral("čís. J")).value(QStringLiteral("TypUniku"));
    l.column(QStringLiteral("43"), QStringLiteral("Připojená odlučovací zařízení číslo"), 9)
        .value(QStringLiteral("Filtr1"), 1).value(QStringLiteral("Filtr2"), 2).value(QStringLiteral("Filtr3"), 3);
    l.split(QStringLiteral("44"), QStringLiteral("Evidenční čísla jednorázových měření"), QString(), {6, 6})
        .at(0).value(QStringLiteral("Mer1"), 1).value(QStringLiteral("Mer2"), 2).value(QStringLiteral("Mer3"), 3)
        .at(1).value(QStringLiteral("Mer4"), 1).value(QStringLiteral("Mer5"), 2).value(QStringLiteral("Mer6"), 3);
    l.column(QStringLiteral("45"), QStringLiteral("Zaústění do  výduchu (komínu) číslo"), 9)
        .value(QStringLiteral("Vyd1"), 1).value(QStringLiteral("Vyd2"), 2).value(QStringLiteral("Vyd3"), 3);
    if (!b1)
        l.column(QStringLiteral("46"), QStringLiteral("Vazby zaří-zení"), 6, QStringLiteral("čís. O"))
            .value(QStringLiteral("ZarVSer"));
    l.column(QStringLiteral("47"), QStringLiteral("M.j. kapa-city"), 6, b1 ? QStringLiteral("čís. K") : QStringLiteral("čís. P"))
        .value(QStringLiteral("KodMJ1"), 1).value(QStringLiteral("KodMJ2"), 2);
    l.column(QStringLiteral("48"),
             b1 ? QStringLiteral("Kapacita\nVýkon kotle (1.řádek)\nPříkon kotle (2.řádek)")
                : QStringLiteral("Kapacita zařízení (kapacita výroby nebo chovu hosp. zvířat, tepelný výkon)"),
             b1 ? 11 : 16)
        .value(QStringLiteral("KapZar1"), 1).value(QStringLiteral("KapZar2"), 2);
    if (b1)
        l.column(QStringLiteral("49"), QStringLiteral("Účin. kotle %"), 7).value(QStringLiteral("Ucinnost"));
    l.column(QStringLiteral("50"),
             b1 ? QStringLiteral("Prům. využití kapac. %") : QStringLiteral("Průměrné využití kapacity zařízení v %"), b1 ? 8 : 11)
        .value(QStringLiteral("Vyuziti"));
    if (b1)
        l.column(QStringLiteral("51"), QStringLiteral("Výroba tepla v GJ/rok (měřená nebo stanovená)"), 11)
            .value(QStringLiteral("VyrTep"));
}

} // namespace

TListB1::TListB1(const store::Database &db)
    : SheetReport(db.table(3), db.table(1))
{
    // The layout belongs to the base class and is ready by now. The declaration adds columns to
    // it, so it is made once for each report.
    declareDevices(layout, true);
}

TListB2::TListB2(const store::Database &db)
    : SheetReport(db.table(3), db.table(1))
{
    declareDevices(layout, false);
}

} // namespace print
