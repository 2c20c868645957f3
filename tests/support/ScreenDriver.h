#pragma once

#include "ui/DBNavigator.h"

#include <QString>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

class QAbstractButton;
class QDialog;

namespace ui {
class DBEdit;
class DBLookupComboBox;
class SheetFrame;
}

// What the user does on a screen, for the tests of every screen: controls found by their
// object names, clicks, choices in drop-downs and typing, all through real events.
namespace gui {

// The screen's control of this name and class; fails the test when there is none.
template <typename T>
T *control(const QWidget *screen, const QString &name)
{
    T *w = screen->findChild<T *>(name);
    EXPECT_NE(w, nullptr) << "no control " << name.toStdString();
    return w;
}

// The window's caption as its title bar shows it: without the mark of an edit in progress.
QString caption(const QWidget *window);
// A mouse click on a button.
void click(QAbstractButton *button);
// A click on a button of the screen's record navigator.
void click(ui::SheetFrame *screen, ui::DBNavigator::Button button);
// Opens the drop-down with the focus in it and chooses the row with this key, as the user does.
void choose(ui::DBLookupComboBox *lookup, const QString &key);
// Puts the focus into the edit, clears it and types the text key by key.
void type(ui::DBEdit *edit, const QString &text);
// Moves the focus to the widget as the user's Tab would (the widget the focus leaves runs its
// exit handler).
void leaveTo(QWidget *widget);

// Drivers of the pickers for ScriptedDialogs::screens, which press the picker's OK button:
// the device picker chooses the first row whose cell in the column (0 is "29.", 3 is "32.")
// holds the value, its empty first row for an empty value; the code picker the node whose
// label begins with the text. A value the picker does not list fails the test.
std::function<int(QDialog *)> choosesDevice(const QString &value, int column = 0);
std::function<int(QDialog *)> choosesCode(const QString &labelStart);
// A driver that cancels whatever window it gets.
std::function<int(QDialog *)> cancels();

} // namespace gui
