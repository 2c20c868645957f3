/*
 * Wraps the POSIX file calls so that changes to files run through a few functions that return
 * false, or -1, on failure. Writes pass through one loop that handles short writes, interruptions
 * and the test budget. A replaced file is built from these same steps: create beside the target,
 * write, sync, close, rename, sync the directory. When a recorder is set, it is told of a step
 * once the step has succeeded, except for a close, which is reported beforehand. Mapped files
 * register their address range in a global slot table, which the SIGBUS handler searches to tell
 * their faults from others.
 */
#include "FileIo.h"

#include "Paths.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store::io {

namespace {

std::atomic<qint64> g_budget {-1};
std::atomic<int> g_syncs {0};
Recorder *g_recorder = nullptr;
std::mutex g_recorderMutex;

// The recorder takes the steps one at a time, whichever thread makes them (a load writes its
// tables on threads of their own).
template <typename Step>
void record(Step step)
{
    // Callers test g_recorder first, so ordinary runs never take this lock; it is tested again
    // here because only this check happens under the lock.
    const std::lock_guard<std::mutex> lock(g_recorderMutex);
    if (g_recorder)
        step(*g_recorder);
}

QByteArray encoded(const QString &path)
{
    // An empty path stands for the current directory, since the system calls reject an empty name.
    return QFile::encodeName(path.isEmpty() ? QStringLiteral(".") : path);
}

// The bytes the test budget still lets through; all of them when it is off.
qint64 allowed(qint64 size)
{
    qint64 budget = g_budget.load();
    if (budget < 0)
        return size;
    // With a budget of 10, a write of 25 gets 10 and leaves 0; the next call gets 0, which
    // writeBytes() turns into ENOSPC. The first 10 bytes do reach the file, as on a disk that
    // fills up midway.
    const qint64 take = std::min(budget, size);
    g_budget.store(budget - take);
    return take;
}

std::atomic<bool> g_mapping {true};

// The mapped files, for the handler of SIGBUS, which a read of a mapped page past the end of a
// file cut by another program raises.
constexpr int kSlots = 256;
// One guarded address range, end exclusive. A slot is free while begin is 0, and end is then 0
// too, so a half-registered slot matches no address.
struct Slot
{
    std::atomic<quintptr> begin {0};
    std::atomic<quintptr> end {0};
    std::atomic<bool> cut {false};
};
Slot g_slots[kSlots];
struct sigaction g_previous {};

// Runs in the thread whose read failed, possibly in the middle of anything, so it only scans
// atomics and takes no lock. Returning repeats the failed read, which succeeds once zero pages lie
// under it.
void onBusError(int signal, siginfo_t *info, void *context)
{
    const quintptr address = quintptr(info->si_addr);
    for (Slot &slot : g_slots) {
        const quintptr begin = slot.begin.load();
        const quintptr end = slot.end.load();
        if (begin != 0 && address >= begin && address < end) {
            // The rest of the file reads as zero bytes from now on; the table notices at its
            // next write.
            const long page = ::sysconf(_SC_PAGESIZE);
            // MAP_FIXED needs an address on a page boundary: with pages of 4096 bytes, 10000
            // becomes 8192. Pages before it keep showing the file.
            const quintptr from = address & ~quintptr(page - 1);
            ::mmap(reinterpret_cast<void *>(from), end - from, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
            slot.cut.store(true);
            return;
        }
    }
    // Not ours: what the signal would have done.
    if (g_previous.sa_flags & SA_SIGINFO) {
        // An earlier handler is called in the form it was installed with: three arguments under
        // SA_SIGINFO, otherwise the signal number alone.
        if (g_previous.sa_sigaction) {
            g_previous.sa_sigaction(signal, info, context);
            return;
        }
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
        return;
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void installBusHandler()
{
    // Installing twice would store onBusError itself in g_previous, and a foreign fault would then
    // call it without end.
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        // SA_NODEFER leaves SIGBUS unblocked inside the handler, so the raise() at its end takes
        // effect at once.
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &g_previous);
    });
}

} // namespace

