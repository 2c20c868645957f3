#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace store {

class DbfTable;

// Record routines shared by the screens, in the forms that need no window. The edits attach the
// filters and checks and add the beep, the message box and the focus.

// Goes from the first record to the first whose field equals the value (exact, case-sensitive).
// When none does the table is left on its last record. On an empty table an empty value is found.
bool LocateValue(DbfTable &table, QStringView field, const QString &value);
bool LocateTwoValues(DbfTable &table, QStringView field1, const QString &value1,
                     QStringView field2, const QString &value2);

// The typed character that a whole-number edit takes: the digits and backspace; anything else
// gives a null character (discarded).
QChar DigitKeyFilter(QChar typed);
// The typed character that a decimal-number edit takes, judged against the edit's text before
// the character is applied: a ',' becomes '.', and a '.' is taken only while the text has none.
QChar DecimalKeyFilter(const QString &currentText, QChar typed);

// The messages of the establishment identifier check for the identifier's digits (the edit's
// text without the separators of its mask): none when it is valid.
QStringList CheckIdf(const QString &digits);
inline const QString kIdfLengthMessage = QStringLiteral("ČKÚ_IČP_R nemá 9 znaků.");
inline const QString kIdfLastDigitMessage = QStringLiteral("Poslední znak ČKÚ_IČP_R musí být \"1\".");
// The identifier as its edit mask shows it: the digits in groups of five, three and one
// ("12345 678 1"); a shorter text gives the groups it has.
QString IdfText(const QString &digits);

// The three-digit form of a number field's value: at most its first 3 characters, filled with
// leading zeros; an empty value stays empty.
QString PadThreeDigits(const QString &value);

// The message for a date edit being left: empty when the text (at most its first 10 characters)
// is empty or a valid date d.M.yyyy.
QString CheckDateExit(const QString &text);

QString PointToComma(const QString &text);
// A printed value that reads as the number zero becomes empty; anything else is left as it is.
void BlankZero(QString &text);

} // namespace store
