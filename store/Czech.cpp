/*
 * Reads and writes numbers, dates and counts in Czech notation, and also reads numbers with a
 * decimal point. The parsers trim the text and return nothing unless all of it fits, so a caller
 * can tell bad input from zero. The two decimal readers share one scanner and differ only in the
 * decimal mark. Dates without a full year depend on Clock, so a time fixed there also changes what
 * they mean.
 */
#include "Czech.h"

#include "Clock.h"

#include <QStringList>
#include <QVarLengthArray>
#include <charconv>
#include <cmath>

namespace store::czech {

namespace {

std::optional<double> parseWith(const QString &text, QChar decimal)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    // The number in C notation for from_chars, which never looks at the process locale: after the
    // application object has set it from a Czech desktop, strtod would stop at the '.'. Numbers
    // are short; a table's worth of them is read without allocating.
    QVarLengthArray<char, 64> c;
    // A plus is dropped because from_chars refuses it in front of a number, though it takes one in
    // the exponent.
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-')
            c.append('-');
        ++i;
    }
    bool digits = false;
    // isDigit also accepts digits of other scripts; the bound keeps to ASCII, so that the cast to
    // char loses nothing.
    while (i < n && t[i].isDigit() && t[i].unicode() < 0x80) {
        c.append(char(t[i++].unicode()));
        digits = true;
    }
    if (i < n && t[i] == decimal) {
        c.append('.');
        ++i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 0x80) {
            c.append(char(t[i++].unicode()));
            digits = true;
        }
    }
    // One digit on either side of the mark is enough: with a comma as the mark, ",5" and "5," are
    // numbers, a lone "," or "-" is not.
    if (!digits)
        return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        c.append('e');
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            c.append(char(t[i++].unicode()));
        bool expDigits = false;
        while (i < n && t[i].isDigit() && t[i].unicode() < 0x80) {
            c.append(char(t[i++].unicode()));
            expDigits = true;
        }
        if (!expDigits)
            return std::nullopt;
    }
    // Anything left over refuses the whole text, so "1.5" is no number when the mark is a comma.
    if (i != n)
        return std::nullopt;
    double value = 0;
    const char *end = c.constData() + c.size();
    const auto [ptr, ec] = std::from_chars(c.constData(), end, value);
    if (ec == std::errc::result_out_of_range) {
        // Too small to tell from zero reads as zero, as it always has; too large is no number.
        const auto e = std::find(c.begin(), c.end(), 'e');
        // from_chars reports both extremes as out of range, so the sign of the exponent decides:
        // "1e-400" gives 0, "1e400" nothing.
        if (e == c.end() || e + 1 == c.end() || *(e + 1) != '-')
            return std::nullopt;
        return c.front() == '-' ? -0.0 : 0.0;
    }
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> parseNumber(const QString &text)
{
    return parseWith(text, u',');
}

std::optional<double> parseStoredNumber(const QString &text)
{
    return parseWith(text, u'.');
}

std::optional<qint32> parseInteger(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        negative = t[i++] == u'-';
    int base = 10;
    if (i < t.size() && t[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= t.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < t.size(); ++i) {
        const char16_t u = t[i].unicode();
        int digit;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (base == 16 && u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else if (base == 16 && u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        else
            return std::nullopt;
        value = value * base + digit;
        // Tested after each digit, so value fits 32 bits before the next multiplication and cannot
        // overflow 64 bits, however long the text is.
        if (value > qint64(0xFFFFFFFF))
            return std::nullopt;
    }
    if (base == 16) {
        // Hexadecimal digits give the 32 bits as they stand; a sign negates them in 32 bits.
        const auto bits = static_cast<quint32>(value);
        // "$FFFFFFFF" gives -1, and so does "-$1".
        return static_cast<qint32>(negative ? 0u - bits : bits);
    }
    // Negated in 64 bits before the range test, so "-2147483648" passes while "2147483648" does
    // not.
    if (negative)
        value = -value;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(value);
}

std::optional<QDate> parseDate(const QString &text)
{
    QString t = text.trimmed();
    if (t.endsWith(u'.')) // "1.2.2006." and "1.2."
        t.chop(1);
    if (t.isEmpty())
        return std::nullopt;
    const QStringList parts = t.split(u'.');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        const QString p = parts.at(i).trimmed();
        // The limit of four characters also keeps toInt within range.
        if (p.isEmpty() || p.size() > 4)
            return std::nullopt;
        for (const QChar ch : p) {
            if (ch.unicode() < '0' || ch.unicode() > '9')
                return std::nullopt;
        }
        numbers[i] = p.toInt();
    }
    const int thisYear = Clock::today().year();
    int year = thisYear;
    if (parts.size() == 3) {
        year = numbers[2];
        if (parts.at(2).trimmed().size() <= 2) {
            // Two-digit years fall within the fifty years before and after now.
            const int pivot = thisYear - 50;
            // With 2024 as the current year, pivot is 1974: "80" becomes 1980, while "30" first
            // becomes 1930, lies below the pivot and moves to 2030.
            year += pivot / 100 * 100;
            if (year < pivot)
                year += 100;
        }
    }
    // QDate rejects days that do not exist, so "29.2." is a date only when the current year is a
    // leap year.
    const QDate date(year, numbers[1], numbers[0]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString dateText(const QDate &date)
{
    // No leading zeros: 5 March 2006 gives "5.3.2006", which parseDate reads back.
    return date.toString(QStringLiteral("d.M.yyyy"));
}

QString todayText()
{
    return dateText(Clock::today());
}

QString plural(qint64 count, const QString &one, const QString &few, const QString &many)
{
    const qint64 n = count < 0 ? -count : count;
    if (n == 1)
        return one;
    // Zero and everything from five up take the last form, 22 included.
    return n >= 2 && n <= 4 ? few : many;
}

QString counted(qint64 count, const QString &one, const QString &few, const QString &many)
{
    return QString::number(count) + u' ' + plural(count, one, few, many);
}

QString recordsText(qint64 count)
{
    return counted(count, QStringLiteral("záznam"), QStringLiteral("záznamy"), QStringLiteral("záznamů"));
}

} // namespace store::czech
