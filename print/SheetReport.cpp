/*
 * Turns a declared sheet layout and a table into pages of positioned text boxes. The chained
 * layout calls append columns, leaves, cells and heading groups, and most of them act on the
 * column or leaf chosen last, so their order is part of the layout. build then resolves the
 * relative widths and cell spans once into a Geometry measured in page units, and reuses it for
 * every page and record. It walks the table in record order, opens a page when a run of an
 * establishment begins or the page is full, and copies one block of boxes per printed record.
 */
#include "SheetReport.h"

#include "store/DbfTable.h"
#include "store/Proc.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace print {

namespace {

// Positions are millimetres from the page's top left corner; the painter scales them to the
// device. Rows of blocks have to end above kBottom, and the bands below are heights stacked inside
// the heading area.
constexpr double kLeft = 10.0;
constexpr double kRight = kPageWidth - 10.0;
constexpr double kTitleTop = 8.0;
constexpr double kHeaderLine = 5.0;
constexpr double kHeadingsTop = 21.0;
constexpr double kBottom = kPageHeight - 10.0;
constexpr double kRowBand = 3.5;    // the form's row numbers
constexpr double kGroupBand = 6.0;  // one level of group headings
constexpr double kCodeBand = 4.0;   // the code list's letter
constexpr double kCaptionBand = 4.0; // the sub-headings of split columns

// Align 0 leaves the choice to the painter, which then centres the text. The field name is passed
// only for boxes with variable content, so fixed labels keep it empty.
Box textBox(double x, double y, double w, double h, const QString &text, FontRole font = FontRole::Normal,
            int align = 0, bool frame = true, const QString &field = {})
{
    return Box{QRectF(x, y, w, h), text, font, align, frame, field};
}

} // namespace

void addTitleLine(Page &page, const PrintContext &context, const QString &sheetTitle)
{
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    page.boxes.append(textBox(kLeft, kTitleTop, 58, kHeaderLine, QStringLiteral("Souhrnná provozní evidence zdrojů za r."),
                              FontRole::Normal, left, false));
    page.boxes.append(textBox(kLeft + 58, kTitleTop, 12, kHeaderLine, context.year, FontRole::Bold, left, false,
                              QStringLiteral("Rok")));
    page.boxes.append(textBox(kLeft + 74, kTitleTop, 40, kHeaderLine,
                              context.printedAt.toString(QStringLiteral("d.M.yyyy H:mm:ss")), FontRole::Normal, left,
                              false, QStringLiteral("printedAt")));
    page.boxes.append(textBox(kLeft + 118, kTitleTop, kRight - kLeft - 118, kHeaderLine, sheetTitle, FontRole::Bold,
                              Qt::AlignRight | Qt::AlignVCenter, false, QStringLiteral("sheetTitle")));
}

QString Legend::text(const QString &separator, const QString &joiner) const
{
    QStringList lines;
    for (const Entry &e : entries)
        lines.append(e.code + separator + e.meaning);
    return lines.join(joiner);
}

bool SheetLayout::blanksZero(const QString &field) const
{
    // The comparison works as an exclusive or: with blankAllBut off the listed fields are blanked,
    // with it on the listed fields are the exceptions and all others are blanked.
    return blankFields.contains(field, Qt::CaseInsensitive) != blankAllBut;
}

SheetLayout &SheetLayout::column(const QString &row, const QString &heading, double width, const QString &code)
{
    return split(row, heading, code, {width});
}

SheetLayout &SheetLayout::split(const QString &row, const QString &heading, const QString &code,
                                std::initializer_list<double> widths, const QStringList &captions)
{
    // The depth is the number of groups open now, so a column must be added after its beginGroup
    // calls; its heading then starts below that many group bands.
    Column c;
    c.row = row;
    c.heading = heading;
    c.code = code;
    c.depth = int(m_open.size());
    int i = 0;
    for (double w : widths) {
        Leaf leaf;
        leaf.width = w;
        // QStringList::value gives an empty string past the end, so fewer captions than widths is
        // allowed.
        leaf.caption = captions.value(i++);
        c.leaves.append(leaf);
    }
    m_columns.append(c);
    // Every open group, not just the innermost, is stretched to this column, so an outer heading
    // also covers the columns of the groups nested in it.
    for (int g : m_open)
        m_groups[g].lastColumn = int(m_columns.size()) - 1;
    // Cells added next go to the new column's first leaf until at() picks another.
    m_leaf = 0;
    return *this;
}

SheetLayout &SheetLayout::headingFont(FontRole font)
{
    m_columns.last().headingFont = font;
    return *this;
}

