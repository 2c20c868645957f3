#include "FieldLink.h"

#include "Dialogs.h"

#include "store/DbfTable.h"

#include <QFocusEvent>
#include <QWidget>

#include <utility>

namespace ui {

namespace {

bool isOwnFocusChange(Qt::FocusReason reason)
{
    // Another window or a popup taking the focus is no leaving of the control.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

FieldLink::FieldLink(QWidget *control)
    : QObject(control)
    , m_control(control)
{
}

void FieldLink::bind(store::DbfTable *table, const QString &field)
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_table = table;
    m_field = field;
    if (m_table) {
        m_connections << connect(m_table, &store::DbfTable::recordChanged, this, [this](int f) {
            if (f < 0 || f == fieldIndex())
                emit refreshNeeded();
        });
        const auto reshow = [this] {
            emit attributesChanged();
            emit refreshNeeded();
        };
        m_connections << connect(m_table, &store::DbfTable::dataSetChanged, this, reshow);
        m_connections << connect(m_table, &store::DbfTable::fieldAttributesChanged, this, reshow);
        m_connections << connect(m_table, &store::DbfTable::updateRecord, this, &FieldLink::storeRequested);
    }
    emit attributesChanged();
    emit refreshNeeded();
}

int FieldLink::fieldIndex() const
{
    return m_table ? m_table->fieldIndex(m_field) : -1;
}

bool FieldLink::isActive() const
{
    return m_table && m_table->isOpen() && fieldIndex() >= 0;
}

QString FieldLink::value() const
{
    return isActive() ? m_table->value(fieldIndex()) : QString();
}

bool FieldLink::beginEdit()
{
    if (!isActive())
        return false;
    if (m_table->isEditing() || m_table->edit())
        return true;
    if (!m_table->errorString().isEmpty())
        Dialogs::error(m_control, m_table->errorString());
    return false;
}

bool FieldLink::store(const QString &value)
{
    return beginEdit() && m_table->setValue(fieldIndex(), value);
}

bool FieldLink::entered(const QFocusEvent *event)
{
    m_hasFocus = true;
    return isOwnFocusChange(event->reason());
}

bool FieldLink::left(const QFocusEvent *event)
{
    // An exit handler that takes the focus back makes Qt send a focus-out to the widget the
    // focus was on its way to, which never had it: that is no leaving.
    const bool hadFocus = std::exchange(m_hasFocus, false);
    return hadFocus && isOwnFocusChange(event->reason());
}

} // namespace ui
