#pragma once

#include <QByteArray>
#include <QString>

// File operations of the transfers, on paths of this file system (already resolved).
namespace transfer::files {

// Whether both paths name one existing file or directory (the same device and inode), whatever
// the spelling, links or letter case of the paths.
bool sameFile(const QString &a, const QString &b);

// Reads a whole file. On failure the error names the file and the reason.
bool readWholeFile(const QString &path, QByteArray *bytes, QString *error);

// Copies a file byte for byte. The copy is written beside the target under a hidden name and
// renamed over the target when complete and on the disk, so the target is either the file that
// was there (or none) or the whole copy. On failure the error names the file and the reason.
bool copyFile(const QString &source, const QString &target, QString *error);

// Copies a file byte for byte as a new file at workPath (never through a link), on the disk
// when this returns true. The error names the source, the target the copy is for, and the
// reason; a failed copy leaves no file.
bool copyToWorkFile(const QString &source, const QString &workPath, const QString &target, QString *error);

} // namespace transfer::files
