/*
 * Reads and copies regular files through POSIX descriptors, putting the reason for a failed read
 * or copy into the error string when the caller gives one. A copy is first made under a work name,
 * synced and closed, and only then renamed over its target, so a copy that fails leaves the old
 * target as it was. copyFile takes both steps; copyToWorkFile takes just the first, for callers
 * that put several copies in place together.
 */
#include "Files.h"

#include "store/DbfFormat.h"
#include "store/FileIo.h"

#include "store/Paths.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace transfer::files {

namespace {

// Closes its descriptor on every way out of a function. A negative number, from a failed open, is
// held but not closed. Copying is barred because two owners would close the same number twice.
class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

} // namespace


// Compares device and inode, so two spellings of a path, or a link and what it leads to, count as
// the same. A path that cannot be examined matches nothing.
bool sameFile(const QString &a, const QString &b)
{
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool readWholeFile(const QString &path, QByteArray *bytes, QString *error)
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("Soubor \"%1\" nelze přečíst: %2.").arg(path, reason);
        return false;
    };
    Fd fd(store::io::openExisting(path, O_RDONLY));
    if (fd.get() < 0)
        return fail(store::reasonText(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return fail(store::reasonText(errno));
    if (!S_ISREG(st.st_mode))
        return fail(store::kindText(st.st_mode));
    // The size found at opening is the limit: what is appended later is not read, and a file that
    // shrinks meanwhile ends the loop early and is cut to the bytes read.
    bytes->resize(qsizetype(st.st_size));
    qint64 done = 0;
    while (done < bytes->size()) {
        const ssize_t n = ::read(fd.get(), bytes->data() + done, size_t(bytes->size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(store::reasonText(errno));
        if (n == 0)
            break;
        done += n;
    }
    bytes->truncate(done);
    return true;
}

// The target serves only the messages here; nothing is written to it. After success the work file
// is the caller's to rename or remove, after a failure in copying it is already gone.
bool copyToWorkFile(const QString &source, const QString &workPath, const QString &target, QString *error)
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("Soubor \"%1\" nelze zkopírovat do \"%2\": %3.").arg(source, target, reason);
        return false;
    };
    Fd in(store::io::openExisting(source, O_RDONLY));
    if (in.get() < 0)
        return fail(store::reasonText(errno));
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        return fail(store::reasonText(errno));
    if (!S_ISREG(st.st_mode))
        return fail(store::kindText(st.st_mode));

    const int created = store::io::createNew(workPath);
    if (created < 0) {
        // Kept at once, since the calls that follow may change errno.
        const int err = errno;
        const QString dir = store::paths::directoryOf(target);
        // The work file is to be created, so "not found" can only concern the directory.
        if (err == ENOENT || err == ENOTDIR) {
            if (error)
                *error = QStringLiteral("Soubor \"%1\" nelze zkopírovat: cílový adresář \"%2\" neexistuje.").arg(source, dir);
            return false;
        }
        return fail(store::reasonText(err));
    }

    QByteArray buffer(1 << 16, Qt::Uninitialized);
    int err = 0;
    qint64 written = 0;
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = errno;
            break;
        }
        if (n == 0)
            break;
        if (!store::io::writeAll(created, written, buffer.constData(), n)) {
            err = errno;
            break;
        }
        written += n;
    }
    if (err == 0 && !store::io::syncData(created))
        err = errno;
    // The descriptor is closed even after an error, but the first error is the one reported. A
    // delayed write error may show only at the sync or here, so both count as a failed copy.
    if (!store::io::closeFile(created) && err == 0)
        err = errno;
    if (err != 0) {
        store::io::removePath(workPath);
        return fail(store::reasonText(err));
    }
    return true;
}

bool copyFile(const QString &source, const QString &target, QString *error)
{
    const QString work = store::io::workNameBeside(target);
    if (!copyToWorkFile(source, work, target, error))
        return false;
    if (!store::io::renamePath(work, target)) {
        const int err = errno;
        store::io::removePath(work);
        if (error)
            *error = QStringLiteral("Soubor \"%1\" nelze zkopírovat do \"%2\": %3.").arg(source, target, store::reasonText(err));
        return false;
    }
    // Syncing the directory puts the new name on the disk; the sync of the file covered only its
    // data.
    store::io::syncDirectory(store::paths::directoryOf(target));
    return true;
}

} // namespace transfer::files
