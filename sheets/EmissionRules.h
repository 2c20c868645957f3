#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace store {
class DbfTable;
}

// The rules of the stacks sheet (F, table -7) and the measurements sheet (G, table -8) that need
// no window: the pollutant slots, their captions, the amount check and the pollutant's name.
namespace sheets::emission {

constexpr int kStackSlots = 15;       // pollutant slots of a stack record
constexpr int kMeasurementSlots = 6;  // measured pollutants of a measurement record

// The fields of one slot, with "%1" standing for the slot number (KodZL%1 …).
const QStringList &stackSlotFields();
const QStringList &measurementSlotFields();

// The letter of a stack's slot: "A" for slot 1 … "O" for slot 15.
QChar slotLetter(int slot);
// " Údaje o znečišťující látce A " …: the caption of the stacks sheet's slot frame.
QString stackSlotCaption(int slot);
// "Znečišťující látka 1" …: the label over the measurements sheet's slot.
QString measurementSlotCaption(int slot);

inline const QString kAmountLimitMessage =
    QStringLiteral("Maximální přípustná hodnota je 999.999. Zvolte vhodnější měrnou jednotku.");

// What the amount check makes of the text of a stack's amount edit.
struct AmountCheck
{
    // The value to store in the shown slot's amount field; null when the field stays as it is.
    // A zero written as "0", "0." or "0.0" is stored as "0.00".
    QString store;
    // The message to show (error icon); empty when there is none.
    QString message;
    // False when the amount is not a number.
    bool isNumber = true;
    // True when the amount is above the limit.
    bool tooLarge = false;
    // Leaving the edit only informs of an amount above the limit; a save takes neither.
    bool savable() const { return isNumber && !tooLarge; }
};
// Judges the first six characters of the text, with '.' as the decimal point.
AmountCheck checkAmount(const QString &text);

// The name of a pollutant: the TEXT of the first row of the code list whose KOD is the code.
// A code that the list does not have, an empty code and a closed list give no name, never the
// text of a group heading. Moves the list's current record.
QString pollutantName(store::DbfTable &list, const QString &code);

} // namespace sheets::emission
