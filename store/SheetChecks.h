#pragma once

#include <QString>
#include <QStringList>

namespace store {

class DbfTable;

// Checks of the raw-materials and separators sheets (tables -5 and -6) that need no window; the
// screens add the beep, the message box and the focus.

// A separator's efficiency (row 72): a percentage with '.' as its decimal point, at most 100.
enum class EfficiencyFault { None, NotANumber, AboveLimit };
EfficiencyFault CheckEfficiency(const QString &text);
inline const QString kEfficiencyNumberMessage = QStringLiteral("Chybně zadané reálné číslo.");
inline const QString kEfficiencyLimitMessage = QStringLiteral("Maximální přípustná hodnota je 100.");

// The year of commissioning (row 70): empty, or at least four characters.
bool CheckYear(const QString &text);
inline const QString kYearMessage = QStringLiteral("Rok musí být zadán čtyřmístným číslem.");

// The number fields of a raw-materials record that a save fills with leading zeros, in the
// order it does: the first slot, the source, then slots 2 to 6. Slots 7 to 12 take any
// character and are filled only when their edit is left.
const QStringList &rawMaterialsPaddedFields();
// Fills those fields of the record being edited with leading zeros.
void PadRawMaterialsRecord(DbfTable &table);

} // namespace store
