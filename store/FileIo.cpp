#include "FileIo.h"

#include "Paths.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace store::io {

namespace {

std::atomic<qint64> g_budget {-1};
std::atomic<int> g_syncs {0};

// The bytes the test budget still lets through; all of them when it is off.
qint64 allowed(qint64 size)
{
    qint64 budget = g_budget.load();
    if (budget < 0)
        return size;
    const qint64 take = std::min(budget, size);
    g_budget.store(budget - take);
    return take;
}

} // namespace

void setWriteBudgetForTests(qint64 bytes)
{
    g_budget.store(bytes);
}

bool syncData(int fd)
{
    ++g_syncs;
    return ::fdatasync(fd) == 0;
}

int syncCountForTests()
{
    return g_syncs.load();
}

bool writeAll(int fd, qint64 offset, const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 chunk = allowed(size);
        if (chunk == 0) {
            errno = ENOSPC;
            return false;
        }
        const ssize_t n = ::pwrite(fd, data, size_t(chunk), off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        offset += n;
        size -= n;
    }
    return true;
}

QString workNameBeside(const QString &path)
{
    return paths::directoryOf(path) + u'.' + paths::fileNameOf(path) + QStringLiteral(".tmp");
}

void syncDirectory(const QString &directory)
{
    const int fd = ::open(QFile::encodeName(directory.isEmpty() ? QStringLiteral(".") : directory).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool writeFileWhole(const QString &path, const QByteArray &bytes, int *err)
{
    const QByteArray temp = QFile::encodeName(workNameBeside(path));
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        *err = errno;
        return false;
    }
    bool ok = writeAll(fd, 0, bytes.constData(), bytes.size()) && syncData(fd);
    int e = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (ok && ::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        *err = e;
        return false;
    }
    syncDirectory(paths::directoryOf(path));
    return true;
}

bool heldElsewhere(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // releases the lock taken for the test
    return held;
}

} // namespace store::io
