#pragma once

#include <QColor>
#include <QFont>
#include <QTableWidget>

#include <functional>

namespace ui {

// A grid of texts with a fixed header row: rows are selected whole, columns can be resized,
// and releasing the left mouse button over a column header sorts the data rows by that column
// in ascending order, the right button in descending order (not while Shift is held). A column
// of numbers sorts as numbers, any other as text without regard to letter case; every data row
// takes part, empty ones too. Cells are addressed as in a string grid: (column, row) with row 0
// the header. The colours of each cell come from onCellFormat.
class SortGrid : public QTableWidget
{
    Q_OBJECT

public:
    struct CellFormat
    {
        QColor background; // invalid: the default
        QColor text;
        bool bold = false;
    };

    explicit SortGrid(QWidget *parent = nullptr);

    // Rows counted with the header: rowCount() of the string grid is dataRows + 1.
    void setGridSize(int columns, int rowsWithHeader);
    int gridRowCount() const { return rowCount() + 1; }
    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString &text);
    // The selected row in the grid's numbering (1 is the first data row), 0 when none.
    int selectedRow() const;
    void selectGridRow(int row);

    void sortByColumn(int column, bool ascending);

    // Asked for every cell (row 0: the header) when the grid's contents or order change.
    std::function<void(int column, int row, CellFormat &format)> onCellFormat;
    void applyCellFormats();

signals:
    // A double-click on a data row.
    void rowDoubleClicked(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace ui
