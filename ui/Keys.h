#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;

// The keys of the sheets, declared once: every screen's navigator and pager takes them from
// here, their hints show them, and ui/README.md lists them. The platform's own sequences are
// used where Qt has one (new, save, cancel); the others are chosen so that no edit or list of a
// sheet takes them for itself (Ctrl+Home and Ctrl+End move the caret of an edit, Del deletes a
// character).
namespace ui::keys {

QKeySequence firstRecord();  // Ctrl+Shift+Up
QKeySequence priorRecord();  // Ctrl+Up
QKeySequence nextRecord();   // Ctrl+Down
QKeySequence lastRecord();   // Ctrl+Shift+Down
QKeySequence newRecord();    // QKeySequence::New, Ctrl+N
QKeySequence deleteRecord(); // Ctrl+D (one of X11's QKeySequence::Delete)
QKeySequence deleteInList(); // Del, in the list "Seznam" only
QKeySequence saveRecord();   // QKeySequence::Save, Ctrl+S
QKeySequence cancelEdit();   // QKeySequence::Cancel, Esc; a second Esc closes the sheet
QKeySequence priorSlot();    // Ctrl+PgUp: the previous month or pollutant
QKeySequence nextSlot();     // Ctrl+PgDown: the next month or pollutant

// A control's hint with its key as the user's desktop writes it: "Další měsíc (Ctrl+PgDown)".
QString hint(const QString &text, const QKeySequence &key);

// An action of a window with its key and the hint that shows it.
QAction *makeAction(QObject *parent, const QString &text, const QKeySequence &key);

} // namespace ui::keys
