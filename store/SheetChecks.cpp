/*
 * Checks and pads the text values of sheet records without showing anything, leaving it to the
 * caller to report a fault.
 */
#include "SheetChecks.h"

#include "Czech.h"
#include "DbfTable.h"
#include "Proc.h"

namespace store {

EfficiencyFault CheckEfficiency(const QString &text)
{
    // An empty field counts as not filled in, so it is no fault.
    if (text.isEmpty())
        return EfficiencyFault::None;
    const std::optional<double> value = czech::parseStoredNumber(text);
    if (!value)
        return EfficiencyFault::NotANumber;
    // The limit itself passes: 100 is accepted, 100.5 is not.
    return *value > 100 ? EfficiencyFault::AboveLimit : EfficiencyFault::None;
}

bool CheckYear(const QString &text)
{
    return text.isEmpty() || text.size() >= 4;
}

const QStringList &rawMaterialsPaddedFields()
{
    static const QStringList fields = {
        QStringLiteral("CisZarX1"), QStringLiteral("CisZar32"), QStringLiteral("CisZarX2"), QStringLiteral("CisZarX3"),
        QStringLiteral("CisZarX4"), QStringLiteral("CisZarX5"), QStringLiteral("CisZarX6"),
    };
    return fields;
}

void PadRawMaterialsRecord(DbfTable &table)
{
    // Outside an edit there is nothing to fill, so the call does nothing.
    if (!table.isEditing())
        return;
    // Only a value that padding changes is set, so fields already padded are left untouched.
    for (const QString &field : rawMaterialsPaddedFields()) {
        const QString value = table.value(field);
        const QString padded = PadThreeDigits(value);
        if (padded != value)
            table.setValue(field, padded);
    }
}

} // namespace store
