#pragma once

#include "store/DbfTable.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace store {
class Database;
class Progress;
}

// The emission sums: the yearly emission of each pollutant per establishment, summed over the
// stack records of sheet F (table -7) in tonnes, in the work table Sumace.dbf beside the sheet
// tables, and the text listing of it.
namespace summary {

// The factor that turns an amount in the unit with this code (Cis-6) into tonnes.
double UnitFactor(const QString &unit);

// A total as the sums write it: "### ### ##0.000 000 000 000" with a decimal comma, rounded to 12
// decimals with halves away from zero ("  5,500 000 000 000", "1234 567 890,500 000 000 000").
QString EmissionText(double value);
// A total's text read back: without its spaces, as a number with a decimal comma.
std::optional<double> ReadEmissionText(const QString &text);

// The fields of Sumace.dbf.
const store::FieldDefs &SumsFields();

// The row number's four characters hold 9999 rows.
constexpr int kMaxSumRows = 9999;

// Computes the sums of the current database (tables -1, -2 and -7 open) into the table object
// sums: Sumace.dbf in the directory of table -1, created anew and open on return, one row per
// establishment and pollutant in the order first met. The code list Cis-V1 (pollutants, given
// with its file name) is opened and closed here. The progress window shows the records done.
//
// On a stop (a table missing, an amount that is not a number, more than 9999 rows, a file that
// cannot be written) the message is returned, the progress window is closed, and neither the
// table nor its file is left. Returns an empty text on success.
QString ComputeSums(store::Database &db, store::DbfTable &pollutants, store::DbfTable &sums,
                    store::Progress *progress);

// The listing of the sums table in its current order: the head line, a rule, one line per row,
// the rule again.
QStringList SumsListing(const store::DbfTable &sums);

// Closes the sums table and deletes Sumace.dbf and Sumace.dbt.
void RemoveSums(store::DbfTable &sums);

} // namespace summary
