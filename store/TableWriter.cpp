/*
 * Builds a DBF file under a work name beside its target and renames it into place, so the target
 * is not touched until the table is complete. Records gather in a buffer that flush writes out at
 * m_offset; the first error stays in m_err and stops further writing. The calls go open, then
 * append or appendRecord, then commit.
 */
#include "TableWriter.h"

#include "DbfFormat.h"
#include "FileIo.h"
#include "Paths.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace store {

namespace {
constexpr qsizetype kBuffer = 1 << 18;
}

// A writer dropped before its commit leaves no work file behind.
TableWriter::~TableWriter()
{
    if (m_fd >= 0) {
        io::closeFile(m_fd);
        io::removePath(m_workName);
    }
}

bool TableWriter::failed(QString *error)
{
    // The message is made first, from m_err, before the cleanup calls.
    if (error)
        *error = errorString();
    if (m_fd >= 0) {
        io::closeFile(m_fd);
        io::removePath(m_workName);
        m_fd = -1;
    }
    return false;
}

bool TableWriter::open(const QString &path, const FieldDefs &defs, QString *error)
{
    m_path = path;
    m_defs = defs;
    m_workName = io::workNameBeside(path);
    m_fd = io::createNew(m_workName);
    if (m_fd < 0) {
        m_err = errno;
        return failed(error);
    }
    m_buffer = DbfTable::headerBytes(defs, 0);
    // The spare 4096 bytes let a record run past the flush limit without a reallocation.
    m_buffer.reserve(kBuffer + 4096);
    m_offset = 0;
    m_records = 0;
    m_err = 0;
    return true;
}

bool TableWriter::flush()
{
    if (m_err != 0)
        return false;
    if (!io::writeAll(m_fd, m_offset, m_buffer.constData(), m_buffer.size())) {
        m_err = errno;
        return false;
    }
    // A file synced at the end goes to the disk while the rest is made, so that the sync then
    // waits only for the last part; a hint that may fail.
    if (m_sync)
        ::sync_file_range(m_fd, m_offset, m_buffer.size(), SYNC_FILE_RANGE_WRITE);
    m_offset += m_buffer.size();
    // Unlike clear(), this keeps the reserved memory.
    m_buffer.resize(0);
    return true;
}

QString TableWriter::errorString() const
{
    return m_err == 0 ? QString() : QStringLiteral("Tabulku \"%1\" nelze vytvořit: %2.").arg(m_path, reasonText(m_err));
}

bool TableWriter::append(const char *record, qsizetype length)
{
    if (m_fd < 0 || m_err != 0)
        return false;
    m_buffer.append(record, length);
    ++m_records;
    return m_buffer.size() < kBuffer || flush();
}

// The caller fills the returned bytes itself, so a full buffer is flushed before the room is made,
// not after. The pointer holds only until the next call that changes the buffer.
char *TableWriter::appendRecord(qsizetype length)
{
    if (m_fd < 0 || m_err != 0 || (m_buffer.size() >= kBuffer && !flush()))
        return nullptr;
    const qsizetype at = m_buffer.size();
    m_buffer.resize(at + length);
    ++m_records;
    return m_buffer.data() + at;
}

bool TableWriter::commit(QString *error)
{
    if (m_fd < 0)
        return false;
    m_buffer.append(char(0x1A));
    if (!flush())
        return failed(error);
    // The header's count, now that it is known.
    char count[4];
    dbf::putU32(count, m_records);
    if (!io::writeAll(m_fd, 4, count, 4) || (m_sync && !io::syncData(m_fd))) {
        m_err = errno;
        return failed(error);
    }
    if (!io::closeFile(m_fd)) {
        m_err = errno;
        // The descriptor is given up even when closing fails, so that failed does not close it
        // again.
        m_fd = -1;
        io::removePath(m_workName);
        return failed(error);
    }
    m_fd = -1;
    if (!io::renamePath(m_workName, m_path)) {
        m_err = errno;
        io::removePath(m_workName);
        return failed(error);
    }
    // The rename itself lasts through a power cut only once the directory is synced.
    if (m_sync)
        io::syncDirectory(paths::directoryOf(m_path));
    return true;
}

} // namespace store
