#pragma once

#include <QDialog>

class QPushButton;
class QTableView;

namespace store {
class DbfTable;
class Progress;
}

namespace summary {

// "Sumace emisí": the sums table in an editable grid. A click on a column title sorts the table
// by that column; "Uložit do TXT" writes the listing of the table in its current order. The
// menu computes the table (ComputeSums) before showing the window and removes it afterwards.
class TFormSumace : public QDialog
{
    Q_OBJECT

public:
    explicit TFormSumace(store::Progress *progress, QWidget *parent = nullptr);
    ~TFormSumace() override;

    store::DbfTable *Dbf1; // the sums table, Sumace.dbf
    QTableView *DBGrid1;
    QPushButton *BitBtn1; // "&Zavřít"
    QPushButton *BitBtn2; // "Uložit do TXT"

    void DBGrid1TitleClick(int column);
    void BitBtn2Click();

    void setVisible(bool visible) override;

private:
    void setUpGrid();

    store::Progress *m_progress;
};

} // namespace summary
