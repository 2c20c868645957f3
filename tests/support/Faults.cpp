/*
 * Makes disks run full for tests, by a write budget in store::io or by a tmpfs that is really
 * filled up; each object ends its fault in its destructor, so the fault lasts as long as its
 * scope.
 */
#include "Faults.h"

#include "store/FileIo.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

FullDiskAfter::FullDiskAfter(qint64 bytes)
{
    store::io::setWriteBudgetForTests(bytes);
}

FullDiskAfter::~FullDiskAfter()
{
    store::io::setWriteBudgetForTests(-1);
}

SmallDisk::SmallDisk(const QString &directory, qint64 bytes)
    : m_directory(directory)
{
    const QByteArray options = "size=" + QByteArray::number(bytes);
    m_mounted = ::mount("tmpfs", QFile::encodeName(directory).constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH takes the mount off the directory even while a file on it is still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_directory).constData(), MNT_DETACH);
}

void SmallDisk::fillLeaving(qint64 bytes) const
{
    const QByteArray path = QFile::encodeName(m_directory + QStringLiteral("/.filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'x');
    for (;;) {
        struct statvfs s {};
        // Free space is measured again before each block, so the last block may leave less than
        // asked for.
        if (::fstatvfs(fd, &s) != 0 || qint64(s.f_bavail) * qint64(s.f_frsize) <= bytes)
            break;
        if (::write(fd, block.constData(), size_t(block.size())) <= 0)
            break;
    }
    ::close(fd);
}
