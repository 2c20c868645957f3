/*
 * Holds an flock on the program directory for as long as the object lives: acquire keeps the
 * descriptor open and the destructor closes it, which frees the lock.
 */
#include "ProgramLock.h"

#include "DbfFormat.h"
#include "Paths.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace store {

ProgramLock::~ProgramLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ProgramLock::acquire(QString *error)
{
    // A second open would conflict with the lock this object already holds.
    if (m_fd >= 0)
        return true;
    const QString dir = paths::programDir();
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // Without its directory the program has nothing another copy could spoil.
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        // Only this error means another holder; after any other the program runs without a lock.
        if (err != EWOULDBLOCK)
            return true;
        if (error)
            *error = QStringLiteral("Program VELT v adresáři \"%1\" již běží. Pracujte v okně, které je už "
                                    "otevřené; tento druhý program se nyní ukončí.")
                         .arg(dir);
        return false;
    }
    m_fd = fd;
    return true;
}

} // namespace store
