/*
 * Sets the program directory first, writes the tables into its Data folder, then opens them under
 * the number the generator returned.
 */
#include "LargeDatabase.h"

#include "BenchSupport.h"

#include "store/Paths.h"

#include <QDir>

bool makeLargeDatabase(const QString &directory, int records, store::Database &db)
{
    store::paths::setProgramDir(directory);
    QString ic;
    if (!bench::writeLargeDatabase(QDir(directory).filePath(QStringLiteral("Data")), records, &ic))
        return false;
    db.setCurrentIC(ic);
    return db.OpenDatabase().isEmpty() && db.allAvailable();
}
