#pragma once

#include "DbfTable.h"

// The fields of the eight sheet tables of an operator database, in file order.
namespace store::schemas {

constexpr int kSheetCount = 8;

// n = 1 ... 8: the fields of table -n.
const FieldDefs &sheetFields(int n);

// The header and record lengths that the fields of table -n give.
int headerLength(int n);
int recordLength(int n);

} // namespace store::schemas
