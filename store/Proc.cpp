/*
 * Helpers for finding records and for checking and shaping typed text. The two searches move the
 * table's current record and leave it where they stop; the others work on the text alone, and the
 * checks return their messages instead of showing them.
 */
#include "Proc.h"

#include "Czech.h"
#include "DbfTable.h"

namespace store {

namespace {
constexpr QChar kBackspace = QChar(0x08);
}

bool LocateValue(DbfTable &table, QStringView field, const QString &value)
{
    const int index = table.fieldIndex(field);
    table.first();
    // The value is compared before the end is tested, so the final comparison decides whether the
    // loop stopped on a match or merely ran out of records.
    while (table.value(index) != value && !table.eof())
        table.next();
    return table.value(index) == value;
}

bool LocateTwoValues(DbfTable &table, QStringView field1, const QString &value1,
                     QStringView field2, const QString &value2)
{
    const int index1 = table.fieldIndex(field1);
    const int index2 = table.fieldIndex(field2);
    const auto matches = [&] { return table.value(index1) == value1 && table.value(index2) == value2; };
    table.first();
    while (!matches() && !table.eof())
        table.next();
    return matches();
}

QChar DigitKeyFilter(QChar typed)
{
    if (typed == kBackspace || (typed >= u'0' && typed <= u'9'))
        return typed;
    return QChar();
}

QChar DecimalKeyFilter(const QString &currentText, QChar typed)
{
    // Done first, so that a comma also counts as a second point: after "1.5" it is refused.
    if (typed == u',')
        typed = u'.';
    if (typed == kBackspace || (typed >= u'0' && typed <= u'9'))
        return typed;
    if (typed == u'.' && !currentText.contains(u'.'))
        return typed;
    return QChar();
}

QStringList CheckIdf(const QString &digits)
{
    const QString idf = digits.left(9);
    QStringList messages;
    // Both checks always run, so "1234" gives two messages. Characters past the ninth are cut off
    // beforehand and go unnoticed.
    if (idf.size() != 9)
        messages.append(kIdfLengthMessage);
    if (!idf.endsWith(u'1'))
        messages.append(kIdfLastDigitMessage);
    return messages;
}

QString IdfText(const QString &digits)
{
    QString shown = digits.left(5);
    if (digits.size() > 5)
        shown += QLatin1Char(' ') + digits.mid(5, 3);
    // With "123456781" this adds the last group, giving "12345 678 1".
    if (digits.size() > 8)
        shown += QLatin1Char(' ') + digits.mid(8);
    return shown;
}

QString PadThreeDigits(const QString &value)
{
    QString v = value.left(3);
    if (v.isEmpty())
        return v;
    // "7" becomes "007", while "1234" was already cut to "123".
    while (v.size() < 3)
        v.prepend(u'0');
    return v;
}

QString CheckDateExit(const QString &text)
{
    const QString t = text.left(10);
    if (t.isEmpty() || czech::parseDate(t))
        return QString();
    return u'"' + t + QStringLiteral("\" není platné datum.");
}

QString PointToComma(const QString &text)
{
    QString t = text;
    t.replace(u'.', u',');
    return t;
}

void BlankZero(QString &text)
{
    // Only a copy gets the comma; a text that is kept still has its point.
    const auto number = czech::parseNumber(PointToComma(text));
    if (number && *number == 0.0)
        text.clear();
}

} // namespace store
