#pragma once

#include <QString>

// Where the program's files lie. Every path is the program directory followed by a relative
// name written as on Windows ("Data\\0000000123-1.dbf.", "Ciselniky\\Cis-A.DBF", "TEMP\\").
// The one place that turns such a name into a path on this file system is resolve().
namespace store::paths {

// Where the program keeps its files. The executable's own folder is the program directory when
// it holds the code lists (Ciselniky) and may be written: the build folder, or a folder the
// program was copied into. An installed program cannot write beside its executable; its program
// directory is then the user's data folder, "velt" under $XDG_DATA_HOME (~/.local/share when
// that is unset), and the code lists there are copies of the installed ones (those beside the
// executable, else share/velt beside the executable's own bin folder, else /usr/share/velt).
struct ProgramPlace
{
    QString dir;                // the program directory, with a trailing '/'
    bool perUser = false;       // the user's data folder, not the executable's own
    QString installedCodeLists; // perUser: the installed Ciselniky copied from; empty when none is found
};
ProgramPlace chooseProgramPlace(const QString &executableDir, const QString &dataHome, const QString &home);

// The program directory, with a trailing '/': the one set by setProgramDir, or else the place
// chosen for the executable and this user.
QString programDir();
// Tests and tools point the program at another directory.
void setProgramDir(const QString &dir);

// What a start does before the program directory is used: a per-user program directory is made
// when missing, and its code lists are copied from the installed ones wherever a file is missing
// or differs from the installed one (so that an updated installation brings its lists). False,
// with a Czech message in error, when the directory cannot be made; true with a message in
// warning when the code lists could not be brought (the program runs, the sheets that need
// them cannot open).
bool prepareProgramDir(QString *error, QString *warning);
bool prepareProgramDir(const ProgramPlace &place, QString *error, QString *warning);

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
