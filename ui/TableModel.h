#pragma once

#include "store/DbfTable.h"

#include <QAbstractTableModel>
#include <QPointer>


namespace ui {

// The live records of a table as rows, with chosen fields as columns. One model type serves
// every record list ("Seznam :"), the establishments drop-downs and the code-list drop-downs.
// Values are shown through the field's edit mask; the model follows the table's notifications.
class TableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Column
    {
        QString field;
        QString title;
    };

    TableModel(store::DbfTable *table, const QList<Column> &columns, QObject *parent = nullptr);

    void setTable(store::DbfTable *table);
    void setColumns(const QList<Column> &columns);
    store::DbfTable *table() const { return m_table; }
    const QList<Column> &columns() const { return m_columns; }
    // The stored (unmasked) value at a row and column.
    QString storedValue(int row, int column) const;
    // The first row whose field has this value, -1 when none.
    int findRow(int column, const QString &value) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void reset();
    void refreshCurrentRow();

    QPointer<store::DbfTable> m_table;
    QList<Column> m_columns;
    QList<int> m_fieldIndexes;
    QList<QMetaObject::Connection> m_connections;
    int m_rows = 0;
};

} // namespace ui
