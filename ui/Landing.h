#pragma once

#include <QString>

#include <memory>

class QDialog;
class QObject;
class QWidget;

namespace store {
class DbfTable;
}

namespace ui {

// Puts the focus into the control of a screen that shows the field: a paged slot (a month, a
// pollutant) is shown first, and of the visible controls bound to the field one that takes
// typing or a choice is preferred to a shaded one; the scrolling panel scrolls to it. False when
// the screen shows the field in no control (a row its layout hides).
bool focusField(QWidget *screen, const QString &field);

// Once the screen has been shown, its table moves to the live record at the row and the focus
// goes into the field (as focusField): how a finding of the check opens its sheet where it is.
// The landing lasts as long as the object returned; the caller keeps it while the screen is
// shown modally and drops it afterwards, so that a screen that never appeared does not land later.
std::unique_ptr<QObject> landOnShow(QDialog *screen, store::DbfTable *table, int row, const QString &field);

} // namespace ui
