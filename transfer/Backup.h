#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace store {
class Progress;
}

namespace transfer {

class Questions;

// The free room in bytes on the drive that holds a directory.
using FreeRoom = std::function<qint64(const QString &directory)>;
qint64 freeRoomOnDrive(const QString &directory);

struct BackupResult
{
    bool refused = false;   // the target is the data directory itself or cannot be made; nothing was done
    bool cancelled = false; // the user gave up when the target disk was full
    QStringList copied;     // the file names, in the order copied
    QStringList missing;    // the files that could not be copied
};

// Copies the tables of the source directory (every "*.dbf" but the program's work tables; hidden
// files and subdirectories excepted), in alphabetical order of their names without regard to
// letter case, byte for byte into the target directory, which is created when missing; a file
// of the same name there is replaced. Before each file the free room on the target drive is
// checked, and while it is too small the user is asked to make room (OK) or to give up (Cancel).
//
// Each copy is written whole and synced beside the file it replaces, and the copies replace the
// old files together, in one journalled step, only once every copy is made: a backup that is
// cancelled, runs out of room or is stopped leaves the previous backup whole.
//
// A target that is the source directory itself is refused. A file that cannot be copied does
// not stop the backup, but the backup ends with a message that names every file missing from
// it, so that a partial backup is never taken for a whole one; a whole backup ends with one that
// names the folder and the files copied.
BackupResult CopyDatabaseFiles(const QString &source, const QString &target, store::Progress &progress,
                               Questions &questions, const FreeRoom &freeRoom = freeRoomOnDrive);

// The tables a backup of the directory copies, in their order.
QStringList backupTables(const QString &directory);

// The journal of a backup in its folder, and the completion of a backup that a stopped run
// left with its copies made but not all in place. False with a Czech message when it cannot be
// completed.
QString backupJournalPath(const QString &folder);
bool finishInterruptedBackup(const QString &folder, QString *error);

} // namespace transfer
