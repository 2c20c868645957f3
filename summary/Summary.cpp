/*
 * Helpers for windows that build and save summaries: a check that tables are open, a look-up from
 * key to row, the deletion of a work table and the writing of a text file. FirstRows walks its
 * table once, in the constructor, and answers from its hash afterwards, so later changes to the
 * table are not seen.
 */
#include "Summary.h"

#include "store/Codepage.h"
#include "store/Database.h"
#include "store/DbfFormat.h"
#include "store/DbfTable.h"
#include "store/FileIo.h"
#include "store/Paths.h"


namespace summary {

QString missingTable(const store::Database &db, std::initializer_list<int> tables, const QString &what)
{
    for (int n : tables) {
        const store::DbfTable &table = db.table(n);
        if (!table.isOpen())
            return QStringLiteral("%1: tabulka \"%2\" neexistuje nebo není otevřena.")
                .arg(what, store::paths::resolve(db.tablePath(n)));
    }
    return QString();
}

FirstRows::FirstRows(const store::DbfTable &table, QStringView keyField, Kind kind)
{
    const int field = table.fieldIndex(keyField);
    // A closed table or an unknown field counts as no rows, so every look-up gives -1.
    const int rows = table.isOpen() && field >= 0 ? table.recordCount() : 0;
    m_rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        const QString key = table.valueAt(r, field);
        // The first row wins: with keys A, B, A in rows 0, 1, 2, A stays at 0, where a bare insert
        // would overwrite it with 2.
        if (!(kind == CodeList && key.isEmpty()) && !m_rows.contains(key))
            m_rows.insert(key, r);
    }
}

void removeWorkTable(store::DbfTable &table, const QString &fileName)
{
    table.close();
    // Cuts the last four characters, so the name must end in a dot and three letters:
    // "Struktura.dbf" gives "Struktura.dbt".
    const QString dbt = fileName.left(fileName.size() - 4) + QStringLiteral(".dbt");
    store::paths::removeFile(store::paths::resolve(fileName));
    store::paths::removeFile(store::paths::resolve(dbt));
}

bool writeTextFile(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += store::codepage::toCp1250(line) + "\r\n";
    // Through the program's own file layer: every write and the sync are checked, and a file of
    // that name is replaced only by the whole new text.
    int err = 0;
    if (store::io::writeFileWhole(path, bytes, &err))
        return true;
    if (error)
        *error = QStringLiteral("Soubor \"%1\" nelze zapsat: %2. Původní soubor zůstal beze změny.")
                     .arg(path, store::reasonText(err));
    return false;
}

} // namespace summary
