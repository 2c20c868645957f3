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

// The form of a word that goes with a count: one for 1, few for 2 to 4, many for 0 and 5 and
// more ("1 záznam", "3 záznamy", "5 záznamů"; in another case "1 poli", "3 polím", "5 polím").
QString plural(qint64 count, const QString &one, const QString &few, const QString &many);
// The count followed by that form: "3 záznamy".
QString counted(qint64 count, const QString &one, const QString &few, const QString &many);
// A count of records in the accusative, as in "hlavička uvádí 3 záznamy".
QString recordsText(qint64 count);

} // namespace store::czech