SheetLayout &SheetLayout::captionFont(int leaf, FontRole font)
{
    // The leaf counts from 0 within the last column and is not range checked, so the column must
    // exist and have that many leaves.
    m_columns.last().leaves[leaf].captionFont = font;
    return *this;
}

SheetLayout &SheetLayout::legend(const Legend &legend, const QString &separator, const QString &joiner)
{
    Column &c = m_columns.last();
    c.legend = legend;
    // A column without a heading shows the legend in its place, in the small font; otherwise the
    // legend follows on a new line and the heading keeps its font.
    if (c.heading.isEmpty()) {
        c.heading = legend.text(separator, joiner);
        c.headingFont = FontRole::Small;
    } else {
        c.heading += u'\n' + legend.text(separator, joiner);
    }
    return *this;
}

QList<FieldLegend> SheetLayout::legends() const
{
    // Pairs each legend with the fields its column prints. Fixed texts have no field name and are
    // passed over, and a field printed in several cells is listed once.
    QList<FieldLegend> all;
    for (const Column &c : m_columns) {
        if (c.legend.entries.isEmpty())
            continue;
        FieldLegend l{{}, c.legend};
        for (const Leaf &leaf : c.leaves)
            for (const Cell &cell : leaf.cells)
                if (!cell.field.isEmpty() && !l.fields.contains(cell.field))
                    l.fields.append(cell.field);
        all.append(l);
    }
    return all;
}

SheetLayout &SheetLayout::at(int leaf)
{
    m_leaf = leaf;
    return *this;
}

SheetLayout::Leaf &SheetLayout::currentLeaf()
{
    return m_columns.last().leaves[m_leaf];
}

SheetLayout &SheetLayout::value(const QString &field, int line, int lines)
{
    // A value is one leaf wide but may be several lines high; text() is the reverse, one line high
    // and able to span leaves. The empty field name is what later marks a cell as fixed text.
    currentLeaf().cells.append(Cell{field, QString(), line, 1, lines, 0});
    return *this;
}

SheetLayout &SheetLayout::text(const QString &text, int line, int span, int align)
{
    currentLeaf().cells.append(Cell{QString(), text, line, span, 1, align});
    return *this;
}

SheetLayout &SheetLayout::beginGroup(const QString &text, FontRole font)
{
    Group g;
    g.text = text;
    g.font = font;
    g.level = int(m_open.size());
    // The group starts at the next column to be added. Its index, not a pointer, goes on the open
    // stack, because m_groups may move its items as it grows.
    g.firstColumn = int(m_columns.size());
    m_groups.append(g);
    m_open.append(int(m_groups.size()) - 1);
    return *this;
}

SheetLayout &SheetLayout::endGroup()
{
    // Closes the innermost group, so each call needs a beginGroup still open.
    m_open.removeLast();
    return *this;
}

namespace {

// The layout resolved onto the page: where every leaf column stands, and which cell fills each
// place of a block.
struct Geometry
{
    struct Place
    {
        const SheetLayout::Cell *cell = nullptr;
        int fieldIndex = -1;
        bool blank = false;
        bool covered = false; // by a cell that spans it
        QRectF rect;          // relative to the block's top
    };

