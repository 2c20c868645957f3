#pragma once

#include "store/DbfTable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace store {
class Database;
}

// The operator structure: the operator's records as a tree of lines, each carrying the sheet
// and row of the form that its value comes from, built through the work table
// TEMP\Struktura.dbf.
namespace summary {

// One line of the tree: depth 0 is the operator, 1 the establishments, 2 the stacks, separators
// and devices, 3 what belongs to them. parent is the index of the line it hangs under (-1 for
// the operator's line).
struct StructureLine
{
    int depth = 0;
    int parent = -1;
    QString text;
};

// The fields of Struktura.dbf.
const store::FieldDefs &StructureFields();

// Builds the work table of the current database (tables -1 to -8 open), sorted by its four texts,
// and the lines of the tree, in tree order (each line followed by the lines under it). The table
// is built in memory and written once as the file of the table object work, created anew in TEMP
// under the program directory; nothing reads it afterwards, so it is not opened. The code lists
// Cis-V1 (pollutants) and Cis-O (fuels), given with their file names, are opened and closed here.
//
// A record whose establishment or device has no line of its own hangs under a line for it that
// says it was not found. On a stop (a table missing, a file that cannot be written) the message
// is returned and no work table is left. Returns an empty text on success.
QString BuildStructure(store::Database &db, store::DbfTable &pollutants, store::DbfTable &fuels,
                       store::DbfTable &work, QList<StructureLine> *lines);

// The tree as the saved file has it: each line indented by one tab per depth.
QStringList StructureText(const QList<StructureLine> &lines);

// Closes the work table and deletes Struktura.dbf and Struktura.dbt.
void RemoveStructure(store::DbfTable &work);

} // namespace summary
