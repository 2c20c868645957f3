#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QFocusEvent;
class QWidget;

namespace store {
class DbfTable;
}

namespace ui {

// The binding of one data-aware control to one field of a table's current record, kept apart
// from the control (as QDataWidgetMapper keeps its widget, section and property): the table and
// the field, the subscriptions to the table's notifications, putting the record into editing,
// storing a value, and telling a real leaving of the control from a focus change that is none.
// Every bound control can be rebound to another field (a paged month or slot).
class FieldLink : public QObject
{
    Q_OBJECT

public:
    // The control shows the field and is the parent of the messages.
    explicit FieldLink(QWidget *control);

    void bind(store::DbfTable *table, const QString &field);
    QWidget *control() const { return m_control; }
    store::DbfTable *table() const { return m_table; }
    QString field() const { return m_field; }
    int fieldIndex() const;
    // An open table that has the field.
    bool isActive() const;
    // The field's value in the current record, empty when not active.
    QString value() const;

    // Puts the record into editing (on a table without records a new one is begun). A table
    // that refuses is reported with its message, the same for every control.
    bool beginEdit();
    // Puts the record into editing and assigns the value; false when refused.
    bool store(const QString &value);

    // The control's focus events. entered() is true for a focus the user brought (not a
    // window or popup coming back); left() is true when the control really had the focus and
    // lost it to another control of the window, not when an exit handler elsewhere took the
    // focus back before it arrived, nor to another window or a popup.
    bool entered(const QFocusEvent *event);
    bool left(const QFocusEvent *event);

signals:
    // The control shows the field's value again.
    void refreshNeeded();
    // The field's attributes (its edit mask) changed; a refresh follows.
    void attributesChanged();
    // A post asks the control for what the user typed.
    void storeRequested();

private:
    QWidget *m_control;
    QPointer<store::DbfTable> m_table;
    QString m_field;
    QList<QMetaObject::Connection> m_connections;
    bool m_hasFocus = false;
};

} // namespace ui