    std::vector<double> columnX, columnWidth; // per column
    std::vector<double> leafX, leafWidth;     // per leaf, all columns in order
    std::vector<Place> places;                // leaf-major: leaf * lines + line - 1
    int leafCount = 0;
    double blockHeight = 0;
    double blocksTop = 0;
    int blocksPerPage = 1;
};

Geometry resolve(const SheetLayout &layout, const store::DbfTable &table)
{
    Geometry g;
    double total = 0;
    for (const auto &c : layout.columns())
        for (const auto &leaf : c.leaves)
            total += leaf.width;
    // Column widths are only proportions: of leaves 10, 20 and 30 the second gets a third of the
    // printable width, whatever that is. A layout with no width keeps scale 1 and avoids dividing
    // by zero.
    const double scale = total > 0 ? (kRight - kLeft) / total : 1.0;
    double x = kLeft;
    for (const auto &c : layout.columns()) {
        g.columnX.push_back(x);
        for (const auto &leaf : c.leaves) {
            g.leafX.push_back(x);
            g.leafWidth.push_back(leaf.width * scale);
            x += leaf.width * scale;
        }
        g.columnWidth.push_back(x - g.columnX.back());
    }
    g.leafCount = int(g.leafX.size());
    const int lines = layout.lines;
    g.places.resize(std::size_t(g.leafCount * lines));
    int leafIndex = 0;
    for (const auto &c : layout.columns()) {
        for (const auto &leaf : c.leaves) {
            for (const auto &cell : leaf.cells) {
                // A cell on a line outside the block is dropped, as its index would fall into
                // another leaf's places or off the vector.
                if (cell.line < 1 || cell.line > lines)
                    continue;
                auto &p = g.places[std::size_t(leafIndex * lines + cell.line - 1)];
                // Kept as a pointer, so the cell must outlive the Geometry.
                p.cell = &cell;
                if (!cell.field.isEmpty()) {
                    p.fieldIndex = table.fieldIndex(cell.field);
                    p.blank = layout.blanksZero(cell.field);
                }
                // Spans are cut at the last leaf and the last line: in a sheet of 10 leaves, a
                // cell with span 3 on leaf 9 stays on leaf 9 alone.
                const int lastLeaf = std::min(g.leafCount - 1, leafIndex + cell.span - 1);
                const int lastLine = std::min(lines, cell.line + cell.lines - 1);
                for (int l = leafIndex; l <= lastLeaf; ++l)
                    for (int ln = cell.line; ln <= lastLine; ++ln)
                        if (l != leafIndex || ln != cell.line)
                            g.places[std::size_t(l * lines + ln - 1)].covered = true;
                p.rect = QRectF(g.leafX[std::size_t(leafIndex)], (cell.line - 1) * layout.lineHeight,
                                g.leafX[std::size_t(lastLeaf)] + g.leafWidth[std::size_t(lastLeaf)]
                                    - g.leafX[std::size_t(leafIndex)],
                                (lastLine - cell.line + 1) * layout.lineHeight);
            }
            // Places without a cell still get a rectangle, so that the block prints as a full grid
            // with empty frames.
            for (int ln = 1; ln <= lines; ++ln) {
                auto &p = g.places[std::size_t(leafIndex * lines + ln - 1)];
                if (!p.cell)
                    p.rect = QRectF(g.leafX[std::size_t(leafIndex)], (ln - 1) * layout.lineHeight,
                                    g.leafWidth[std::size_t(leafIndex)], layout.lineHeight);
            }
            ++leafIndex;
        }
    }
    g.blockHeight = lines * layout.lineHeight;
    g.blocksTop = kHeadingsTop + layout.headingHeight;
    // The last block needs no gap after it, so one gap is added to the space. With 96 mm free,
    // blocks of 12 and gaps of 2, 98 / 14 gives 7 blocks; without the added gap it would be 6. At
    // least one block goes on a page even if it is too tall.
    g.blocksPerPage = std::max(1, int((kBottom - g.blocksTop + layout.blockGap) / (g.blockHeight + layout.blockGap)));
    return g;
}

void addHeadings(Page &page, const SheetLayout &layout, const Geometry &g)
{
    const double top = kHeadingsTop;
    const double bottom = kHeadingsTop + layout.headingHeight;
    for (const auto &group : layout.groups()) {
        if (group.lastColumn < group.firstColumn)
            continue;
        const double x = g.columnX[std::size_t(group.firstColumn)];
        const double w = g.columnX[std::size_t(group.lastColumn)] + g.columnWidth[std::size_t(group.lastColumn)] - x;
        page.boxes.append(textBox(x, top + kRowBand + group.level * kGroupBand, w, kGroupBand, group.text, group.font));
    }
    int leafIndex = 0;
    int columnIndex = 0;
    for (const auto &c : layout.columns()) {
        const double x = g.columnX[std::size_t(columnIndex)];
        const double w = g.columnWidth[std::size_t(columnIndex)];
        ++columnIndex;
        page.boxes.append(textBox(x, top, w, kRowBand, c.row, FontRole::Small));
        // One caption is enough to give every leaf of the column a caption box, which keeps the
        // frames closed.
        const bool captions = std::any_of(c.leaves.begin(), c.leaves.end(),
                                          [](const SheetLayout::Leaf &l) { return !l.caption.isEmpty(); });
        // The heading takes what the bands leave. For headingHeight 40, depth 1, a code and
        // captions, the area runs from 21 to 61: heading 30.5 to 53, code 53 to 57, captions 57 to
        // 61. The height must therefore grow with the deepest group.
        double headingBottom = bottom - (captions ? kCaptionBand : 0);
        if (!c.code.isEmpty()) {
            headingBottom -= kCodeBand;
            page.boxes.append(textBox(x, headingBottom, w, kCodeBand, c.code, FontRole::Italic));
        }
        const double headingTop = top + kRowBand + c.depth * kGroupBand;
        page.boxes.append(textBox(x, headingTop, w, headingBottom - headingTop, c.heading, c.headingFont));
        for (const auto &leaf : c.leaves) {
            if (captions)
                page.boxes.append(textBox(g.leafX[std::size_t(leafIndex)], bottom - kCaptionBand,
                                          g.leafWidth[std::size_t(leafIndex)], kCaptionBand, leaf.caption,
                                          leaf.captionFont));
            // Counted even where no caption is drawn, or later columns would take the wrong leaf
            // positions.
            ++leafIndex;
        }
    }
}

} // namespace

