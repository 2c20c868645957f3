#pragma once

#include "store/DbfTable.h"

#include "FieldLink.h"

#include <QComboBox>


namespace ui {

// A drop-down of fixed items bound to a field: the items are the only values offered, and
// choosing one (from the open list, or with the keys while the box has the focus) stores it;
// the wheel over the closed box scrolls the form and changes nothing.
class DBComboBox : public QComboBox
{
    Q_OBJECT

public:
    DBComboBox(store::DbfTable *table, const QString &field, const QStringList &items, QWidget *parent = nullptr);

    void bind(store::DbfTable *table, const QString &field) { m_link->bind(table, field); }
    store::DbfTable *table() const { return m_link->table(); }
    QString field() const { return m_link->field(); }

signals:
    void exited();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void refresh();
    void choose(int index);

    FieldLink *m_link;
};

} // namespace ui
