/*
 * Lays out the sheet of separators, one printed line to a record. The constructor declares the
 * columns from left to right in three groups: the parameters of the separator, its efficiency for
 * three pollutants, and the volume flow through it. The fields are bound as each column is
 * declared.
 */
#include "TList.h"

#include "store/Database.h"

namespace print {

TListE::TListE(const store::Database &db)
    : SheetReport(db.table(6), db.table(1))
{
    SheetLayout &l = layout;
    l.title = QStringLiteral("List E - odlučovače");
    l.sheetTitle = QStringLiteral("LIST E - ODLUČOVAČE");
    // No value below names a line; a field meant for a second line would need this raised.
    l.lines = 1;
    l.lineHeight = 5.5;
    l.blockGap = 0;
    l.headingHeight = 36;
    l.blankAllBut = true;
    // The exception to blankAllBut: the maker and type text is not blanked as the other fields
    // are.
    l.blankFields = {QStringLiteral("VyrTypVel")};

    l.column(QStringLiteral("43"), QStringLiteral("Číslo odlučovače"), 8).value(QStringLiteral("CisOdl"));
    l.beginGroup(QStringLiteral("Parametry odlučovače"), FontRole::Bold);
    l.column(QStringLiteral("67"), QStringLiteral("Druh odlučovače"), 9, QStringLiteral("čís. V")).value(QStringLiteral("TypOdl"));
    l.column(QStringLiteral("68"), QStringLiteral("Odluč. stupeň"), 7).value(QStringLiteral("Stupen"));
    l.column(QStringLiteral("69"), QStringLiteral("Výrobce, typ a velikostní označení odlučovače"), 28)
        .value(QStringLiteral("VyrTypVel"));
    l.column(QStringLiteral("70"), QStringLiteral("Rok uved. do prov."), 8).value(QStringLiteral("RokDoProv"));
    l.endGroup();
    l.beginGroup(QStringLiteral("Odlučivost"), FontRole::Bold);
    // The field names follow no common pattern (UcPrHLat beside UcProv1Lat), so they are listed
    // rather than built from a number. The order of the rows is the order of the column pairs on
    // the sheet.
    const struct
    {
        const char *heading, *code, *efficiency;
    } pollutants[] = {
        {"Kód hlavní odluč. ZL", "KodHlLat", "UcPrHLat"},
        {"Kód vedlejší odluč. ZL", "Kod1Lat", "UcProv1Lat"},
        {"Kód vedlejší odluč. ZL", "Kod2Lat", "UcProv2Lat"},
    };
    // Each pass adds a code column 71 and an efficiency column 72, six columns in all; the third
    // pass binds Kod2Lat and UcProv2Lat. The headings hold accented letters and need fromUtf8,
    // while the field names are plain ASCII.
    for (const auto &p : pollutants) {
        l.column(QStringLiteral("71"), QString::fromUtf8(p.heading), 9, QStringLiteral("čís. W"))
            .value(QString::fromLatin1(p.code));
        l.column(QStringLiteral("72"), QStringLiteral("Provozní odluč. %"), 8).value(QString::fromLatin1(p.efficiency));
    }
    l.endGroup();
    l.beginGroup(QStringLiteral("Objemový průtok odlučovačem"));
    // The column prints the unit as a code, and the legend in its heading explains the codes 1 to
    // 5. The unit applies to the amount in column 74.
    l.column(QStringLiteral("73"), QString(), 11)
        .legend({{{QStringLiteral("1"), QStringLiteral("m3 / s")},
                  {QStringLiteral("2"), QStringLiteral("tis.m3 / s")},
                  {QStringLiteral("3"), QStringLiteral("tis.m3 / hod")},
                  {QStringLiteral("4"), QStringLiteral("mil.m3 / hod")},
                  {QStringLiteral("5"), QStringLiteral("l / hod")}}})
        .value(QStringLiteral("MJObjPrut"));
    l.column(QStringLiteral("74"), QString(), 10).value(QStringLiteral("ObjPrut"));
    l.endGroup();
}

} // namespace print
