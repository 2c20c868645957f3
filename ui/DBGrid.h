#pragma once

#include "TableModel.h"

#include <QTableView>

namespace ui {

// A read-only list of the records of a table ("Seznam :"): choosing a row makes it the table's
// current record, and the list follows the current record.
class DBGrid : public QTableView
{
    Q_OBJECT

public:
    DBGrid(store::DbfTable *table, const QList<TableModel::Column> &columns, QWidget *parent = nullptr);
    TableModel *tableModel() const { return m_model; }
    void setColumnWidths(const QList<int> &widths);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fitColumns();
    void keepRoomForColumns();
    void followTable();
    void chooseRow(const QModelIndex &current);

    TableModel *m_model;
    bool m_following = false;
    bool m_widthsGiven = false; // by the screen, or fitted when first shown
};

} // namespace ui
