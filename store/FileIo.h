#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The few ways in which the program writes files, in one place: every byte that reaches a table,
// a copy or the configuration goes through writeAll(), and a file that is replaced is written
// whole beside its target, synced and renamed over it.
namespace store::io {

// Writes all the bytes at the offset (pwrite, EINTR retried). False with errno set on failure.
bool writeAll(int fd, qint64 offset, const char *data, qint64 size);

// Puts the file's data on the disk (fdatasync). Every sync of the program goes through here.
bool syncData(int fd);

// Writes the bytes as a whole new file at path: a hidden work file beside it, synced to the disk,
// renamed over the target and the directory synced, so that the target is either what it was or
// all of the new bytes. On failure the work file is gone and *err holds the errno.
bool writeFileWhole(const QString &path, const QByteArray &bytes, int *err);

// The hidden work name beside a target ("dir/.name.tmp"), which backups and loads pass over.
QString workNameBeside(const QString &path);

// Makes a rename or an unlink in the directory durable.
void syncDirectory(const QString &directory);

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
