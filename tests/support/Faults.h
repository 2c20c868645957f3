#pragma once

#include <QString>
#include <QtGlobal>

// Faults of the disk for tests.

// A full disk at the file layer: while it lives, every write of the program fails with ENOSPC
// once this many more bytes have been written.
class FullDiskAfter
{
public:
    explicit FullDiskAfter(qint64 bytes);
    ~FullDiskAfter();
    FullDiskAfter(const FullDiskAfter &) = delete;
    FullDiskAfter &operator=(const FullDiskAfter &) = delete;
};

// A real small file system: a tmpfs of the given size mounted on an empty directory, when this
// process may mount one (root with the right to mount); unmounted when it goes.
class SmallDisk
{
public:
    SmallDisk(const QString &directory, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    // Fills the disk until at most this many bytes are left.
    void fillLeaving(qint64 bytes) const;

private:
    QString m_directory;
    bool m_mounted = false;
};
