#pragma once

#include <QString>

class QWidget;

namespace store {
class DbfTable;
class Progress;
}

namespace ui {

class DBEdit;

// The shared record routines as the edits use them: with the beep, the message box and the
// focus put back.

// The establishment identifier in the edit: nine characters, the last "1". Each fault beeps and
// shows its message; the focus goes back into the edit. True when valid.
bool CheckIdf(DBEdit *edit);
// Runs when a three-digit number edit is left: puts the record into editing (on an empty table
// this begins a new record) and fills a non-empty value with leading zeros.
void PadThreeDigits(DBEdit *edit);
// Runs when a date edit is left: a text that is no date d.M.yyyy is reported, the focus goes back.
bool CheckDateExit(DBEdit *edit);

// "Seřadit": the table rewritten in the keys' order behind the progress window; a failure is
// shown with its message. False when the sort failed.
bool SortTable(QWidget *parent, store::DbfTable *table, const QString &key1, const QString &key2,
               const QString &key3, store::Progress *progress);

} // namespace ui
