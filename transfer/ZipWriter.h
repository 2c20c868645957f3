#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace transfer {

// Notified while the archive is written: the file being compressed and the bytes of it just read.
using ZipProgress = std::function<void(const QString &fileName, qint64 bytes)>;

// Writes a zip archive of the files, each stored under its bare file name and deflated at the
// highest compression (marked as such in the archive); the files are deflated in parallel, one thread each, before the archive is written, and
// progress is told once per file. The library
// writes the archive beside its path and renames it into place only when complete, so the path
// never holds a half-written archive. False with a Czech message when the archive could not be
// written; nothing is left at the path then.
bool writeZip(const QString &archive, const QStringList &files, const ZipProgress &progress, QString *error);

} // namespace transfer
