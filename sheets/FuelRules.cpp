#include "FuelRules.h"

#include "store/Czech.h"
#include "store/DbfTable.h"
#include "store/Proc.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace sheets::fuel {

namespace {

// Strips the zeros after the decimal point and the point itself when nothing follows it.
QString withoutTrailingZeros(QString text)
{
    if (!text.contains(u'.'))
        return text;
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// A text that a conversion reads: empty or no number give nothing, and the latter a message.
std::optional<double> readNumber(const QString &text, QString *message)
{
    const auto value = store::czech::parseStoredNumber(text);
    if (!value && message->isEmpty())
        *message = notANumberMessage(text);
    return value;
}

// The divisor that turns a content of the fuel as received into the content in its dry matter:
// none when the water text is no number; 0 when it leaves no dry matter (100 % or more).
std::optional<double> dryMatterShare(const QString &water, QString *message)
{
    const auto wr = readNumber(water.left(10), message);
    if (!wr)
        return std::nullopt;
    return *wr >= 100 ? 0.0 : 1.0 - *wr / 100.0;
}

} // namespace

QString monthSuffix(int month)
{
    return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

QString monthName(int month)
{
    static const QStringList names = {
        QStringLiteral("Leden"),    QStringLiteral("Únor"),     QStringLiteral("Březen"), QStringLiteral("Duben"),
        QStringLiteral("Květen"),   QStringLiteral("Červen"),   QStringLiteral("Červenec"), QStringLiteral("Srpen"),
        QStringLiteral("Září"),     QStringLiteral("Říjen"),    QStringLiteral("Listopad"), QStringLiteral("Prosinec")};
    return month >= 1 && month <= 12 ? names.at(month - 1) : QString();
}

namespace {

QStringList makeMonthFields(int month)
{
    const QString mm = month == 0 ? QString() : monthSuffix(month);
    QStringList fields;
    for (const char *name : {"Spotreba", "Vyhrev", "Voda", "Popel", "PopelS", "Sira", "SiraS", "ProvHod"})
        fields.append(QLatin1String(name) + mm);
    return fields;
}

} // namespace

QStringList monthFields(int month)
{
    // Made once: the annual values and the check of a whole table ask for them record by record.
    static const std::array<QStringList, 13> fields = [] {
        std::array<QStringList, 13> all;
        for (int m = 0; m <= 12; ++m)
            all[std::size_t(m)] = makeMonthFields(m);
        return all;
    }();
    return month >= 0 && month <= 12 ? fields[std::size_t(month)] : makeMonthFields(month);
}

const QStringList &limitColumns()
{
    static const QStringList columns = {
        QStringLiteral("QMIN"),  QStringLiteral("Q"),  QStringLiteral("QMAX"),  QStringLiteral("WMIN"),
        QStringLiteral("W"),     QStringLiteral("WMAX"), QStringLiteral("ADMIN"), QStringLiteral("AD"),
        QStringLiteral("ADMAX"), QStringLiteral("SDMIN"), QStringLiteral("SD"), QStringLiteral("SDMAX")};
    return columns;
}

FuelRow fuelLimitsOf(store::DbfTable &fuelList, const QString &druhPal)
{
    FuelRow row;
    if (druhPal.isEmpty() || !store::LocateValue(fuelList, u"KOD", druhPal))
        return row;
    for (std::size_t i = 0; i < row.limits.values.size(); ++i) {
        const int index = fuelList.fieldIndex(limitColumns().at(qsizetype(i)));
        if (index < 0) {
            row.complete = false;
            return row;
        }
        const QString text = fuelList.value(index);
        if (text == u"X")
            continue;
        const auto value = store::czech::parseStoredNumber(text);
        if (!value) {
            row.complete = false;
            return row;
        }
        row.limits.values.at(i) = float(*value);
    }
    return row;
}

QString naturalGasHeatingValue(float q)
{
    if (q == FuelLimits::kNotGiven)
        return QString();
    return withoutTrailingZeros(QString::number(double(q), 'f', 2));
}

QList<QPair<QString, QString>> naturalGasValues(const FuelLimits &limits)
{
    const QString heating = naturalGasHeatingValue(limits.typical(Quantity::HeatingValue));
    QList<QPair<QString, QString>> values;
    for (int m = 1; m <= 12; ++m) {
        const QString mm = monthSuffix(m);
        if (!heating.isEmpty())
            values.append({QStringLiteral("Vyhrev") + mm, heating});
        for (const char *content : {"Voda", "Popel", "Sira"})
            values.append({QLatin1String(content) + mm, QStringLiteral("0")});
    }
    return values;
}

QString limitText(float limit)
{
    if (limit == FuelLimits::kNotGiven)
        return QStringLiteral("?");
    const QString fixed = QString::number(std::fabs(double(limit)), 'f', 2);
    const qsizetype point = fixed.indexOf(u'.');
    const QString whole = fixed.left(point);
    // The blank of the pattern stands before the last three integer digits, and stands also when
    // there are fewer of them.
    QString text = whole.left(std::max<qsizetype>(0, whole.size() - 3)) + u' ' + whole.right(3) + u',' + fixed.mid(point + 1);
    if (limit < 0)
        text.prepend(u'-');
    return text.left(10);
}

QString qualityName(Quantity q)
{
    switch (q) {
    case Quantity::HeatingValue:
        return QStringLiteral("výhřevnosti");
    case Quantity::Water:
        return QStringLiteral("vody");
    case Quantity::Ash:
        return QStringLiteral("popele");
    case Quantity::Sulphur:
        return QStringLiteral("síry");
    }
    return QString();
}

QString qualityRangeMessage(const QString &text, Quantity q, const FuelLimits &limits, int month)
{
    const float low = limits.lowest(q), typical = limits.typical(q), high = limits.highest(q);
    constexpr float none = FuelLimits::kNotGiven;
    if (low == none && typical == none && high == none)
        return QString();
    const auto value = store::czech::parseStoredNumber(text);
    if (!value)
        return QString();
    const float v = float(*value);
    if (!((low != none && low > v) || (high != none && high < v)))
        return QString();
    return QStringLiteral("Zadaná hodnota ") + qualityName(q) + QStringLiteral(" = ") + text + QStringLiteral(" v měsíci ")
        + monthName(month).toUpper() + QStringLiteral(" je mimo předpokládaný rozsah ") + QStringLiteral("od ")
        + limitText(low) + QStringLiteral(" do ") + limitText(high) + QStringLiteral(". Střední hodnota je ")
        + limitText(typical) + u'.';
}

namespace {

// The fifteen significant digits of a positive number, rounded with halves up as the number
// formatting rounds them, and its decimal exponent.
void significantDigits(double a, char digits[15], int *exponent)
{
    // Seventeen correctly rounded digits tell how the fifteen round, unless the two after them
    // lie next to a half ("49" or "50"): then the exact digits decide, which take longer.
    char buffer[48];
    const char *end = std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific, 16).ptr;
    // d.dddddddddddddddde±x: the significant digits are buffer[0] and buffer[2] ... buffer[17].
    const char d16 = buffer[16], d17 = buffer[17];
    if ((d16 == '4' && d17 == '9') || (d16 == '5' && d17 == '0')) {
        const QByteArray e = QByteArray::number(a, 'e', 14);
        const qsizetype mark = e.indexOf('e');
        digits[0] = e.at(0);
        std::memcpy(digits + 1, e.constData() + 2, 14);
        *exponent = e.mid(mark + 1).toInt();
        return;
    }
    digits[0] = buffer[0];
    std::memcpy(digits + 1, buffer + 2, 14);
    int e = 0;
    const char *sign = std::find(static_cast<const char *>(buffer), end, 'e') + 1;
    std::from_chars(*sign == '+' ? sign + 1 : sign, end, e);
    if (d16 >= '5') {
        int k = 14;
        while (k >= 0 && digits[k] == '9')
            digits[k--] = '0';
        if (k >= 0) {
            ++digits[k];
        } else { // 9.99...9 became 10.00...0
            digits[0] = '1';
            ++e;
        }
    }
    *exponent = e;
}

} // namespace

QString FloatToFieldText(double x)
{
    const double d = double(float(x));
    if (d == 0)
        return QStringLiteral("0");
    // The fifteen significant digits and the decimal exponent of the number, written into a
    // buffer: the annual values and the check of a whole table write many.
    char digits[15];
    int exponent = 0;
    significantDigits(std::fabs(d), digits, &exponent);
    int count = 15;
    while (count > 1 && digits[count - 1] == '0')
        --count;
    char text[64];
    int n = 0;
    if (d < 0)
        text[n++] = '-';
    if (std::fabs(d) < 0.00001 || exponent >= 15) {
        text[n++] = digits[0];
        if (count > 1) {
            text[n++] = '.';
            std::memcpy(text + n, digits + 1, std::size_t(count - 1));
            n += count - 1;
        }
        text[n++] = 'E';
        n = int(std::to_chars(text + n, text + sizeof text, exponent).ptr - text);
    } else if (exponent >= 0) {
        for (int k = 0; k <= exponent; ++k)
            text[n++] = k < count ? digits[k] : '0';
        if (count > exponent + 1) {
            text[n++] = '.';
            std::memcpy(text + n, digits + exponent + 1, std::size_t(count - exponent - 1));
            n += count - exponent - 1;
        }
    } else {
        text[n++] = '0';
        text[n++] = '.';
        for (int k = 0; k < -exponent - 1; ++k)
            text[n++] = '0';
        std::memcpy(text + n, digits, std::size_t(count));
        n += count;
    }
    return QString::fromLatin1(text, std::min(n, 30));
}

QString notANumberMessage(const QString &text)
{
    return QStringLiteral("\"%1\" není platné číslo.").arg(text);
}

DryContents waterLeft(const QualityTexts &texts, const QString &waterOnEnter)
{
    DryContents out;
    if (texts.water.isEmpty() || texts.water == waterOnEnter || (texts.ash.isEmpty() && texts.sulphur.isEmpty()))
        return out;
    const auto share = dryMatterShare(texts.water, &out.message);
    std::optional<double> ash, sulphur;
    if (!texts.ash.isEmpty())
        ash = readNumber(texts.ash.left(10), &out.message);
    if (!texts.sulphur.isEmpty())
        sulphur = readNumber(texts.sulphur.left(10), &out.message);
    if (!share || !out.message.isEmpty())
        return out;
    if (*share == 0) {
        // No dry matter: the dry contents of the water before are no longer true.
        if (ash)
            out.ash = QString();
        if (sulphur)
            out.sulphur = QString();
        out.information = kNoDryMatterMessage;
        return out;
    }
    // A dry ash of 0 is not written when only the water changes.
    if (ash && *ash / *share != 0)
        out.ash = FloatToFieldText(*ash / *share);
    if (sulphur)
        out.sulphur = FloatToFieldText(*sulphur / *share);
    return out;
}

namespace {

// Leaving the ash or sulphur edit: the content received, converted when its text changed; empty
// when the water leaves no dry matter.
std::optional<QString> dryContent(const QString &water, const QString &received, const QString &onEnter,
                                  DryContents &out)
{
    if (water.isEmpty() || received.isEmpty() || received == onEnter)
        return std::nullopt;
    const auto share = dryMatterShare(water, &out.message);
    const auto value = readNumber(received.left(10), &out.message);
    if (!share || !value || !out.message.isEmpty())
        return std::nullopt;
    if (*share == 0) {
        out.information = kNoDryMatterMessage;
        return QString();
    }
    return FloatToFieldText(*value / *share);
}

} // namespace

DryContents ashLeft(const QualityTexts &texts, const QString &ashOnEnter)
{
    DryContents out;
    out.ash = dryContent(texts.water, texts.ash, ashOnEnter, out);
    return out;
}

DryContents sulphurLeft(const QualityTexts &texts, const QString &sulphurOnEnter)
{
    DryContents out;
    out.sulphur = dryContent(texts.water, texts.sulphur, sulphurOnEnter, out);
    return out;
}

AnnualValues annualValues(const std::function<QString(const QString &field)> &stored)
{
    MonthValues months {};
    for (int m = 1; m <= 12; ++m) {
        std::array<float, 8> &v = months.at(std::size_t(m - 1)); // in the order of monthFields()
        const QStringList fields = monthFields(m);
        for (int i = 0; i < 8; ++i) {
            const QString text = stored(fields.at(i));
            if (text.isEmpty())
                continue;
            AnnualValues out;
            const auto value = readNumber(text, &out.message);
            if (!value)
                return out;
            v.at(std::size_t(i)) = float(*value);
        }
    }
    return annualValuesOf(months);
}

AnnualValues annualValuesOf(const MonthValues &months)
{
    AnnualValues out;
    float s = 0, h = 0;
    std::array<float, 6> sums {}; // heating value, water, ash, dry ash, sulphur, dry sulphur
    for (const std::array<float, 8> &v : months) {
        const float c = v.at(0);
        s = s + c;
        for (std::size_t q = 0; q < sums.size(); ++q)
            sums.at(q) = float(double(sums.at(q)) + double(v.at(q + 1)) * double(c));
        h = h + v.at(7);
    }
    const QStringList annual = monthFields(0);
    out.writes.append({annual.at(0), FloatToFieldText(s)});
    if (s == 0) {
        // The means weighted by the consumption do not exist.
        out.message = kZeroConsumptionMessage;
        return out;
    }
    for (std::size_t q = 0; q < sums.size(); ++q)
        out.writes.append({annual.at(qsizetype(q) + 1), FloatToFieldText(float(sums.at(q) / s))});
    out.writes.append({annual.at(7), FloatToFieldText(h)});
    return out;
}

UnitList unitListFor(const QString &druhPal)
{
    if (druhPal.isEmpty())
        return UnitList::Unchanged;
    const auto code = store::czech::parseInteger(druhPal);
    if (code && *code >= 300 && *code != 302 && *code != 401)
        return UnitList::Volume;
    return UnitList::Mass;
}

bool hoursExceed(const QString &text, int limit)
{
    const QString hours = text.left(4).trimmed();
    if (hours.isEmpty())
        return false;
    const auto value = store::czech::parseInteger(hours);
    return value && *value > limit;
}

} // namespace sheets::fuel
