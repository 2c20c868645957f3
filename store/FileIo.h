#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The few ways in which the program changes files, in one place: every byte that reaches a table,
// a copy, a text file or the configuration goes through writeAll(), their files are created,
// renamed and removed here (the export's archive alone is written by the zip library), and a
// file that is replaced is written whole beside its target, synced and renamed over it. A test
// can watch every one of these steps (setRecorderForTests).
namespace store::io {

// Opens an existing file (O_RDONLY or O_RDWR). A pipe or a device in a table's place does not
// hold the program up (O_NONBLOCK); the caller checks the kind with fstat. -1 with errno set.
int openExisting(const QString &path, int flags);

// Creates a new file for writing and never through a link: a stale entry of that name (a work
// file that a killed run left, or a link planted in its place) is removed first, and the file is
// made with O_EXCL | O_NOFOLLOW, so that no file elsewhere is ever written through it. -1 with
// errno set.
int createNew(const QString &path);

// Closes a file opened here. False with errno set when the system reports a failed write.
bool closeFile(int fd);

// Writes all the bytes at the offset (pwrite, EINTR retried). False with errno set on failure.
bool writeAll(int fd, qint64 offset, const char *data, qint64 size);

// Writes bytes over bytes that the file already holds, which needs no new room on the disk:
// for putting back what a failed write changed.
bool writeInPlace(int fd, qint64 offset, const char *data, qint64 size);

// Cuts or extends the file to the size.
bool truncateFile(int fd, qint64 size);

// Puts the file's data on the disk (fdatasync). Every sync of the program goes through here.
bool syncData(int fd);

// rename(), unlink() and rmdir(): false with errno set. Neither follows a link: a link is
// renamed or removed itself.
bool renamePath(const QString &from, const QString &to);
bool removePath(const QString &path);
bool removeDirectory(const QString &path);
// Creates one directory whose parent exists; true also when it is there already.
bool makeDirectory(const QString &path);
// Removes a work folder of the program with everything in it, following no link.
bool removeTree(const QString &path);

// Writes the bytes as a whole new file at path: a hidden work file beside it, synced to the disk,
// renamed over the target and the directory synced, so that the target is either what it was or
// all of the new bytes. On failure the work file is gone and *err holds the errno.
bool writeFileWhole(const QString &path, const QByteArray &bytes, int *err);

// The hidden work name beside a target ("dir/.name.tmp"), which backups and loads pass over.
QString workNameBeside(const QString &path);

// Makes the renames, creations and removals in the directory durable.
bool syncDirectory(const QString &directory);

// What a test sees of the program's changes to files, step by step, in the order they are made.
// Paths are as the program gave them to the system.
class Recorder
{
public:
    virtual ~Recorder() = default;
    virtual void opened(int fd, const QByteArray &path, bool created) = 0;
    virtual void wrote(int fd, qint64 offset, const char *data, qint64 size) = 0;
    virtual void truncated(int fd, qint64 size) = 0;
    virtual void synced(int fd) = 0;
    virtual void closed(int fd) = 0;
    virtual void renamed(const QByteArray &from, const QByteArray &to) = 0;
    virtual void removed(const QByteArray &path) = 0;
    virtual void madeDirectory(const QByteArray &path) = 0;
    virtual void removedDirectory(const QByteArray &path) = 0;
    virtual void syncedDirectory(const QByteArray &path) = 0;
};
// nullptr (the default) watches nothing.
void setRecorderForTests(Recorder *recorder);

// Whether another program holds a lock on the file (a table it has open); false when the file
// is missing or free. The caller's own open tables must be closed first: their locks count too.
bool heldElsewhere(const QString &path);

// A file's bytes mapped into memory for reading, from the page cache without a copy. Should
// another program cut the file while it is mapped, the part that is gone reads as zero bytes
// instead of ending the program, and wasCut() tells.
class MappedFile
{
public:
    MappedFile() = default;
    ~MappedFile() { unmap(); }
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    // Maps the file whole, read only. populate: every page mapped at once (a table that is read
    // through soon after), otherwise each as it is first read.
    bool map(int fd, qint64 size, bool populate = true);
    void unmap();
    const char *data() const { return m_data; }
    qint64 size() const { return m_size; }
    bool wasCut() const;

private:
    const char *m_data = nullptr;
    qint64 m_size = 0;
    int m_slot = -1;
};

// For tests: whether tables are mapped (the default) or read into memory.
void setMappingForTests(bool map);
bool mappingEnabled();

// For tests: after this many more bytes every write fails with ENOSPC, as on a full disk; a
// negative budget (the default) turns it off.
void setWriteBudgetForTests(qint64 bytes);
// For tests: how many times syncData() has run.
int syncCountForTests();

} // namespace store::io
