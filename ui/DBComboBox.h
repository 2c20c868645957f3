#pragma once

#include "store/DbfTable.h"

#include <QComboBox>
#include <QPointer>


namespace ui {

// A drop-down of fixed items bound to a field: the items are the only values offered, and
// choosing one stores it.
class DBComboBox : public QComboBox
{
    Q_OBJECT

public:
    DBComboBox(store::DbfTable *table, const QString &field, const QStringList &items, QWidget *parent = nullptr);

signals:
    void exited();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void refresh();
    void choose(int index);

    QPointer<store::DbfTable> m_table;
    QString m_field;
    bool m_hasFocus = false;
};

} // namespace ui
