#include "DBLookupComboBox.h"

#include "Dialogs.h"

#include "store/DbfTable.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QTableView>
#include <QWheelEvent>

namespace ui {

DBLookupComboBox::DBLookupComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_model(new TableModel(nullptr, {}, this))
{
    setEditable(false);
    // The wheel over a drop-down that the user is not in scrolls the form; it changes nothing.
    setFocusPolicy(Qt::StrongFocus);
    setMaxVisibleItems(20);
    setModel(m_model);
    connect(this, &QComboBox::activated, this, &DBLookupComboBox::choose);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DBLookupComboBox::refresh);
}

void DBLookupComboBox::bind(store::DbfTable *table, const QString &field)
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_table = table;
    m_field = field;
    if (m_table) {
        m_connections << connect(m_table, &store::DbfTable::recordChanged, this, [this](int f) {
            if (f < 0 || f == m_table->fieldIndex(m_field))
                refresh();
        });
        m_connections << connect(m_table, &store::DbfTable::dataSetChanged, this, &DBLookupComboBox::refresh);
    }
    refresh();
}

void DBLookupComboBox::setListSource(store::DbfTable *list, const QString &keyField, const QStringList &listFields,
                                     const QString &displayField)
{
    QList<TableModel::Column> columns;
    for (const QString &f : listFields)
        columns.append({f, f});
    // Hidden at the end: the closed box's column and the key.
    columns.append({displayField, displayField});
    columns.append({keyField, keyField});
    m_model->setColumns(columns);
    m_model->setTable(list);
    setModelColumn(int(columns.size()) - 2);
    m_listColumns = int(listFields.size());
    if (m_view)
        hideExtraColumns();
    refresh();
}

void DBLookupComboBox::setListTable(store::DbfTable *list)
{
    m_model->setTable(list);
}

void DBLookupComboBox::hideExtraColumns()
{
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_view->setColumnHidden(c, c >= m_listColumns);
}

QString DBLookupComboBox::shownKey() const
{
    return currentIndex() < 0 ? QString() : m_model->storedValue(currentIndex(), keyColumn());
}

void DBLookupComboBox::refresh()
{
    m_refreshing = true;
    const bool active = m_table && m_table->isOpen();
    const QString value = active ? m_table->value(m_field) : QString();
    // An empty field shows an empty box: the empty code of a list is a group heading, no entry.
    const int row = value.isEmpty() ? -1 : m_model->findRow(keyColumn(), value);
    setCurrentIndex(active ? row : -1);
    m_refreshing = false;
}

void DBLookupComboBox::choose(int row)
{
    if (m_refreshing || !m_table || row < 0)
        return;
    store::DbfTable *list = m_model->table();
    const QString key = m_model->storedValue(row, keyColumn());
    if (!m_table->isEditing() && !m_table->edit()) {
        if (!m_table->errorString().isEmpty())
            Dialogs::error(this, m_table->errorString());
        refresh();
        return;
    }
    if (list)
        list->goToRow(row);
    m_table->setValue(m_field, key);
    refresh();
}

void DBLookupComboBox::showPopup()
{
    emit dropDown();
    if (!m_view) {
        // The list view of the columns side by side is made when first needed: a screen has
        // many drop-downs and most never drop down.
        m_view = new QTableView(this);
        m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_view->horizontalHeader()->setVisible(false);
        m_view->verticalHeader()->setVisible(false);
        m_view->setShowGrid(false);
        m_view->setWordWrap(false);
        const int column = modelColumn();
        setView(m_view);
        setModelColumn(column);
        hideExtraColumns();
    }
    m_view->resizeColumnsToContents();
    int width = 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (!m_view->isColumnHidden(c))
            width += m_view->columnWidth(c);
    }
    m_view->setMinimumWidth(std::max(width + 24, this->width()));
    // The box measures its list by the rows' cells in the column it shows when closed, which the
    // list hides: shown while it measures, the list drops down with all its rows' height.
    const int column = modelColumn();
    const bool hidden = m_view->isColumnHidden(column);
    m_view->setColumnHidden(column, false);
    QComboBox::showPopup();
    m_view->setColumnHidden(column, hidden);
}

void DBLookupComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // The chosen row is stored after the popup hides; the close-up comes after that.
    QMetaObject::invokeMethod(this, &DBLookupComboBox::closedUp, Qt::QueuedConnection);
}

void DBLookupComboBox::focusInEvent(QFocusEvent *event)
{
    m_hasFocus = true;
    QComboBox::focusInEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit entered();
}

void DBLookupComboBox::focusOutEvent(QFocusEvent *event)
{
    const bool hadFocus = std::exchange(m_hasFocus, false);
    QComboBox::focusOutEvent(event);
    if (hadFocus && event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit exited();
}

void DBLookupComboBox::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace ui
