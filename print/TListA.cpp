/*
 * Lays out the establishment form, one page for each record, from the establishment table and the
 * operator slots that the caller fills beforehand. build() puts a header and footer on each page,
 * then runs two RowWriters, one per half, that place rows downwards in nominal millimetres. A last
 * pass stretches those rows to the footer, so heights given in the code are proportions and not
 * final sizes. Records are read by index, which leaves the table's current record alone. The
 * printed legends are the same objects that legends() returns.
 */
#include "TList.h"

#include "store/Database.h"

#include <algorithm>

namespace print {

namespace {

const QString kSheetTitle = QStringLiteral("LIST A - PROVOZOVNA");

constexpr double kNumberWidth = 7.0;
constexpr double kBodyTop = 16.0; // mm: below the page header
constexpr double kBodyBottom = 196.0; // above the page footer
constexpr int kLeftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kLeftTop = Qt::AlignLeft | Qt::AlignTop;

// The legends of rows 17 to 19, printed as "code ... meaning" one under another.
const QString kLegendSeparator = QStringLiteral(" ... ");
const Legend kSkladbaPar4 = {{
    {QStringLiteral("1"), QStringLiteral("pouze spalovací zdroj (-e)")},
    {QStringLiteral("2"), QStringLiteral("pouze jiný (-é) než spalov. zdroj (-e)")},
    {QStringLiteral("3"), QStringLiteral("kombinace výše uvedených zdrojů")},
}};
const Legend kSmernice = {{
    {QStringLiteral("0"), QStringLiteral("na provozovně zdroj náležející pod směrnice uvedené v návodu neexistuje")},
    {QStringLiteral("1"), QStringLiteral("na provozovně tento zdroj existuje a byl v daném roce provozován")},
    {QStringLiteral("2"), QStringLiteral("na provozovně tento zdroj existuje, ale v daném roce nebyl provozován")},
}};
const Legend kStav = {{
    {QStringLiteral("1"), QStringLiteral("byl (-y) provozován (-y)")},
    {QStringLiteral("2"), QStringLiteral("byl (-y všechny) mimo provoz")},
    {QStringLiteral("3"), QStringLiteral("nová provozovna")},
    {QStringLiteral("4"), QStringLiteral("provozovna byla zrušena")},
}};

// Lays the form's rows down one half of the page, top to bottom: a row number, its heading and
// its value, every heading and value bold.
class RowWriter
{
public:
    // Keeps a reference to the page, so the page must not move while the writer is in use. In the
    // left half (x 10, width 134, heading 62) the number runs from 10 to 17, the heading to 79 and
    // the value to 144.
    RowWriter(Page &page, double x, double width, double headingWidth, double y)
        : m_page(page), m_x(x), m_width(width), m_headingWidth(headingWidth), m_y(y)
    {
    }

    double valueX() const { return m_x + kNumberWidth + m_headingWidth; }
    double valueWidth() const { return m_width - kNumberWidth - m_headingWidth; }
    double y() const { return m_y; }

    void add(const Box &box) { m_page.boxes.append(box); }

