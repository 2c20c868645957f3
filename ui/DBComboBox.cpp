/*
 * Ties a drop-down of fixed items to one field of a table in both directions. The table's signals
 * run refresh, which selects the item matching the stored value, and the user's choice runs
 * choose, which stores the item's text. Refreshing stores nothing back, since Qt emits activated
 * for the user's choice and not for setCurrentIndex.
 */
#include "DBComboBox.h"

#include "store/DbfTable.h"

#include <QFocusEvent>
#include <QWheelEvent>

namespace ui {

DBComboBox::DBComboBox(store::DbfTable *table, const QString &field, const QStringList &items, QWidget *parent)
    : QComboBox(parent)
    , m_table(table)
    , m_field(field)
{
    setEditable(false);
    // The wheel over a drop-down that the user is not in scrolls the form; it changes nothing.
    setFocusPolicy(Qt::StrongFocus);
    addItems(items);
    connect(this, &QComboBox::activated, this, &DBComboBox::choose);
    if (m_table) {
        connect(m_table, &store::DbfTable::recordChanged, this, [this](int f) {
            if (f < 0 || f == m_table->fieldIndex(m_field))
                refresh();
        });
        connect(m_table, &store::DbfTable::dataSetChanged, this, &DBComboBox::refresh);
    }
    refresh();
}

void DBComboBox::refresh()
{
    const QString value = m_table && m_table->isOpen() ? m_table->value(m_field) : QString();
    // A value that is not among the items gives -1: the box shows blank and the field keeps its
    // value.
    setCurrentIndex(findText(value));
}

void DBComboBox::choose(int index)
{
    if (!m_table || index < 0)
        return;
    if (!m_table->isEditing() && !m_table->edit())
        return;
    m_table->setValue(m_field, itemText(index));
}

void DBComboBox::focusInEvent(QFocusEvent *event)
{
    m_hasFocus = true;
    QComboBox::focusInEvent(event);
}

void DBComboBox::focusOutEvent(QFocusEvent *event)
{
    const bool hadFocus = std::exchange(m_hasFocus, false);
    QComboBox::focusOutEvent(event);
    // Opening the list or switching windows does not count as leaving the box.
    if (hadFocus && event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit exited();
}

void DBComboBox::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace ui