void setMappingForTests(bool map)
{
    g_mapping.store(map);
}

bool mappingEnabled()
{
    return g_mapping.load();
}

bool MappedFile::map(int fd, qint64 size, bool populate)
{
    // An object holds one mapping at most, and m_slot must be -1 here for the search below to tell
    // whether a slot was found.
    unmap();
    if (size <= 0)
        return false;
    void *p = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE | (populate ? MAP_POPULATE : 0), fd, 0);
    if (p == MAP_FAILED)
        return false;
    installBusHandler();
    for (int i = 0; i < kSlots; ++i) {
        quintptr expected = 0;
        // The exchange claims the slot in one step, so two threads mapping at once cannot get the
        // same one.
        if (g_slots[i].begin.compare_exchange_strong(expected, quintptr(p))) {
            g_slots[i].end.store(quintptr(p) + quintptr(size));
            g_slots[i].cut.store(false);
            m_slot = i;
            break;
        }
    }
    if (m_slot < 0) { // no slot to guard it: read the file instead
        ::munmap(p, size_t(size));
        return false;
    }
    m_data = static_cast<const char *>(p);
    m_size = size;
    return true;
}

void MappedFile::unmap()
{
    if (!m_data)
        return;
    ::munmap(const_cast<char *>(m_data), size_t(m_size));
    // end goes first: once begin is 0 another thread may claim the slot, and a later store would
    // wipe out its end.
    g_slots[m_slot].end.store(0);
    g_slots[m_slot].begin.store(0);
    m_slot = -1;
    m_data = nullptr;
    m_size = 0;
}

bool MappedFile::wasCut() const
{
    // The flag is set only when a missing page is actually read, so false does not prove the file
    // is still whole. Ask before unmap(), which gives up the slot.
    return m_slot >= 0 && g_slots[m_slot].cut.load();
}

void setWriteBudgetForTests(qint64 bytes)
{
    g_budget.store(bytes);
}

void setRecorderForTests(Recorder *recorder)
{
    g_recorder = recorder;
}

int syncCountForTests()
{
    return g_syncs.load();
}

int openExisting(const QString &path, int flags)
{
    const int fd = ::open(encoded(path).constData(), flags | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0 && g_recorder)
        record([&](Recorder &r) { r.opened(fd, encoded(path), false); });
    return fd;
}

int createNew(const QString &path)
{
    const QByteArray name = encoded(path);
    // A failed unlink is not an error here, as usually nothing is there. If something remains,
    // such as a directory, O_EXCL makes the open fail.
    if (::unlink(name.constData()) == 0 && g_recorder)
        record([&](Recorder &r) { r.removed(name); });
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 && g_recorder)
        record([&](Recorder &r) { r.opened(fd, name, true); });
    return fd;
}

bool closeFile(int fd)
{
    // A descriptor that was never opened counts as closed.
    if (fd < 0)
        return true;
    // Reported before the close, because the system may hand the same number to another thread's
    // open right afterwards.
    if (g_recorder)
        record([&](Recorder &r) { r.closed(fd); });
    return ::close(fd) == 0;
}

bool syncData(int fd)
{
    // Counts attempts, failed ones included, while the recorder hears only of syncs that
    // succeeded.
    ++g_syncs;
    if (::fdatasync(fd) != 0)
        return false;
    if (g_recorder)
        record([&](Recorder &r) { r.synced(fd); });
    return true;
}

namespace {

// pwrite may take fewer bytes than asked, so data, offset and size advance by what was written. On
// failure the bytes already written stay in the file.
bool writeBytes(int fd, qint64 offset, const char *data, qint64 size, bool budgeted)
{
    while (size > 0) {
        const qint64 chunk = budgeted ? allowed(size) : size;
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
        if (g_recorder)
            record([&](Recorder &r) { r.wrote(fd, offset, data, n); });
        data += n;
        offset += n;
        size -= n;
    }
    return true;
}

} // namespace

