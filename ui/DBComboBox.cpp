#include "DBComboBox.h"

#include "FieldLink.h"

#include "store/DbfTable.h"

#include <QFocusEvent>
#include <QWheelEvent>

namespace ui {

DBComboBox::DBComboBox(store::DbfTable *table, const QString &field, const QStringList &items, QWidget *parent)
    : QComboBox(parent)
    , m_link(new FieldLink(this))
{
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    addItems(items);
    connect(this, &QComboBox::activated, this, &DBComboBox::choose);
    connect(m_link, &FieldLink::refreshNeeded, this, &DBComboBox::refresh);
    bind(table, field);
}

void DBComboBox::refresh()
{
    setCurrentIndex(findText(m_link->value()));
}

void DBComboBox::choose(int index)
{
    // A refused choice shows the stored value again.
    if (index >= 0 && !m_link->store(itemText(index)))
        refresh();
}

void DBComboBox::focusInEvent(QFocusEvent *event)
{
    m_link->entered(event);
    QComboBox::focusInEvent(event);
}

void DBComboBox::focusOutEvent(QFocusEvent *event)
{
    const bool left = m_link->left(event);
    QComboBox::focusOutEvent(event);
    if (left)
        emit exited();
}

} // namespace ui

namespace ui {

void DBComboBox::wheelEvent(QWheelEvent *event)
{
    event->ignore(); // to the scrolling form
}

} // namespace ui
