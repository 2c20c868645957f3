/*
 * Shows a table of texts whose rows are numbered with the header as row 0, and sorts it from mouse
 * clicks on that header. The cell methods translate between this numbering and the table widget's,
 * where the first data row is 0. An event filter on the header's viewport turns a button release
 * into sortByColumn(), which reorders copies of the texts, writes them back and has
 * applyCellFormats() ask for the colours again. The header is a class of its own, so that the
 * colours stored in the header items are really painted.
 */
#include "SortGrid.h"

#include "store/Czech.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace ui {

namespace {

// A header that paints each section in the colours its item gives (the style's own header
// would ignore them).
class ColouredHeader : public QHeaderView
{
public:
    explicit ColouredHeader(QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
        setSectionResizeMode(QHeaderView::Interactive);
    }

protected:
    // The colours and the font come from the header item's roles, as applyCellFormats() stores
    // them; an invalid value means the role is unset, and the palette is used instead. The painter
    // is shared by the sections, so its state is saved and restored to keep one section's pen and
    // font out of the next.
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        const QVariant background = model()->headerData(logicalIndex, Qt::Horizontal, Qt::BackgroundRole);
        const QVariant foreground = model()->headerData(logicalIndex, Qt::Horizontal, Qt::ForegroundRole);
        const QVariant font = model()->headerData(logicalIndex, Qt::Horizontal, Qt::FontRole);
        painter->save();
        painter->fillRect(rect, background.isValid() ? background.value<QBrush>() : palette().button());
        painter->setPen(palette().mid().color());
        // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's width and
        // height, so the size is reduced to stay inside the section.
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->setPen(foreground.isValid() ? foreground.value<QBrush>().color() : palette().buttonText().color());
        if (font.isValid())
            painter->setFont(font.value<QFont>());
        painter->drawText(rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          model()->headerData(logicalIndex, Qt::Horizontal).toString());
        painter->restore();
    }
};

} // namespace

SortGrid::SortGrid(QWidget *parent)
    : QTableWidget(parent)
{
    setHorizontalHeader(new ColouredHeader(this));
    // Mouse events of a header arrive at its viewport, so the filter goes there, and only after
    // the new header has been set.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone); // narrow number columns show their digits, not an ellipsis
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { emit rowDoubleClicked(row + 1); });
}

// Discards all texts, header included, and gives each cell a fresh empty item. A size of 5 rows
// makes 4 data rows; 0 or 1 makes none.
void SortGrid::setGridSize(int columns, int rowsWithHeader)
{
    clear();
    setColumnCount(columns);
    setRowCount(std::max(rowsWithHeader - 1, 0));
    for (int c = 0; c < columns; ++c) {
        setHorizontalHeaderItem(c, new QTableWidgetItem());
        for (int r = 0; r < rowCount(); ++r)
            setItem(r, c, new QTableWidgetItem());
    }
}

QString SortGrid::cell(int column, int row) const
{
    if (row == 0) {
        const QTableWidgetItem *h = horizontalHeaderItem(column);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem *i = item(row - 1, column);
    return i ? i->text() : QString();
}

void SortGrid::setCell(int column, int row, const QString &text)
{
    if (row == 0) {
        if (!horizontalHeaderItem(column))
            setHorizontalHeaderItem(column, new QTableWidgetItem());
        horizontalHeaderItem(column)->setText(text);
        return;
    }
    // Writing below the last row extends the table: row 7 in a grid of 4 data rows makes 7. The
    // other cells of the added rows have no item yet, and cell() reads them as empty. Columns are
    // not added.
    if (row - 1 >= rowCount())
        setRowCount(row);
    if (!item(row - 1, column))
        setItem(row - 1, column, new QTableWidgetItem());
    item(row - 1, column)->setText(text);
}

int SortGrid::selectedRow() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

void SortGrid::selectGridRow(int row)
{
    if (row >= 1 && row - 1 < rowCount())
        selectRow(row - 1);
    else
        clearSelection();
}

// The column must exist if there are data rows, since each row's text is taken from it directly.
void SortGrid::sortByColumn(int column, bool ascending)
{
    const int rows = rowCount();
    const int columns = columnCount();
    QList<QStringList> data;
    for (int r = 0; r < rows; ++r) {
        QStringList line;
        for (int c = 0; c < columns; ++c)
            line.append(cell(c, r + 1));
        data.append(line);
    }
    // Numbers when every filled cell of the column is one, texts otherwise.
    bool numeric = true;
    for (const QStringList &line : std::as_const(data)) {
        const QString v = line.at(column).trimmed();
        if (!v.isEmpty() && !store::czech::parseStoredNumber(v) && !store::czech::parseNumber(v)) {
            numeric = false;
            break;
        }
    }
    // Empty cells count as minus infinity, so they come first in ascending order and last in
    // descending: "10", "", "9" becomes "", "9", "10". The sort uses this only when the column is
    // numeric.
    const auto number = [](const QString &v) {
        if (v.trimmed().isEmpty())
            return -std::numeric_limits<double>::infinity();
        if (auto n = store::czech::parseStoredNumber(v.trimmed()))
            return *n;
        return store::czech::parseNumber(v.trimmed()).value_or(0.0);
    };
    // Descending order swaps the operands instead of reversing the result, so rows with equal
    // values keep their present order in both directions.
    std::stable_sort(data.begin(), data.end(), [&](const QStringList &a, const QStringList &b) {
        const QString &x = ascending ? a.at(column) : b.at(column);
        const QString &y = ascending ? b.at(column) : a.at(column);
        if (numeric)
            return number(x) < number(y);
        return x.compare(y, Qt::CaseInsensitive) < 0;
    });
    // Only the texts move, while the items stay in their places with their old colours. The
    // formats must therefore be worked out again afterwards.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            setCell(c, r + 1, data.at(r).at(c));
    applyCellFormats();
}

// Within this class only sorting calls this; setGridSize() and setCell() do not, so code that
// fills the grid calls it when done.
void SortGrid::applyCellFormats()
{
    if (!onCellFormat)
        return;
    for (int c = 0; c < columnCount(); ++c) {
        for (int r = 0; r <= rowCount(); ++r) {
            // A fresh format for each cell, so nothing set for one carries over to the next.
            // Colours left invalid clear the role and bring back the default.
            CellFormat format;
            onCellFormat(c, r, format);
            QTableWidgetItem *i = r == 0 ? horizontalHeaderItem(c) : item(r - 1, c);
            if (!i)
                continue;
            i->setData(Qt::BackgroundRole, format.background.isValid() ? QBrush(format.background) : QVariant());
            i->setData(Qt::ForegroundRole, format.text.isValid() ? QBrush(format.text) : QVariant());
            QFont f = font();
            f.setBold(format.bold);
            i->setData(Qt::FontRole, f);
        }
    }
    horizontalHeader()->viewport()->update();
}

bool SortGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            setFocus(Qt::MouseFocusReason);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const int column = horizontalHeader()->logicalIndexAt(mouse->position().toPoint());
            // The split cursor marks a section edge being dragged, so letting go of it after
            // resizing does not sort.
            const bool resizing = horizontalHeader()->cursor().shape() == Qt::SplitHCursor;
            if (column >= 0 && !resizing && !(mouse->modifiers() & Qt::ShiftModifier)) {
                if (mouse->button() == Qt::LeftButton)
                    sortByColumn(column, true);
                else if (mouse->button() == Qt::RightButton)
                    sortByColumn(column, false);
            }
        }
    }
    // The event is passed on after sorting, so the header still does its own handling of presses
    // and resizing.
    return QTableWidget::eventFilter(watched, event);
}

} // namespace ui