bool writeAll(int fd, qint64 offset, const char *data, qint64 size)
{
    return writeBytes(fd, offset, data, size, true);
}

bool writeInPlace(int fd, qint64 offset, const char *data, qint64 size)
{
    // Ignores the budget, so that restoring old bytes still works after a test has used it up.
    return writeBytes(fd, offset, data, size, false);
}

bool truncateFile(int fd, qint64 size)
{
    if (::ftruncate(fd, off_t(size)) != 0)
        return false;
    if (g_recorder)
        record([&](Recorder &r) { r.truncated(fd, size); });
    return true;
}

bool renamePath(const QString &from, const QString &to)
{
    const QByteArray a = encoded(from);
    const QByteArray b = encoded(to);
    if (::rename(a.constData(), b.constData()) != 0)
        return false;
    if (g_recorder)
        record([&](Recorder &r) { r.renamed(a, b); });
    return true;
}

bool removePath(const QString &path)
{
    const QByteArray name = encoded(path);
    if (::unlink(name.constData()) != 0)
        return false;
    if (g_recorder)
        record([&](Recorder &r) { r.removed(name); });
    return true;
}

bool removeDirectory(const QString &path)
{
    const QByteArray name = encoded(path);
    if (::rmdir(name.constData()) != 0)
        return false;
    if (g_recorder)
        record([&](Recorder &r) { r.removedDirectory(name); });
    return true;
}

bool makeDirectory(const QString &path)
{
    const QByteArray name = encoded(path);
    if (::mkdir(name.constData(), 0777) == 0) {
        if (g_recorder)
            record([&](Recorder &r) { r.madeDirectory(name); });
        return true;
    }
    // Saved because stat() may overwrite errno. stat() follows links, so a link to a directory
    // counts as an existing one.
    const int err = errno;
    struct stat st {};
    if (err == EEXIST && ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return true;
    errno = err;
    return false;
}

bool removeTree(const QString &path)
{
    struct stat st {};
    // lstat() sees a link as a link, so one that points to a directory is unlinked rather than
    // descended into. A missing path counts as removed.
    if (::lstat(encoded(path).constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return removePath(path);
    // Hidden and System bring in dot files, broken links, pipes and sockets; an entry left out
    // would make the final rmdir fail.
    const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    bool ok = true;
    // The call stands before ok, so the remaining entries are still removed after one has failed.
    for (const QString &entry : entries)
        ok = removeTree(path + u'/' + entry) && ok;
    return removeDirectory(path) && ok;
}

QString workNameBeside(const QString &path)
{
    // Staying in the target's directory keeps the later rename within one file system. The name is
    // fixed, so createNew() clears what an interrupted run left.
    return paths::directoryOf(path) + u'.' + paths::fileNameOf(path) + QStringLiteral(".tmp");
}

bool syncDirectory(const QString &directory)
{
    const QByteArray name = encoded(directory);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (ok && g_recorder)
        record([&](Recorder &r) { r.syncedDirectory(name); });
    return ok;
}

bool writeFileWhole(const QString &path, const QByteArray &bytes, int *err)
{
    const QString temp = workNameBeside(path);
    const int fd = createNew(temp);
    if (fd < 0) {
        *err = errno;
        return false;
    }
    // The data is synced before the rename; otherwise a crash could leave the target's name on a
    // file whose bytes never reached the disk.
    bool ok = writeAll(fd, 0, bytes.constData(), bytes.size()) && syncData(fd);
    // errno is copied at once, since closing and removing the work file may change it. The first
    // failure is the one reported.
    int e = ok ? 0 : errno;
    if (!closeFile(fd) && ok) {
        ok = false;
        e = errno;
    }
    if (ok && !renamePath(temp, path)) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        removePath(temp);
        *err = e;
        return false;
    }
    syncDirectory(paths::directoryOf(path));
    return true;
}

bool heldElsewhere(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    // LOCK_NB returns at once instead of waiting. Only EWOULDBLOCK means a conflicting lock; other
    // failures of flock() count as not held.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // releases the lock taken for the test
    return held;
}

} // namespace store::io
