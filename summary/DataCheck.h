#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace store {
class CodeLists;
class Database;
}

// "Kontrola údajů": what the receiving authority would query in the current operator database,
// found across all its sheets before the export: references between the sheets that lead
// nowhere, numbers given twice, values that are no numbers, annual values that disagree with
// the months, and the sheets' own rules applied to records that were loaded or paged away from
// and never checked by a screen. Each sheet table is read once; nothing is changed.
namespace summary {

enum class FindingLevel {
    Error,   // "Chyba": the form is contradictory or incomplete
    Warning, // "Upozornění": unusual but possible
};
// "Chyba" or "Upozornění".
QString levelText(FindingLevel level);

// One thing found, with what the sheet shows of where it is.
struct Finding
{
    FindingLevel level = FindingLevel::Error;
    int table = 0;          // the sheet table, 1 ... 8
    QString sheet;          // "A", "B1", "B2", "C1", "C2", "D" ... "G"
    QString establishment;  // the establishment's identifier in its groups ("12345 678 1")
    QString record;         // the record's key numbers as the sheet's list heads them
    int row = -1;           // the record's row among the table's live records
    QString field;          // the field to put the focus in ("Vyd2", "Spotreba05")
    QString caption;        // the field's caption on the sheet ("45. Zaústění do výduchu (komína) č. 2.")
    QString message;
};

struct CheckResult
{
    QList<Finding> findings; // in the order of the sheets, their records and fields
    int errors = 0;
    int warnings = 0;
    // The check could not be made (a code list that cannot be opened); findings are then empty.
    QString failure;
};

// Checks the open sheet tables of the database. The code lists of pollutants (Cis-V1 of the
// stacks and separators, Cis-V2 of the measurements) are read through the registry; those not
// open are opened for the time of the check. A missing sheet table is checked as an empty one.
CheckResult CheckData(const store::Database &db, store::CodeLists &lists);

// The text listing of the findings: a head with the operator number and the moment of the check,
// a rule, one line per finding with its columns padded, the rule again and the counts.
QStringList FindingsListing(const CheckResult &result, const QString &ic, const QDateTime &checkedAt);

// "2 chyby a 1 upozornění", "žádná chyba" ...: the counts in words.
QString countsText(const CheckResult &result);

} // namespace summary
