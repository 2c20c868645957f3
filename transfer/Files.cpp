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
    const auto fail = [&](int err) {
        if (error)
            *error = QStringLiteral("Soubor \"%1\" nelze přečíst: %2.").arg(path, store::reasonText(err));
        return false;
    };
    Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return fail(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return fail(errno);
    if (!S_ISREG(st.st_mode))
        return fail(EISDIR);
    bytes->resize(qsizetype(st.st_size));
    qint64 done = 0;
    while (done < bytes->size()) {
        const ssize_t n = ::read(fd.get(), bytes->data() + done, size_t(bytes->size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno);
        if (n == 0)
            break;
        done += n;
    }
    bytes->truncate(done);
    return true;
}

bool copyFile(const QString &source, const QString &target, QString *error)
{
    const auto fail = [&](int err) {
        if (error)
            *error = QStringLiteral("Soubor \"%1\" nelze zkopírovat do \"%2\": %3.").arg(source, target, store::reasonText(err));
        return false;
    };
    Fd in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return fail(errno);
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        return fail(errno);
    if (!S_ISREG(st.st_mode))
        return fail(EISDIR);

    const QByteArray tempName = QFile::encodeName(store::io::workNameBeside(target));
    Fd out(::open(tempName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (out.get() < 0) {
        const int err = errno;
        const QString dir = store::paths::directoryOf(target);
        if (err == ENOENT || err == ENOTDIR) {
            if (error)
                *error = QStringLiteral("Soubor \"%1\" nelze zkopírovat: cílový adresář \"%2\" neexistuje.").arg(source, dir);
            return false;
        }
        return fail(err);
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
        if (!store::io::writeAll(out.get(), written, buffer.constData(), n)) {
            err = errno;
            break;
        }
        written += n;
    }
    if (err == 0 && !store::io::syncData(out.get()))
        err = errno;
    if (::close(out.release()) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(tempName.constData(), QFile::encodeName(target).constData()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(tempName.constData());
        return fail(err);
    }
    return true;
}

} // namespace transfer::files
