#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The Czech conventions the program keeps whatever the machine's locale: decimal comma when a
// number is read or shown, the short date d.M.yyyy.
namespace store::czech {

// A decimal number written with ',' as its decimal separator: optional blanks around it, an
// optional sign, digits with at most one ',', an optional exponent ("1,5", "-0,25", "2E3").
std::optional<double> parseNumber(const QString &text);

// A stored decimal, which has '.' as its decimal point ("12.5"), read as a number.
std::optional<double> parseStoredNumber(const QString &text);

// A whole number as the integer conversion reads it: an optional sign and decimal digits, or
// hexadecimal digits after '$' or "0x"; it must fit a signed 32-bit integer.
std::optional<qint32> parseInteger(const QString &text);

// A date in the short format day.month.year ("1.2.2006", "01.02.2006"); a two-digit year lies in
// the century window around now, a missing year is the current one.
std::optional<QDate> parseDate(const QString &text);

// Today's date in the short format ("22.12.2026").
QString todayText();
QString dateText(const QDate &date);

} // namespace store::czech
