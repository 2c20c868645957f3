#include "DBLookupComboBox.h"

#include "FieldLink.h"

#include "store/DbfTable.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QTableView>

namespace ui {

DBLookupComboBox::DBLookupComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_link(new FieldLink(this))
    , m_model(new TableModel(nullptr, {}, this))
{
    connect(m_link, &FieldLink::refreshNeeded, this, &DBLookupComboBox::refresh);
    setEditable(false);
    setMaxVisibleItems(20);
    setModel(m_model);
    connect(this, &QComboBox::activated, this, &DBLookupComboBox::choose);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DBLookupComboBox::refresh);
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
    const bool active = m_link->isActive();
    const QString value = m_link->value();
    // An empty field shows an empty box: the empty code of a list is a group heading, no entry.
    const int row = value.isEmpty() ? -1 : m_model->findRow(keyColumn(), value);
    setCurrentIndex(active ? row : -1);
    m_refreshing = false;
}

void DBLookupComboBox::choose(int row)
{
    if (m_refreshing || row < 0)
        return;
    store::DbfTable *list = m_model->table();
    const QString key = m_model->storedValue(row, keyColumn());
    if (!m_link->beginEdit()) {
        refresh();
        return;
    }
    if (list)
        list->goToRow(row);
    m_link->store(key);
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
    QComboBox::showPopup();
}

void DBLookupComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // The chosen row is stored after the popup hides; the close-up comes after that.
    QMetaObject::invokeMethod(this, &DBLookupComboBox::closedUp, Qt::QueuedConnection);
}

void DBLookupComboBox::focusInEvent(QFocusEvent *event)
{
    const bool own = m_link->entered(event);
    QComboBox::focusInEvent(event);
    if (own)
        emit entered();
}

void DBLookupComboBox::focusOutEvent(QFocusEvent *event)
{
    const bool left = m_link->left(event);
    QComboBox::focusOutEvent(event);
    if (left)
        emit exited();
}

} // namespace ui