Document SheetLayout::build(const store::DbfTable &table, const PrintContext &context) const
{
    Document document;
    document.title = title;
    const Geometry g = resolve(*this, table);
    const int idfIndex = table.fieldIndex(u"IdfProv");
    // A negative index switches the filter off, and then every record is printed.
    const int filterIndex = filterField.isEmpty() ? -1 : table.fieldIndex(filterField);
    const int left = Qt::AlignLeft | Qt::AlignVCenter;

    // The page numbering within a run of an establishment's records: its first page is 1, the
    // pages its blocks continue on count on.
    QString SheetPageIdf;
    int SheetPageNo = 0;
    int blocksOnPage = 0;
    const auto beginPage = [&](const QString &idf, bool newRun) {
        const QString first9 = idf.left(9);
        if (newRun || first9 != SheetPageIdf) {
            SheetPageIdf = first9;
            SheetPageNo = 1;
        } else {
            ++SheetPageNo;
        }
        // This reference holds only until the next page is appended, which is why the record loop
        // fetches the last page again after beginPage.
        Page &page = document.pages.emplace_back();
        addTitleLine(page, context, sheetTitle);
        const double y = kTitleTop + kHeaderLine + 1;
        page.boxes.append(textBox(kLeft, y, 44, kHeaderLine, QStringLiteral("IDENTIFIKACE PROVOZOVNY :"),
                                  FontRole::Normal, left, false));
        page.boxes.append(textBox(kLeft + 44, y, 30, kHeaderLine, formatIdf(idf), FontRole::Bold, left, false,
                                  QStringLiteral("IdfProv")));
        page.boxes.append(textBox(kRight - 48, y, 32, kHeaderLine, QStringLiteral("POŘADÍ LISTU"), FontRole::Normal,
                                  Qt::AlignRight | Qt::AlignVCenter, false));
        page.boxes.append(textBox(kRight - 14, y, 14, kHeaderLine, QString::number(SheetPageNo), FontRole::Bold,
                                  0, true, QStringLiteral("SheetPageNo")));
        addHeadings(page, *this, g);
        blocksOnPage = 0;
    };

    // A run of an establishment begins wherever IdfProv differs from the record before it in the
    // table, a record the filter leaves out included; the run's first printed record begins a page.
    QString previousIdf;
    // Stays set across filtered records until one is printed. For records A, B, A with B filtered
    // out, the second A still begins a new page numbered 1.
    bool runBegun = true;
    // A table that is not open counts as empty, so printEmpty gives it a page of headers too.
    const int rows = table.isOpen() ? table.recordCount() : 0;
    for (int row = 0; row < rows; ++row) {
        const QString idf = idfIndex >= 0 ? table.valueAt(row, idfIndex) : QString();
        if (row > 0 && idf != previousIdf)
            runBegun = true;
        previousIdf = idf;
        if (filterIndex >= 0 && table.valueAt(row, filterIndex) != filterValue)
            continue;
        // With 3 blocks per page, a run of 7 printed records fills pages 1 and 2 and puts the last
        // record on page 3; the next run starts at 1 again.
        if (runBegun || blocksOnPage == g.blocksPerPage)
            beginPage(idf, runBegun);
        runBegun = false;
        const double top = g.blocksTop + blocksOnPage * (g.blockHeight + blockGap);
        ++blocksOnPage;
        Page &page = document.pages.last();
        for (const auto &p : g.places) {
            // The spanning cell's own rectangle already takes this area; a box here would draw a
            // frame through it. This holds even if a cell was placed here as well.
            if (p.covered)
                continue;
            Box box = textBox(p.rect.x(), top + p.rect.y(), p.rect.width(), p.rect.height(), QString());
            if (p.cell) {
                box.align = p.cell->align;
                if (p.cell->field.isEmpty()) {
                    box.text = p.cell->text;
                } else {
                    box.field = p.cell->field;
                    // A field the table does not have prints as an empty frame, yet the box still
                    // carries the field's name.
                    box.text = p.fieldIndex >= 0 ? table.valueAt(row, p.fieldIndex) : QString();
                    if (p.blank)
                        store::BlankZero(box.text);
                }
            }
            page.boxes.append(box);
        }
    }
    // Only an empty table prints its headers on a page of their own: records that the filter left
    // out (the C2 fuels on sheet C1) make no page with a blank identifier.
    if (rows == 0 && printEmpty)
        beginPage(QString(), true);
    return document;
}

} // namespace print
