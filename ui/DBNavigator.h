#pragma once

#include "store/DbfTable.h"

#include <QPointer>
#include <QWidget>

class QToolButton;


namespace ui {

// A record navigator with chosen buttons. Its buttons take no focus, so a post from it stores
// the text of the edit that has the focus (through the table's updateRecord) without running
// that edit's exit handler; the navigator itself can take the focus when a screen moves it there.
class DBNavigator : public QWidget
{
    Q_OBJECT

public:
    enum Button { First = 1, Prior = 2, Next = 4, Last = 8, Insert = 16, Delete = 32, Post = 64, Cancel = 128 };
    Q_DECLARE_FLAGS(Buttons, Button)

    DBNavigator(store::DbfTable *table, Buttons buttons, QWidget *parent = nullptr);
    QToolButton *button(Button b) const;

private:
    void act(Button b);
    void updateButtons();

    QPointer<store::DbfTable> m_table;
    QList<QPair<Button, QToolButton *>> m_buttons;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DBNavigator::Buttons)

} // namespace ui
