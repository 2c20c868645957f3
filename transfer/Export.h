#pragma once

#include <QString>

namespace store {
class Database;
class DbfTable;
class Progress;
}

namespace transfer {

class Questions;

// The work directory of the export, "Temp" beside the program, created when missing.
QString exportWorkDir();

// The name of the export archive of an operator: "<IČ>_KALUN.zip".
QString archiveName(const QString &currentIC);

// Writes a fresh copy of a sheet table into the directory under the table's own file name,
// through the spare table object: the same fields in the same order and the records not marked
// as deleted, in stored order. A copy left there by an earlier run is replaced only when the
// user agrees; otherwise it stays and is what the archive takes. False when the copy could not
// be written (the table component's message in error).
bool PrepareExportTable(const QString &directory, store::DbfTable &copy, store::DbfTable &table,
                        store::Progress &progress, Questions &questions, QString *error);

// The progress of the zip writer: the caption "Exportuji " and the last 16 characters of the
// file it compresses, and the gauge advanced by the bytes it has just read. shownCaption, when
// given, keeps the caption last set, so that an unchanged caption is not painted again.
void ZipMaster1Progress(store::Progress &progress, const QString &fileName, qint64 bytes,
                        QString *shownCaption = nullptr);

// The export for submission: copies the eight sheet tables into the work directory, zips the
// copies into "<IČ>_KALUN.zip" there and puts the archive into the folder, replacing an archive
// of that name. The copies are deleted in every case, and the user is told "Export je hotov." with
// the archive's name and folder, or "Export se nezdařil."; an archive that did not reach the
// folder is a failure. The database
// stays open and unchanged. Returns whether the export succeeded.
bool ExportDatabase(store::Database &db, const QString &folder, store::Progress &progress, Questions &questions);

} // namespace transfer
