#pragma once

#include "DbfTable.h"

// The fields of the eight sheet tables of an operator database, in file order.
namespace store::schemas {

constexpr int kSheetCount = 8;

// The edit mask of the establishment identifier ČKÚ_IČP_R (IDF, IdfProv): digits in groups of
// five, three and one, stored without the blanks.
inline const QString kIdfEditMask = QStringLiteral("00000 000 0;0;_");

// n = 1 ... 8: the fields of table -n.
const FieldDefs &sheetFields(int n);

// The header and record lengths that the fields of table -n give.
int headerLength(int n);
int recordLength(int n);

} // namespace store::schemas
