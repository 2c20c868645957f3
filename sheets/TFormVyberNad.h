#pragma once

#include "ui/SortGrid.h"

#include <QDialog>
#include <QRect>

#include <optional>

class QLabel;
class QPushButton;

namespace store {
class DbfTable;
}


namespace sheets {

// The device picker "Vyber zařízení": the devices of table -3 of one establishment, one row for
// each distinct value of a key column, optionally of one type only, below an empty first row.
// The caller places it, shows it and reads the cells of the chosen row by column number.
class TFormVyberNad : public QDialog
{
    Q_OBJECT

public:
    explicit TFormVyberNad(store::DbfTable *devices, QWidget *parent = nullptr);

    // establishment: IdfProv; keyField: CisZar29, CisZar30, CisZar31 or CisZar32; type: "1" or
    // "2" for devices of that type, "X" for every type, empty for devices with an empty type.
    void FillDevicePicker(const QString &establishment, const QString &keyField, const QString &type);

    // Places the window; its width stays 405.
    void place(int left, int top, int height);
    // The cell of the chosen row (its number in the grid, 1 the first data row).
    QString chosenCell(int column) const;

    // One use from a screen: fills the picker, places it (left, top, height; the width stays),
    // captions it and shows it modally. Returns the chosen row's cells on OK (all empty for the
    // empty first row), nothing on cancel.
    struct Use
    {
        QString establishment;
        QString keyField = QStringLiteral("CisZar29");
        QString type;
        QRect place;
        QString caption;
    };
    struct Chosen
    {
        QString cisZar29, cisZar30, cisZar31, cisZar32, typOzn;
    };
    std::optional<Chosen> pick(QWidget *caller, const Use &use);

    int HighlightColumn = 0;
    store::DbfTable *Dbf3;
    ui::SortGrid *SortGrid1;
    QLabel *Label1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

    void SortGrid1DblClick(int row);
    // The colours of a cell (row 0: the header).
    void SortGrid1GetCellFormat(int column, int row, ui::SortGrid::CellFormat &format) const;

    static const QString kInitialCaption;
};

} // namespace sheets
