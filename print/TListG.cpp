/*
 * Lays out the sheet of single measurements. After four columns identifying the measurement come
 * two equal blocks for three pollutants each, with a unit and a value for four quantities. The
 * constructor declares the columns from left to right and binds each one's fields before the next
 * is declared.
 */
#include "TList.h"

#include "store/Database.h"

namespace print {

TListG::TListG(const store::Database &db)
    : SheetReport(db.table(8), db.table(1))
{
    SheetLayout &l = layout;
    l.title = QStringLiteral("List G - měření");
    l.sheetTitle = QStringLiteral("LIST G - JEDNORÁZOVÁ MĚŘENÍ (pouze pro specifické zdroje)");
    l.lines = 3;
    l.headingHeight = 36;
    // The codes and units are emptied when zero; the measured values print as stored.
    l.blankFields = {QStringLiteral("CisZar32"), QStringLiteral("EvCMer"), QStringLiteral("DruhMer"),
                     QStringLiteral("MistMer")};
    // Adds thirty names, five stems for each of the six pollutants, from KodZL1 to MerEmJed6.
    // Unlike the sheets that set blankAllBut, the list here names the fields to blank, so the
    // value fields such as EmLimHod1 are left out on purpose.
    for (int n = 1; n <= 6; ++n)
        for (const char *field : {"KodZL", "EmLimJed", "KoncJed", "HmTokJed", "MerEmJed"})
            l.blankFields << QString::fromLatin1(field) + QString::number(n);

    l.column(QStringLiteral("32"), QStringLiteral("Pořadové číslo zdroje znečišťování ovzduší"), 10)
        .value(QStringLiteral("CisZar32"));
    l.column(QStringLiteral("44"), QStringLiteral("Evidenční číslo jednoráz. měření\n(v daném roce)"), 10)
        .value(QStringLiteral("EvCMer"));
    l.column(QStringLiteral("84"), QStringLiteral("Druh měř."), 7, QStringLiteral("čís. Z")).value(QStringLiteral("DruhMer"));
    l.column(QStringLiteral("85"), QStringLiteral("Měřící místo"), 8, QStringLiteral("čís.AA")).value(QStringLiteral("MistMer"));

    // Two pollutant blocks; the left one holds the bySlot 1 to 3 line by line, the right one 4 to 6.
    const struct
    {
        // Here row is the number of the unit column; the value column takes the next one, so the
        // rows step by two.
        const char *row, *heading, *unitCode, *unit, *value;
    } quantities[] = {
        {"86", "Emisní limit", "čís. AB", "EmLimJed", "EmLimHod"},
        {"88", "Naměř. koncentrace", "čís. AC", "KoncJed", "KoncHod"},
        {"90", "Hmotnostní tok", "čís. AD", "HmTokJed", "HmTokHod"},
        {"92", "Měrná výrob.emise", "čís. AE", "MerEmJed", "MerEmHod"},
    };
    for (int block = 0; block < 2; ++block) {
        const auto bySlot = [&](const char *field) {
            for (int line = 1; line <= 3; ++line)
                l.value(QString::fromLatin1(field) + QString::number(3 * block + line), line);
        };
        l.column(QStringLiteral("71"), QStringLiteral("Kód ZL"), 7, QStringLiteral("čís.W"));
        bySlot("KodZL");
        // Four quantities with two columns each, plus the pollutant code, make nine columns in a
        // block.
        for (const auto &q : quantities) {
            l.beginGroup(QString::fromUtf8(q.heading));
            l.column(QString::fromLatin1(q.row), QStringLiteral("m.j."), 6, QString::fromUtf8(q.unitCode));
            bySlot(q.unit);
            // Derives the number of the value column: "86" gives 87 and "92" gives 93. The row
            // text must be a plain number, since toInt returns 0 for anything else and the heading
            // would read 1.
            l.column(QString::number(QByteArray(q.row).toInt() + 1), QStringLiteral("Hodnota"), 9);
            bySlot(q.value);
            l.endGroup();
        }
    }
}

} // namespace print
