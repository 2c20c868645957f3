/*
 * Presents a table's records to Qt views through a cached row count and a cached list of field
 * positions. Both caches are rebuilt together in reset(), which runs when the table or the columns
 * are replaced and when the table reports a changed data set. Reads go from data() through
 * storedValue() to the table, so cell values are not cached here.
 */
#include "TableModel.h"

#include "EditMask.h"

#include "store/DbfTable.h"

namespace ui {

TableModel::TableModel(store::DbfTable *table, const QList<Column> &columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(columns)
{
    setTable(table);
}

void TableModel::setTable(store::DbfTable *table)
{
    // Without this, a table replaced earlier would go on resetting this model.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_table = table;
    if (m_table) {
        m_connections << connect(m_table, &store::DbfTable::dataSetChanged, this, &TableModel::reset);
        m_connections << connect(m_table, &store::DbfTable::fieldAttributesChanged, this, [this] {
            if (m_rows > 0)
                emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
        });
        // Only a negative field number refreshes the row; a change reported for a single field is
        // passed over.
        m_connections << connect(m_table, &store::DbfTable::recordChanged, this, [this](int field) {
            if (field < 0)
                refreshCurrentRow();
        });
    }
    reset();
}

void TableModel::setColumns(const QList<Column> &columns)
{
    m_columns = columns;
    reset();
}

void TableModel::reset()
{
    beginResetModel();
    m_fieldIndexes.clear();
    // Keeps one entry per column, in the same order, with -1 while there is no table, so a column
    // number can index both lists.
    for (const Column &c : std::as_const(m_columns))
        m_fieldIndexes.append(m_table ? m_table->fieldIndex(c.field) : -1);
    m_rows = m_table && m_table->isOpen() ? m_table->recordCount() : 0;
    endResetModel();
}

void TableModel::refreshCurrentRow()
{
    // A posted change shows in the list; the rows themselves change only by dataSetChanged.
    if (!m_table || !m_table->isOpen())
        return;
    // dataChanged cannot announce added or removed rows, so a differing count needs a full reset:
    // with 5 rows cached and 6 in the table, views are rebuilt.
    if (m_table->recordCount() != m_rows) {
        reset();
        return;
    }
    const int row = m_table->row();
    if (row >= 0 && row < m_rows)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

QString TableModel::storedValue(int row, int column) const
{
    if (!m_table || column < 0 || column >= m_fieldIndexes.size())
        return QString();
    return m_table->valueAt(row, m_fieldIndexes.at(column));
}

int TableModel::findRow(int column, const QString &value) const
{
    // Compares stored text exactly, so a value formatted by the edit mask may not match.
    for (int row = 0; row < m_rows; ++row) {
        if (storedValue(row, column) == value)
            return row;
    }
    return -1;
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const QString value = storedValue(index.row(), index.column());
    if (role == Qt::DisplayRole) {
        // Only the display role is masked; the edit role gets the stored text.
        const QString mask = m_table->editMask(m_fieldIndexes.at(index.column()));
        if (!mask.isEmpty())
            return EditMask(mask).display(value);
    }
    return value;
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace ui
