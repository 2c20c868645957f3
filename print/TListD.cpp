/*
 * Lays out the sheet of raw materials and products. The constructor chooses the tables and then
 * declares the columns from left to right, each followed by the fields it prints. One record fills
 * a block of three lines: up to twelve device numbers, three materials with a line each, and a
 * single product.
 */
#include "TList.h"

#include "store/Database.h"

namespace print {

TListD::TListD(const store::Database &db)
    : SheetReport(db.table(5), db.table(1))
{
    SheetLayout &l = layout;
    l.title = QStringLiteral("List D - suroviny, výrobky");
    l.sheetTitle = QStringLiteral("LIST D - SUROVINY / VÝROBKY");
    l.lines = 3;
    l.headingHeight = 36;
    l.blankAllBut = true;
    // With blankAllBut set, this list names the exceptions, so the three material names and the
    // product name are left out of the blanking that applies to the other fields. A new text field
    // belongs here too.
    l.blankFields = {QStringLiteral("NazevSur1"), QStringLiteral("NazevSur2"), QStringLiteral("NazevSur3"),
                     QStringLiteral("NazevVyr")};

    l.column(QStringLiteral("32"), QStringLiteral("Pořadové číslo zdroje zneč. ovzduší"), 9).value(QStringLiteral("CisZar32"));
    l.split(QStringLiteral("29"), QStringLiteral("Čísla technologických zařízení"), QString(), {6, 6, 6, 6});
    for (int i = 0; i < 12; ++i)
        l.at(i % 4).value(QStringLiteral("CisZarX%1").arg(i + 1), i / 4 + 1);

    l.beginGroup(QStringLiteral("SPOTŘEBA SUROVIN NEBO ODPADŮ (včetně spoluspalování)"));
    // The name and its code share one column number but are separate parts, reached with at(0) and
    // at(1). Material n keeps to line n here and in the two columns that follow, which keeps its
    // unit and amount beside its name.
    l.split(QStringLiteral("61"), QStringLiteral("Název suroviny nebo odpadu"), QString(), {22, 7},
            {QStringLiteral("název surov."), QStringLiteral("čís. R")})
        .captionFont(1, FontRole::Italic);
    for (int n = 1; n <= 3; ++n)
        l.at(0).value(QStringLiteral("NazevSur%1").arg(n), n).at(1).value(QStringLiteral("KodSur%1").arg(n), n);
    l.column(QStringLiteral("62"), QStringLiteral("M.j. spotřeby"), 8, QStringLiteral("čís. S"));
    for (int n = 1; n <= 3; ++n)
        l.value(QStringLiteral("MJSur%1").arg(n), n);
    l.column(QStringLiteral("63"), QStringLiteral("Množství za rok"), 12);
    for (int n = 1; n <= 3; ++n)
        l.value(QStringLiteral("SpotrSur%1").arg(n), n);
    l.endGroup();

    l.beginGroup(QStringLiteral("MNOŽSTVÍ VÝROBKŮ NEBO KUSŮ HOSP. ZVÍŘAT"));
    // The record has one product, so its fields carry no number and no line is given.
    l.split(QStringLiteral("64"), QStringLiteral("Název výrobku nebo druhu hosp. zvířat"), QString(), {24, 7},
            {QStringLiteral("název výrobku"), QStringLiteral("čís. T")})
        .captionFont(1, FontRole::Italic)
        .at(0).value(QStringLiteral("NazevVyr"))
        .at(1).value(QStringLiteral("KodVyr"));
    l.column(QStringLiteral("65"), QStringLiteral("M.j. výroby"), 8, QStringLiteral("čís. U")).value(QStringLiteral("MJVyr"));
    l.column(QStringLiteral("66"), QStringLiteral("Množství za rok"), 12).value(QStringLiteral("MnozVyr"));
    l.endGroup();
}

} // namespace print
