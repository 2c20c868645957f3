#pragma once

#include <QString>

// Where the program's files lie. Every path is the program directory followed by a relative
// name written as on Windows ("Data\\0000000123-1.dbf.", "Ciselniky\\Cis-A.DBF", "TEMP\\").
// The one place that turns such a name into a path on this file system is resolve().
namespace store::paths {

// The directory of the executable, with a trailing '/'.
QString programDir();
// Tests and tools point the program at another directory.
void setProgramDir(const QString &dir);

// The program directory followed by a relative name ("Data", "Ciselniky\\Cis-A.DBF").
QString inProgramDir(const QString &relative);

// Turns a path as the program forms it into the path of the file on disk:
// - '\\' separates components like '/';
// - trailing dots of the last component are dropped, as Windows drops them ("-1.dbf." is "-1.dbf");
// - each component is matched against the existing entries without regard to letter case
//   ("Cis-A.DBF" finds "cis-a.dbf", "TEMP" finds "Temp"); an existing entry keeps its own
//   spelling, a missing one keeps the spelling given.
QString resolve(const QString &path);

// The directory part of a path as the program forms it, with its trailing separator.
QString directoryOf(const QString &path);
// The file name part of a path as the program forms it (after the last separator).
QString fileNameOf(const QString &path);

bool fileExists(const QString &path);
bool dirExists(const QString &path);
// Removes a file (a link itself, not what it leads to); a missing file or a failure is passed
// over.
bool removeFile(const QString &path);
// Creates the directory and its parents when missing.
bool ensureDir(const QString &path);

// The file that a path names once every link on the way is followed; the resolved path itself
// when it does not exist.
QString realFile(const QString &path);
// Whether the path is a symbolic link that leads out of the program directory (or nowhere).
bool leadsOutsideProgramDir(const QString &path);

} // namespace store::paths
