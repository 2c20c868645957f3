#pragma once

#include "store/DbfTable.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QToolButton;


namespace ui {

// A record navigator with chosen buttons. Each button is an action of the window with its key
// (ui/Keys.h), shown in the button's hint, so that the keyboard does all the mouse does. The
// buttons take no focus, so a post from them or their keys stores the text of the edit that has
// the focus (through the table's updateRecord) without running that edit's exit handler; the
// navigator itself can take the focus when a screen moves it there.
class DBNavigator : public QWidget
{
    Q_OBJECT

public:
    enum Button { First = 1, Prior = 2, Next = 4, Last = 8, Insert = 16, Delete = 32, Post = 64, Cancel = 128 };
    Q_DECLARE_FLAGS(Buttons, Button)

    DBNavigator(store::DbfTable *table, Buttons buttons, QWidget *parent = nullptr);
    QToolButton *button(Button b) const;
    QAction *action(Button b) const;

private:
    void act(Button b);
    void updateButtons();

    QPointer<store::DbfTable> m_table;
    struct Item
    {
        Button button;
        QAction *action;
        QToolButton *widget;
    };
    QList<Item> m_items;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DBNavigator::Buttons)

} // namespace ui
