#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace store {
class Database;
class DbfTable;
}

// What the emission sums and the operator structure share: the check of the sheet tables they
// read, the direct look-ups of names, the removal of their work tables and the text files they
// write for the user.
namespace summary {

// The message for the first of the sheet tables that is not open, or an empty text. The message
// names the file and says what cannot be done without it.
QString missingTable(const store::Database &db, std::initializer_list<int> tables, const QString &what);

// The first live record of a table with each value of a field, as LocateValue finds it, without
// walking the table again for every search. An empty table finds nothing, not even the empty
// value; in a code list the rows with an empty code are group headings and are never found.
class FirstRows
{
public:
    enum Kind { Records, CodeList };
    FirstRows(const store::DbfTable &table, QStringView keyField, Kind kind = Records);
    // The row of the first record whose key field equals the key exactly, or -1.
    int row(const QString &key) const { return m_rows.value(key, -1); }

private:
    QHash<QString, int> m_rows;
};

// Closes the work table and deletes its file and the memo file of that name, whichever exist.
void removeWorkTable(store::DbfTable &table, const QString &fileName);

// Writes the lines into the file in Windows-1250, each ended by CR LF, replacing the file whole.
bool writeTextFile(const QString &path, const QStringList &lines, QString *error);

} // namespace summary
