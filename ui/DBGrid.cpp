#include "DBGrid.h"

#include "Dialogs.h"
#include "EditMask.h"

#include "store/DbfTable.h"

#include <QHeaderView>
#include <QStyle>

namespace ui {

DBGrid::DBGrid(store::DbfTable *table, const QList<TableModel::Column> &columns, QWidget *parent)
    : QTableView(parent)
    , m_model(new TableModel(table, columns, this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // One stop of Tab: the arrows move between the records, Tab goes on to "Seřadit".
    setTabKeyNavigation(false);
    setAlternatingRowColors(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DBGrid::chooseRow);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DBGrid::followTable);
    if (table)
        connect(table, &store::DbfTable::afterScroll, this, &DBGrid::followTable);
    followTable();
}

void DBGrid::showEvent(QShowEvent *event)
{
    // Fitted when first shown, once the screen has given its fields their masks.
    if (!m_widthsGiven) {
        fitColumns();
        m_widthsGiven = true;
    }
    QTableView::showEvent(event);
}

void DBGrid::fitColumns()
{
    // Each column as wide as its heading or its field's width of digits, whichever is wider, so
    // that a list of short fields fits the narrow "Seznam :" whole, without a scroll bar across.
    store::DbfTable *table = m_model->table();
    const int padding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int index = table ? table->fieldIndex(m_model->columns().at(c).field) : -1;
        int field = 0;
        if (index >= 0) {
            const QString digits(table->fieldWidth(index), u'0');
            const EditMask mask(table->editMask(index));
            field = fontMetrics().horizontalAdvance(mask.isNull() ? digits : mask.display(digits)) + padding;
        }
        setColumnWidth(c, std::max(horizontalHeader()->sectionSizeHint(c), field));
    }
}

void DBGrid::setColumnWidths(const QList<int> &widths)
{
    m_widthsGiven = true;
    for (int i = 0; i < widths.size(); ++i)
        setColumnWidth(i, widths.at(i));
}

void DBGrid::followTable()
{
    store::DbfTable *table = m_model->table();
    // A frozen table (a sort's walk) is followed once it is enabled again, by the model's reset.
    if (!table || !selectionModel() || table->controlsDisabled())
        return;
    m_following = true;
    const int row = table->row();
    if (row >= 0 && row < m_model->rowCount()) {
        const QModelIndex index = m_model->index(row, 0);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    } else {
        selectionModel()->clearSelection();
    }
    m_following = false;
}

void DBGrid::chooseRow(const QModelIndex &current)
{
    if (m_following || !current.isValid())
        return;
    store::DbfTable *table = m_model->table();
    if (!table || current.row() == table->row())
        return;
    if (!table->goToRow(current.row())) {
        // A record that cannot be saved keeps the list on it.
        if (!table->errorString().isEmpty())
            Dialogs::error(this, table->errorString());
        followTable();
    }
}

} // namespace ui