    // The number and heading of a row of this height; the value boxes are the caller's.
    void head(const QString &number, const QString &heading, double height)
    {
        // y stays at the row's top here: the caller places its value boxes at y() and then calls
        // skip() with the same height, or the next row lands on top of this one.
        add(Box{QRectF(m_x, m_y, kNumberWidth, height), number, FontRole::Small, 0, true, {}});
        add(Box{QRectF(m_x + kNumberWidth, m_y, m_headingWidth, height), heading, FontRole::Bold, kLeftMiddle, true, {}});
    }
    // A row with one value box beside its heading.
    void row(const QString &number, const QString &heading, const QString &value, const QString &field,
             double height = 7.0)
    {
        head(number, heading, height);
        add(Box{QRectF(valueX(), m_y, valueWidth(), height), value, FontRole::Bold, kLeftMiddle, true, field});
        m_y += height;
    }
    void section(const QString &text)
    {
        add(Box{QRectF(m_x, m_y, m_width, 6.0), text, FontRole::Bold, kLeftMiddle, true, {}});
        m_y += 6.0;
    }
    // A row whose heading has a legend under it, with the value (if it has a field) in a narrow
    // box at the right.
    void legendRow(const QString &number, const QString &heading, const QString &legend, const QString &value,
                   const QString &field, double height)
    {
        // The height must be more than 7, as the heading takes the first 7 mm and the legend the
        // rest: 12 mm of the 19 in row 17.
        add(Box{QRectF(m_x, m_y, kNumberWidth, height), number, FontRole::Small, 0, true, {}});
        add(Box{QRectF(m_x + kNumberWidth, m_y, m_headingWidth, 7.0), heading, FontRole::Bold, kLeftMiddle, false, {}});
        add(Box{QRectF(m_x + kNumberWidth, m_y + 7.0, m_headingWidth, height - 7.0), legend, FontRole::Normal, kLeftTop,
                false, {}});
        // An empty box over heading and legend joins the two into one cell of the full height.
        add(Box{QRectF(m_x + kNumberWidth, m_y, m_headingWidth, height), QString(), FontRole::Normal, 0, true, {}});
        // Row 18 passes no field and draws its own cells in the value area.
        if (!field.isEmpty())
            add(Box{QRectF(valueX(), m_y, 12.0, 7.0), value, FontRole::Bold, 0, true, field});
        m_y += height;
    }
    void skip(double height) { m_y += height; }

private:
    Page &m_page;
    double m_x, m_width, m_headingWidth, m_y;
};

} // namespace

TListA::TListA(const store::Database &db)
    : m_table(db.table(2))
    , m_operator(db.table(1))
{
}

QList<FieldLegend> TListA::legends() const
{
    // These field names are the ones build() reads and puts on the value boxes, so a renamed field
    // has to change in both places.
    return {
        {{QStringLiteral("SklPar4")}, kSkladbaPar4},
        {{QStringLiteral("Skladba1"), QStringLiteral("Skladba2"), QStringLiteral("Skladba3"), QStringLiteral("Skladba4"),
          QStringLiteral("Skladba5")},
         kSmernice},
        {{QStringLiteral("Stav")}, kStav},
    };
}

QString TListA::title() const
{
    return QStringLiteral("List A - provozovna");
}

Document TListA::build() const
{
    Document document;
    document.title = title();
    // Taken once ahead of the pages, so they all show the same time of printing.
    const PrintContext context = currentContext(m_operator);
    const auto page = [&](int row) {
        // Appending a page can move the earlier ones, so this reference is used only within the
        // one call.
        Page &p = document.pages.emplace_back();
        addTitleLine(p, context, kSheetTitle);
        p.boxes.append(Box{QRectF(10, 199, 60, 5), Verze, FontRole::Normal, kLeftMiddle, false, QStringLiteral("Verze")});
        p.boxes.append(Box{QRectF(187, 199, 100, 5), kSheetTitle, FontRole::Normal, Qt::AlignRight | Qt::AlignVCenter,
                           false, {}});
        // A negative row asks for a page with header and footer alone.
        if (row < 0)
            return;
        // Boxes from here on belong to the body; the stretching starts at this index and so leaves
        // header and footer in place.
        const qsizetype bodyStart = p.boxes.size();
        const auto v = [&](const char *field) { return m_table.valueAt(row, m_table.fieldIndex(QString::fromLatin1(field))); };

        RowWriter left(p, 10, 134, 62, kBodyTop);
        // Rows 1 to 7 come from the slots and not from the record. The "operator." prefix keeps
        // their field names apart from the establishment's own Nazev, Ulice, Obec and PSC.
        left.row(QStringLiteral("1"), QStringLiteral("Identifikační číslo"), IC, QStringLiteral("operator.IC"));
        left.row(QStringLiteral("2"),
                 QStringLiteral("Provozovatel - obchodní jméno (název) organizace, případně zkrácený obchodní název"),
                 Nazev, QStringLiteral("operator.Nazev"), 13);
        left.row(QStringLiteral("3"), QStringLiteral("OKEČ"), OKEC, QStringLiteral("operator.OKEC"));
        left.section(QStringLiteral("Sídlo organizace - provozovatele"));
        left.row(QStringLiteral("4"), QStringLiteral("Ulice"), Ulice, QStringLiteral("operator.Ulice"));
        left.row(QStringLiteral("5"), QStringLiteral("č.p. / č.o."), CisloDomu, QStringLiteral("operator.CisloDomu"));
        left.row(QStringLiteral("6"), QStringLiteral("Obec"), Obec, QStringLiteral("operator.Obec"));
        left.row(QStringLiteral("7"), QStringLiteral("PSČ"), PSC, QStringLiteral("operator.PSC"));
        left.skip(3);
        left.row(QStringLiteral("8"), QStringLiteral("Identifikace provozovny\nČKÚ_IČP_R"), formatIdf(v("IDF")),
                 QStringLiteral("IDF"), 10);
        left.row(QStringLiteral("9"), QStringLiteral("Provozovna - název, případně zkrácený název provozovny"),
                 v("Nazev"), QStringLiteral("Nazev"), 13);
        left.section(QStringLiteral("Sídlo provozovny"));
        left.row(QStringLiteral("10"), QStringLiteral("Ulice"), v("Ulice"), QStringLiteral("Ulice"));
        left.row(QStringLiteral("11"), QStringLiteral("č.p. / č.o."), v("CP") + QStringLiteral(" / ") + v("CO"),
                 QStringLiteral("CP/CO"));
        left.row(QStringLiteral("12"), QStringLiteral("Obec"), v("Obec"), QStringLiteral("Obec"));
        left.row(QStringLiteral("13"), QStringLiteral("PSČ"), v("PSC"), QStringLiteral("PSC"));
        left.head(QStringLiteral("14"), QStringLiteral("CZ NUTS"), 7);
        // Lies over the last 16 mm of the heading: it starts at 63 and ends at 79, where the value
        // begins. The 46 depends on the heading width of 62.
        left.add(Box{QRectF(10 + kNumberWidth + 46, left.y(), 16, 7), QStringLiteral("čís. A"), FontRole::Italic, 0,
                     true, {}});
        left.add(Box{QRectF(left.valueX(), left.y(), left.valueWidth(), 7), v("NUTS"), FontRole::Bold, kLeftMiddle,
                     true, QStringLiteral("NUTS")});
        left.skip(7);
        left.row(QStringLiteral("15"), QStringLiteral("Kód ZÚJ (obce)"), v("ZUJ"), QStringLiteral("ZUJ"));
        left.row(QStringLiteral("16"), QStringLiteral("Kód ÚTJ (katastru)"), v("UTJ"), QStringLiteral("UTJ"));

        // Starts again at the top, with its own y. The value area is 134 - 7 - 86 = 41 mm wide.
        RowWriter right(p, 153, 134, 86, kBodyTop);
        right.legendRow(QStringLiteral("17"),
                        QStringLiteral("Skladba provozovny dle §4, odst.  (4) písm. b) zákona :"),
                        kSkladbaPar4.text(kLegendSeparator),
                        v("SklPar4"), QStringLiteral("SklPar4"), 19);
        // Row 18: the directives' legend, and the numbers 1 to 5 each followed by its code.
        const double y18 = right.y();
        // This call moves y below the row, which is why its top was saved first for the cells that
        // follow.
        right.legendRow(QStringLiteral("18"), QStringLiteral("Skladba provozovny podle Směrnic EU :"),
                        QStringLiteral("pro každou ze směrnic (čís. B) vyplňte vedle čísla 1 - 5 kód 0 nebo 1 nebo 2\n")
                            + kSmernice.text(kLegendSeparator),
                        QString(), QString(), 30);
        const double x18 = right.valueX();
        // Ten cells of 4.1 mm: a number and a code for each of the five directives. For the third,
        // i = 2, the number stands 16.4 mm into the area and the code 20.5 mm.
        const double cell = right.valueWidth() / 10.0;
        p.boxes.append(Box{QRectF(x18, y18, right.valueWidth(), 10), QStringLiteral("Směrnice 1 - 5 (číselník B)"),
                           FontRole::Normal, 0, true, {}});
        for (int i = 0; i < 5; ++i) {
            const QString n = QString::number(i + 1);
            p.boxes.append(Box{QRectF(x18 + 2 * i * cell, y18 + 10, cell, 8), n, FontRole::Small, 0, true, {}});
            // The Latin-1 bytes are a temporary that lives to the end of the full expression, long
            // enough for v() to read the pointer.
            p.boxes.append(Box{QRectF(x18 + (2 * i + 1) * cell, y18 + 10, cell, 8),
                               v(QStringLiteral("Skladba%1").arg(n).toLatin1().constData()), FontRole::Bold, 0, true,
                               QStringLiteral("Skladba") + n});
        }
        right.legendRow(QStringLiteral("19"), QStringLiteral("Stav provozovny : zdroj (-e)"),
                        kStav.text(kLegendSeparator),
                        v("Stav"), QStringLiteral("Stav"), 22);
        right.row(QStringLiteral("20"), QStringLiteral("zrušen"), QString(), QString());
        right.row(QStringLiteral("21"), QStringLiteral("Telefon / fax"), v("TelFax"), QStringLiteral("TelFax"));
        right.row(QStringLiteral("22"), QStringLiteral("Elektronická adresa (e-mail)"), v("EMail"), QStringLiteral("EMail"));
        right.row(QStringLiteral("23"), QStringLiteral("Datum zpracování"), v("Datum"), QStringLiteral("Datum"));
        right.row(QStringLiteral("24"), QStringLiteral("Jméno zpracovatele"), v("Jmeno"), QStringLiteral("Jmeno"));
        right.row(QStringLiteral("25"), QStringLiteral("Podpis statutárního zástupce a razítko"), QString(), QString(), 16);
        right.head(QStringLiteral("26"), QStringLiteral("Ochrana dat"), 7);
        right.add(Box{QRectF(right.valueX(), right.y(), 12, 7), v("OchranaDat"), FontRole::Bold, 0, true,
                      QStringLiteral("OchranaDat")});
        right.add(Box{QRectF(right.valueX() + 12, right.y(), 14, 7), QStringLiteral("čís. C"), FontRole::Italic, 0,
                      true, {}});
        right.skip(7);
        // The last row, so nothing moves y after it. The letters take 6 mm and the cells under
        // them 8, together the 14 of the heading; eight columns share 41 mm at 5.125 each.
        right.head(QStringLiteral("27"), QStringLiteral("Počet vyplněných listů"), 14);
        const QStringList sheets = {QStringLiteral("A"), QStringLiteral("B_1"), QStringLiteral("B_2"),
                                    QStringLiteral("C"), QStringLiteral("D"),   QStringLiteral("E"),
                                    QStringLiteral("F"), QStringLiteral("G")};
        const double w27 = right.valueWidth() / sheets.size();
        for (int i = 0; i < sheets.size(); ++i) {
            p.boxes.append(Box{QRectF(right.valueX() + i * w27, right.y(), w27, 6), sheets[i], FontRole::Bold, 0, true, {}});
            p.boxes.append(Box{QRectF(right.valueX() + i * w27, right.y() + 6, w27, 8), QString(), FontRole::Bold, 0, true,
                               QStringLiteral("Listu") + sheets[i]});
        }
        // The rows are laid out in their proportions; stretch them down to the footer, so
        // that the establishment fills its page.
        double bottom = kBodyTop;
        // Finds the lower end of the two halves. With these heights the left one ends at 158 and
        // the right one at 159.
        for (qsizetype i = bodyStart; i < p.boxes.size(); ++i)
            bottom = std::max(bottom, p.boxes[i].rect.bottom());
        // 180 / 143 is about 1.26, so a row of 7 mm prints about 8.8 mm high and the right half
        // ends at 196. One factor serves both halves, so rows that start level stay level; the
        // left half ends a little higher, near 194.7.
        const double stretch = (kBodyBottom - kBodyTop) / (bottom - kBodyTop);
        for (qsizetype i = bodyStart; i < p.boxes.size(); ++i) {
            QRectF &r = p.boxes[i].rect;
            // Only y and height change, measured from the body's top so that the first row stays
            // at 16.
            r = QRectF(r.x(), kBodyTop + (r.y() - kBodyTop) * stretch, r.width(), r.height() * stretch);
        }
    };

    // A closed table counts as empty, and an empty one still gives a single page further down.
    const int rows = m_table.isOpen() ? m_table.recordCount() : 0;
    for (int row = 0; row < rows; ++row)
        page(row);
    if (rows == 0)
        page(-1);
    return document;
}

} // namespace print
