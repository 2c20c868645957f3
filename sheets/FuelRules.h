#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace store {
class DbfTable;
}

// The rules of the fuels sheet (table -4) that need no window: the quality limits of a fuel kind
// from the fuel list Cis-O, the range message, the contents in the dry matter, the annual values
// and the texts written for computed numbers. The screen shows their messages and writes their
// values into the record.
namespace sheets::fuel {

// The field names of the month's values carry the month with a leading zero ("Spotreba03").
QString monthSuffix(int month);
// "Leden" ... "Prosinec" for 1 ... 12.
QString monthName(int month);
// The eight values of a month in the order of copying and of the annual values: consumption,
// heating value, water, ash, dry ash, sulphur, dry sulphur, hours ("Spotreba03", ...). With 0,
// the annual fields ("Spotreba", ...).
QStringList monthFields(int month);

// The four quantities whose limits the fuel list gives.
enum class Quantity { HeatingValue = 0, Water, Ash, Sulphur };

// The twelve limits of a fuel kind in single precision, in the order of the list's columns
// QMIN, Q, QMAX, WMIN, W, WMAX, ADMIN, AD, ADMAX, SDMIN, SD, SDMAX; -1 is a limit not given.
struct FuelLimits
{
    static constexpr float kNotGiven = -1.0f;
    std::array<float, 12> values {kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven,
                                  kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven};

    float lowest(Quantity q) const { return values.at(std::size_t(q) * 3); }
    float typical(Quantity q) const { return values.at(std::size_t(q) * 3 + 1); }
    float highest(Quantity q) const { return values.at(std::size_t(q) * 3 + 2); }
};

// The limit columns of Cis-O in the order of FuelLimits::values.
const QStringList &limitColumns();

struct FuelRow
{
    FuelLimits limits;
    bool complete = true; // every limit column of the row could be read
};
// The limits of a fuel kind: the fuel list is moved to the first row with that code, and a column
// holding "X" is not given. Reading stops at the first column that is missing or holds no number:
// the limits read until then keep their values, the rest stay not given, and complete is false.
// No kind, or a kind the list does not have, has no limits at all.
FuelRow fuelLimitsOf(store::DbfTable &fuelList, const QString &druhPal);

// Natural gas: its heating values come from the list's typical value and its water, ash and
// sulphur contents are 0; the screen does not let them be typed.
inline const QString kNaturalGas = QStringLiteral("301");
// The typical heating value as the months receive it: at most two decimals, no trailing zeros;
// empty when the list does not give it.
QString naturalGasHeatingValue(float q);
// The values written into every month of a natural-gas record being edited (field, text). The
// heating values are left alone when the list gives no typical value.
QList<QPair<QString, QString>> naturalGasValues(const FuelLimits &limits);

// The pattern "### ##0.00": two decimals, the decimal comma, a blank before the last three
// integer digits also below 1000 (12.3 gives " 12,30"), cut to 10 characters; "?" when not given.
QString limitText(float limit);

// The Czech name of a quantity in the range message ("výhřevnosti", "vody", "popele", "síry").
QString qualityName(Quantity q);

// The message for a monthly quality value outside its fuel's limits, or an empty text: none when
// the fuel gives no limit for the quantity, when the text is empty or not a number, or when the
// value lies within the limits given.
QString qualityRangeMessage(const QString &text, Quantity q, const FuelLimits &limits, int month);

// The text written into a field for a computed number: the number in single precision, general
// notation with up to 15 significant digits, '.' as the decimal point, at most 30 characters.
// The receiving field keeps as many leading characters as it is wide.
QString FloatToFieldText(double x);

// The message for a text that a computation has to read as a number and cannot.
QString notANumberMessage(const QString &text);

// The monthly water, ash and sulphur texts as the edits show them.
struct QualityTexts
{
    QString water, ash, sulphur;
};
// What leaving one of them writes into the month's dry contents. When a text to be read is no
// number, nothing is written and message says so. A water content of 100 % or more leaves no
// dry matter: the dry contents that would be converted are emptied, and information says why.
struct DryContents
{
    std::optional<QString> ash;     // PopelS of the month
    std::optional<QString> sulphur; // SiraS of the month
    QString message;     // an error
    QString information; // a note that stops nothing
};
inline const QString kNoDryMatterMessage =
    QStringLiteral("Při obsahu vody 100 % a více nelze obsah popele a síry v sušině vypočítat, "
                   "údaje v sušině jsou proto prázdné.");
// Leaving the water edit: both dry contents again when the water text was changed in the edit,
// the dry ash only when it is not 0.
DryContents waterLeft(const QualityTexts &texts, const QString &waterOnEnter);
// Leaving the ash or the sulphur edit: its dry content when its text was changed in the edit.
DryContents ashLeft(const QualityTexts &texts, const QString &ashOnEnter);
DryContents sulphurLeft(const QualityTexts &texts, const QString &sulphurOnEnter);

// The annual values from the twelve months of a record (stored(field) gives a stored text): the
// sums of consumption and hours and the means of the other values weighted by the monthly
// consumption, in single precision. The writes are in field order; with a message, the writes
// are what may still be written (only the consumption 0 when the consumptions sum to 0, nothing
// when a text is no number).
struct AnnualValues
{
    QList<QPair<QString, QString>> writes;
    QString message;
};
AnnualValues annualValues(const std::function<QString(const QString &field)> &stored);
// The same from the months' values already read as numbers (an empty text is 0), months 1 ... 12,
// each in the order of monthFields(): what a walk over many records gives without the texts.
using MonthValues = std::array<std::array<float, 8>, 12>;
AnnualValues annualValuesOf(const MonthValues &months);
inline const QString kZeroConsumptionMessage =
    QStringLiteral("Součet měsíčních spotřeb je 0. Ostatní roční údaje nelze vypočítat.");

// The unit list that the unit drop-down offers for a fuel kind: the volume units Cis-3b for the
// codes of 300 and more except 302 and 401, otherwise the mass units Cis-3a; no change while the
// kind is empty.
enum class UnitList { Unchanged, Mass, Volume };
UnitList unitListFor(const QString &druhPal);

// Operating hours: a month has at most 744, a year at most 8784.
constexpr int kMonthHours = 744;
constexpr int kYearHours = 8784;
inline const QString kMonthHoursMessage = QStringLiteral("Zadaný počet hodin je větší než počet hodin v měsíci.");
inline const QString kYearHoursMessage = QStringLiteral("Zadaný počet hodin je větší než počet hodin v roce.");
// Whether the first four characters of an hours text give more hours than the limit.
bool hoursExceed(const QString &text, int limit);

} // namespace sheets::fuel
