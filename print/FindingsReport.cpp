/*
 * Lays the findings of a data check out as a paged table. The number of rows that fit is worked
 * out first and gives the page count; every page then repeats the head and column headings above
 * its share of the findings, and the last one closes with the totals. Nothing is drawn here: the
 * result is boxes in millimetres, tagged with field names by which Page can look their texts up.
 */
#include "FindingsReport.h"

#include "store/Czech.h"
#include "summary/DataCheck.h"

namespace print {

namespace {

constexpr double kLeft = 10, kTop = 10;
constexpr double kWidth = kPageWidth - 2 * kLeft;
constexpr double kLine = 5;       // mm of the head's lines
constexpr double kHeading = 6;    // mm of the column headings
constexpr double kRow = 8;        // mm of a finding: two lines of its message
constexpr double kBottom = kPageHeight - 10;

struct Column
{
    const char *heading;
    double width;
    int align;
};

// The message column takes what the fixed ones leave: 277 - 150 = 127 mm. The order here must
// match the cells and fields arrays in FindingsReport().
const Column kColumns[] = {
    {"Úroveň", 18, Qt::AlignLeft | Qt::AlignVCenter},
    {"List", 9, Qt::AlignCenter},
    {"Provozovna", 21, Qt::AlignCenter},
    {"Záznam", 40, Qt::AlignLeft | Qt::AlignVCenter},
    {"Pole", 62, Qt::AlignLeft | Qt::AlignVCenter},
    {"Zpráva", kWidth - 18 - 9 - 21 - 40 - 62, Qt::AlignLeft | Qt::AlignVCenter},
};

Box text(double x, double y, double w, double h, const QString &t, FontRole font, int align, bool frame,
         const QString &field = {})
{
    // The values are given by position, so their order must follow the members of Box.
    return Box{QRectF(x, y, w, h), t, font, align, frame, field};
}

} // namespace

Document FindingsReport(const summary::CheckResult &result, const QString &ic, const QDateTime &checkedAt)
{
    Document d;
    d.title = QStringLiteral("Kontrola údajů");
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const double top = kTop + 2 * kLine + 2;
    // One line is kept free for the totals. With top at 22 mm, 200 - 22 - 6 - 5 = 167 mm remain,
    // which hold 20 rows of 8 mm.
    const int perPage = int((kBottom - top - kHeading - kLine) / kRow);
    const int count = int(result.findings.size());
    // Rounds up, so 41 findings take 3 pages. Without findings there is still one page, which
    // carries the headings and the sentence that nothing was found.
    const int pages = std::max(1, (count + perPage - 1) / perPage);
    for (int p = 0; p < pages; ++p) {
        Page page;
        page.boxes.append(text(kLeft, kTop, 80, kLine, QStringLiteral("Kontrola údajů"), FontRole::Bold, left, false));
        page.boxes.append(text(kLeft + 80, kTop, 60, kLine, QStringLiteral("IČ ") + ic, FontRole::Normal, left, false,
                               QStringLiteral("IC")));
        page.boxes.append(text(kLeft + 140, kTop, 60, kLine,
                               store::czech::dateText(checkedAt.date()) + u' '
                                   + checkedAt.time().toString(QStringLiteral("H:mm")),
                               FontRole::Normal, left, false, QStringLiteral("checkedAt")));
        page.boxes.append(text(kLeft + kWidth - 40, kTop, 40, kLine,
                               QStringLiteral("strana %1 z %2").arg(p + 1).arg(pages), FontRole::Normal,
                               Qt::AlignRight | Qt::AlignVCenter, false, QStringLiteral("page")));
        page.boxes.append(text(kLeft, kTop + kLine, kWidth, kLine,
                               QStringLiteral("Co by úřad mohl namítnout: chyby (údaje si odporují nebo chybí) a "
                                              "upozornění (neobvyklé, ale možné)."),
                               FontRole::Italic, left, false));
        double x = kLeft;
        for (const Column &c : kColumns) {
            // Alignment 0 centres the heading, whatever the alignment of the cells below it.
            page.boxes.append(text(x, top, c.width, kHeading, QString::fromUtf8(c.heading), FontRole::Bold, 0, true));
            x += c.width;
        }
        double y = top + kHeading;
        const int first = p * perPage;
        // The last page may be short: with 41 findings, the third page runs from 40 up to 41 and
        // holds one row.
        for (int i = first; i < std::min(count, first + perPage); ++i) {
            const summary::Finding &f = result.findings.at(i);
            // Both arrays run parallel to kColumns, and the loop below counts to 6; a new column
            // needs a change in all of these places.
            const QString cells[] = {summary::levelText(f.level), f.sheet, f.establishment, f.record, f.caption, f.message};
            const char *fields[] = {"level", "sheet", "establishment", "record", "caption", "message"};
            x = kLeft;
            for (int c = 0; c < 6; ++c) {
                // Only the level cell of an error is bold; the rest of its row looks like that of
                // a warning.
                const FontRole font = c == 0 && f.level == summary::FindingLevel::Error ? FontRole::Bold : FontRole::Normal;
                page.boxes.append(text(x, y, kColumns[c].width, kRow, cells[c], font, kColumns[c].align, true,
                                       QString::fromLatin1(fields[c])));
                x += kColumns[c].width;
            }
            y += kRow;
        }
        // After the rows, y is the lower edge of the last one, so the totals follow the table
        // directly. On a full page that is 188 mm, and the line ends at 194, above the bottom
        // margin at 200.
        if (p == pages - 1) {
            const QString counts = count == 0 ? QStringLiteral("Kontrola nenašla žádnou chybu ani upozornění.")
                                              : QStringLiteral("Nalezeno: %1.").arg(summary::countsText(result));
            page.boxes.append(text(kLeft, y + 1, kWidth, kLine, counts, FontRole::Bold, left, false, QStringLiteral("counts")));
        }
        d.pages.append(page);
    }
    return d;
}

} // namespace print
