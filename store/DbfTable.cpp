/*
 * Holds a dBase table whole in memory and writes each posted change through to its locked file.
 * open() takes the lock, loads the bytes into m_data and lists in m_live the records not marked
 * deleted; m_row is the cursor in that list. edit() or append() puts a record into m_buffer,
 * setValue() changes it there, and post() writes it to the file before m_data follows. Offsets in
 * m_data equal offsets in the file, on which the writing methods rely. close() writes the count
 * and end byte if records changed, and gives up the lock.
 */
#include "DbfTable.h"

#include "Clock.h"
#include "Codepage.h"
#include "Czech.h"
#include "DbfFormat.h"
#include "FileIo.h"
#include "Paths.h"
#include "TableWriter.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

using dbf::getU16;
using dbf::getU32;
using dbf::putU16;
using dbf::putU32;
using dbf::trimmedField;
using dbf::headerLengthPastEnd;
using dbf::headerLengthTooShort;
using dbf::recordCountWarning;

namespace {

constexpr char kEndByte = 0x1A;
constexpr char kHeaderEnd = 0x0D;
constexpr int kMaxFields = 255;

// A static inside the function exists from the first call on, whatever the order in which the
// program's other statics are set up. One handler serves all tables.
std::function<void(const QString &)> &warningHandler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}

std::function<bool(const QString &)> &repairHandler()
{
    static std::function<bool(const QString &)> handler;
    return handler;
}

// The files whose unfinished records the user has been asked about in this run: the question
// comes once, not at every opening of the table.
QSet<QString> &askedAboutUnfinished()
{
    static QSet<QString> asked;
    return asked;
}

// The year takes one byte counted from 1900: 2026 is stored as 126, and years after 2155 stay at
// 255.
void putDate(char *p)
{
    const QDate d = Clock::today();
    p[0] = char(std::clamp(d.year() - 1900, 0, 255));
    p[1] = char(d.month());
    p[2] = char(d.day());
}

// dBase III and the formats that extend it with the same layout of character fields.
bool knownVersion(quint8 v)
{
    switch (v) {
    case 0x03: // dBase III
    case 0x83: // dBase III with memo file
    case 0x8B: // dBase IV with memo file
    case 0xF5: // FoxPro with memo file
    case 0x30: // Visual FoxPro
    case 0x31:
        return true;
    default:
        return false;
    }
}

// A walk with next() takes one record after another, a few cache lines apart and on a new page
// every few records, which the processor does not foresee: on a table larger than the cache the
// walk waited on memory at almost every record. So the record some rows ahead is fetched early.
constexpr int kPrefetchRows = 6;
constexpr int kPrefetchBytes = 1024; // enough for the sheet tables' records, at most 586 bytes

// A field's text. Most values are digits and codes: bytes below 0x80 are the same characters in
// code page 852 as in Latin-1, whose conversion is the fast one.
QString fieldText(const char *p, int width)
{
    const QByteArray bytes = trimmedField(p, width);
    for (const char c : bytes) {
        if (quint8(c) >= 0x80)
            return codepage::fromCp852(bytes);
    }
    return QString::fromLatin1(bytes);
}

// The character of each byte of code page 852, taken once from the code page's own conversion.
const std::array<char16_t, 256> &cp852Characters()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t {};
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            const QString s = codepage::fromCp852(QByteArrayView(&c, 1));
            // A byte that does not convert to exactly one UTF-16 unit becomes '?', so one byte
            // gives one character, which valueInto() needs for its length.
            t[std::size_t(b)] = s.size() == 1 ? s.at(0).unicode() : u'?';
        }
        return t;
    }();
    return table;
}

void prefetchRecord(const char *record, int length)
{
    // One fetch per 64 bytes: a record of 586 bytes takes 10, one above the limit takes 16.
    for (int i = 0; i < std::min(length, kPrefetchBytes); i += 64)
        __builtin_prefetch(record + i);
}

} // namespace

DbfTable::DbfTable(QObject *parent)
    : QObject(parent)
{
}

DbfTable::~DbfTable()
{
    close();
}

void DbfTable::setFileName(const QString &fileName)
{
    // An open table goes on with the file it has: reads and writes use m_data and m_fd, and the
    // new name counts from the next open().
    m_fileName = fileName;
}

QString DbfTable::filePath() const
{
    return paths::resolve(m_fileName);
}

bool DbfTable::exists() const
{
    return paths::fileExists(m_fileName);
}

void DbfTable::setFieldDefs(const FieldDefs &defs)
{
    // The offsets of an open table must fit its loaded records, so new definitions are ignored
    // then.
    if (isOpen())
        return;
    m_fields = defs;
    rebuildFieldIndex();
}

void DbfTable::rebuildFieldIndex()
{
    m_offsets.resize(m_fields.size());
    m_fieldByName.clear();
    // Byte 0 of a record is its deletion mark, so fields start at 1: widths 10 and 30 give offsets
    // 1 and 11 and a record length of 41.
    int offset = 1;
    for (int i = 0; i < m_fields.size(); ++i) {
        m_offsets[i] = offset;
        offset += m_fields.at(i).width;
        const QString key = m_fields.at(i).name.toLower();
        // Names are matched without regard to case; of two fields with the same name the first is
        // found.
        if (!m_fieldByName.contains(key))
            m_fieldByName.insert(key, i);
    }
    m_recordLength = offset;
}

bool DbfTable::fail(const QString &message, int err)
{
    m_error = message;
    m_errorCode = err;
    return false;
}

QByteArray DbfTable::headerBytes(const FieldDefs &defs, quint32 recordCount)
{
    const int n = int(defs.size());
    // With two fields the header is 32 + 64 + 1 = 97 bytes: the fixed part, one descriptor of 32
    // bytes per field, the closing byte.
    const int headerLength = 32 + 32 * n + 1;
    int recordLength = 1;
    for (const FieldDef &f : defs)
        recordLength += f.width;

    QByteArray h(headerLength, '\0');
    char *p = h.data();
    p[0] = 0x03;
    putDate(p + 1);
    putU32(p + 4, recordCount);
    putU16(p + 8, quint32(headerLength));
    putU16(p + 10, quint32(recordLength));
    p[29] = 0x58;
    for (int i = 0; i < n; ++i) {
        char *d = p + 32 + 32 * i;
        const QByteArray name = defs.at(i).name.toLatin1().left(10);
        std::memcpy(d, name.constData(), size_t(name.size()));
        d[11] = defs.at(i).type;
        d[16] = char(defs.at(i).width);
        d[17] = char(defs.at(i).decimals);
    }
    p[headerLength - 1] = kHeaderEnd;
    return h;
}

bool DbfTable::writeTableFile(const QString &path, const FieldDefs &defs,
                              const QList<QByteArray> &records, QString *error, bool sync)
{
    TableWriter writer;
    writer.setSync(sync);
    if (!writer.open(path, defs, error))
        return false;
    for (const QByteArray &r : records)
        writer.append(r);
    return writer.commit(error);
}

// Writes an empty table from the declared fields and leaves it closed. The limits checked are
// those of the descriptor: ten characters for a name, one byte for a width.
bool DbfTable::create()
{
    if (isOpen())
        return fail(QStringLiteral("Tabulku \"%1\" nelze vytvořit, je otevřena.").arg(filePath()));
    if (m_fields.isEmpty() || m_fields.size() > kMaxFields)
        return fail(QStringLiteral("Tabulka \"%1\" musí mít 1 až 255 polí.").arg(filePath()));
    for (const FieldDef &f : m_fields) {
        if (f.name.isEmpty() || f.name.size() > 10 || f.width < 1 || f.width > 255)
            return fail(QStringLiteral("Chybná definice pole \"%1\".").arg(f.name));
    }
    QString error;
    if (!writeTableFile(filePath(), m_fields, {}, &error))
        return fail(error);
    return true;
}

// Goes through the file's bytes from the fixed part over the descriptors to the record count.
// Errors stop it; a wrong record length or a count too high only warns, and the table opens with
// what can be read. m_fields changes only after the last check that can fail.
bool DbfTable::parseHeader(const QByteArray &bytes, QString *error, QStringList *warnings)
{
    const QString path = filePath();
    const qint64 size = bytes.size();
    const char *p = bytes.constData();
    if (size < 32 || !knownVersion(quint8(p[0]))) {
        *error = size < 32 && size > 0 && knownVersion(quint8(p[0]))
                     ? QStringLiteral("Soubor \"%1\" je neúplný: hlavička tabulky je zkrácená.").arg(path)
                     : QStringLiteral("Soubor \"%1\" není tabulka dBase.").arg(path);
        return false;
    }
    const quint32 declaredCount = getU32(p + 4);
    const int headerLength = int(getU16(p + 8));
    const int declaredRecordLength = int(getU16(p + 10));

    FieldDefs fields;
    qint64 pos = 32;
    bool terminated = false;
    while (pos < size) {
        if (p[pos] == kHeaderEnd) {
            terminated = true;
            break;
        }
        // Tested after the closing byte, so a table of exactly 255 fields passes.
        if (fields.size() == kMaxFields) {
            *error = QStringLiteral("Tabulka \"%1\" má více než 255 polí.").arg(path);
            return false;
        }
        // A descriptor cut off by the end of the file leaves terminated false, which is reported
        // below as a shortened header.
        if (pos + 32 > size)
            break;
        const char *d = p + pos;
        const int nameLength = int(std::find(d, d + 11, '\0') - d);
        FieldDef f;
        f.name = QString::fromLatin1(d, nameLength);
        f.type = d[11];
        f.width = quint8(d[16]);
        f.decimals = quint8(d[17]);
        // Refusing width 0 also keeps the record length at 2 or more, so the division by it below
        // is never by zero.
        if (f.name.isEmpty() || f.width == 0 || !((f.type >= 'A' && f.type <= 'Z') || f.type == '@' || f.type == '+')) {
            *error = QStringLiteral("Soubor \"%1\" není tabulka dBase: popis pole č. %2 je poškozený.")
                         .arg(path)
                         .arg(fields.size() + 1);
            return false;
        }
        fields.append(f);
        pos += 32;
    }
    if (!terminated) {
        *error = QStringLiteral("Soubor \"%1\" je neúplný: hlavička tabulky je zkrácená.").arg(path);
        return false;
    }
    if (fields.isEmpty()) {
        *error = QStringLiteral("Tabulka \"%1\" nemá žádné pole.").arg(path);
        return false;
    }
    // pos stands at the closing byte, so two fields need at least 97 bytes. A longer header is
    // accepted, and the records start where it says.
    if (headerLength < pos + 1) {
        *error = headerLengthTooShort(path, headerLength, fields.size());
        return false;
    }
    if (headerLength > size) {
        *error = headerLengthPastEnd(path, headerLength, size);
        return false;
    }

    // A table opened with the fields it was declared with keeps the index already built for them.
    const auto same = [](const FieldDef &a, const FieldDef &b) {
        return a.name == b.name && a.type == b.type && a.width == b.width && a.decimals == b.decimals;
    };
    if (!std::equal(fields.cbegin(), fields.cend(), m_fields.cbegin(), m_fields.cend(), same)) {
        m_fields = fields;
        rebuildFieldIndex();
    }
    // The length summed from the fields is used from here on and is put into the header by
    // releaseFile() after a change.
    if (declaredRecordLength != m_recordLength) {
        warnings->append(QStringLiteral("Délka záznamu v hlavičce tabulky \"%1\" (%2) neodpovídá "
                                        "popisu polí (%3). Použije se %3.")
                             .arg(path)
                             .arg(declaredRecordLength)
                             .arg(m_recordLength));
    }
    // The header's count names the records that are whole: an append writes its record first
    // and counts it only once the record is on the disk. Records beyond the count are a post
    // that never finished, and are not shown; fewer records than counted are a file cut short,
    // whose whole records are shown.
    const qint64 held = (size - headerLength) / m_recordLength;
    // Example with a header of 97 and records of 41 bytes: a file of 221 bytes holds (221 - 97) /
    // 41 = 3, the end byte being lost in the division. A count of 5 warns and shows 3; a count of
    // 2 shows 2 and leaves 1 unfinished.
    qint64 count = declaredCount;
    m_unfinished = 0;
    if (qint64(declaredCount) > held) {
        warnings->append(recordCountWarning(path, declaredCount, held));
        count = held;
    } else {
        m_unfinished = held - qint64(declaredCount);
    }
    m_headerLength = headerLength;
    m_recordTotal = int(std::min<qint64>(count, std::numeric_limits<int>::max() / 2));
    return true;
}

// Called by open() once the table is set up; whatever the answer, the table keeps showing the
// counted records alone.
void DbfTable::offerRepair(const struct stat &st)
{
    const qint64 unfinished = m_unfinished;
    m_unfinished = 0;
    if (unfinished <= 0)
        return;
    const QString path = filePath();
    // Inode and size are part of the key, so a file put in its place, or one that has grown since,
    // is asked about anew.
    const QString key = path + u':' + QString::number(st.st_ino) + u':' + QString::number(st.st_size);
    if (askedAboutUnfinished().contains(key))
        return;
    askedAboutUnfinished().insert(key);
    if (m_readOnly) {
        if (warningHandler())
            warningHandler()(dbf::unfinishedRecordsWarning(path, unfinished));
        return;
    }
    if (!repairHandler() || !repairHandler()(dbf::unfinishedRecordsQuestion(path, unfinished)))
        return;
    // The file ends after the records counted, with its end byte.
    const qint64 end = qint64(m_headerLength) + qint64(m_recordTotal) * m_recordLength;
    // With 2 counted records of 41 bytes after a header of 97, the end byte goes to 97 + 82 = 179
    // and the file is cut to 180 bytes. The chain stops at the first step that fails, whose errno
    // is then reported.
    if (io::writeInPlace(m_fd, end, &kEndByte, 1) && io::truncateFile(m_fd, end + 1) && io::syncData(m_fd))
        return;
    const int err = errno;
    if (warningHandler())
        warningHandler()(QStringLiteral("Tabulku \"%1\" se nepodařilo opravit: %2.").arg(path, reasonText(err)));
}

// On failure the descriptor is closed again, and a refused header also puts the earlier fields
// back, so another attempt starts as the first did. Handlers and signals come last, when the
// table's state is complete.
bool DbfTable::open()
{
    if (isOpen())
        return true;
    m_error.clear();
    m_errorCode = 0;
    const QString path = filePath();
    const QByteArray name = QFile::encodeName(path);
    // A table that is a link out of the program directory would have the program write into a
    // file it has no business with.
    if (!m_readOnly && paths::leadsOutsideProgramDir(path)) {
        return fail(QStringLiteral("Tabulka \"%1\" je symbolický odkaz na soubor mimo adresář programu (\"%2\"). "
                                   "Program takovou tabulku neotevře, aby nezapisoval do cizího souboru; "
                                   "zkopírujte tabulku do adresáře \"%3\".")
                        .arg(path, paths::realFile(path), paths::programDir()),
                    ELOOP);
    }
    const int fd = io::openExisting(path, m_readOnly ? O_RDONLY : O_RDWR);
    if (fd < 0) {
        const int err = errno;
        return fail(QStringLiteral("Tabulku \"%1\" nelze otevřít: %2.").arg(path, reasonText(err)), err);
    }
    struct stat st {};
    // The descriptor is examined, not the path, so what is tested is the file actually opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const unsigned mode = st.st_mode;
        io::closeFile(fd);
        return fail(QStringLiteral("Tabulku \"%1\" nelze otevřít: %2.").arg(path, kindText(mode)),
                    S_ISDIR(mode) ? EISDIR : EINVAL);
    }
    // Readers share the lock, a writer holds it alone, and LOCK_NB refuses at once instead of
    // waiting. The lock goes with this opening of the file, so a second table object on the same
    // file in this program is refused as well, unless both only read.
    if (::flock(fd, (m_readOnly ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        const int err = errno;
        io::closeFile(fd);
        if (err == EWOULDBLOCK)
            return fail(QStringLiteral("Tabulku \"%1\" právě používá jiný program. Zavřete jej a "
                                       "akci opakujte.")
                            .arg(path),
                        err);
        return fail(QStringLiteral("Tabulku \"%1\" nelze otevřít: %2.").arg(path, reasonText(err)), err);
    }

    // The file is mapped from the page cache: a fresh buffer of a large table, filled by read(),
    // cost a page fault per 4 kB. The mapping is shared until the first change, which copies it.
    QByteArray bytes;
    // If the file is not mapped it is read into memory; the code after this works with either.
    const bool mapped = io::mappingEnabled() && m_map.map(fd, qint64(st.st_size));
    if (mapped) {
        bytes = QByteArray::fromRawData(m_map.data(), qsizetype(m_map.size()));
    } else {
        bytes.resize(qsizetype(st.st_size));
        qint64 done = 0;
        while (done < bytes.size()) {
            // pread may give fewer bytes than asked for, or be interrupted by a signal; the loop
            // goes on until the file is in or ends early.
            const ssize_t n = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        bytes.truncate(done);
    }

    QString error;
    QStringList warnings;
    const FieldDefs previous = m_fields;
    if (!parseHeader(bytes, &error, &warnings)) {
        // bytes may point into the mapping, so it is let go before the mapping is.
        bytes.clear();
        m_map.unmap();
        io::closeFile(fd);
        m_fields = previous;
        rebuildFieldIndex();
        return fail(error);
    }

    m_fd = fd;
    m_openedPath = name;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    // End byte and unfinished records stay out of m_data, so a record appended to it lands at the
    // same offset as in the file.
    const qsizetype used = qsizetype(m_headerLength) + qsizetype(m_recordTotal) * m_recordLength;
    if (mapped) {
        m_data = QByteArray::fromRawData(m_map.data(), used);
    } else {
        bytes.truncate(used);
        m_data = std::move(bytes);
    }
    // m_live holds zero-based record positions in rising order; goToRecNo() searches it by halves
    // and depends on that order.
    m_live.resize(m_recordTotal);
    int *live = m_live.data();
    int liveCount = 0;
    const char *records = m_data.constData() + m_headerLength;
    // One byte of every record, a record apart: fetched ahead, or the scan waits on memory at
    // almost every record of a large table.
    constexpr int kAhead = 16;
    for (int i = 0; i < m_recordTotal; ++i) {
        if (i + kAhead < m_recordTotal)
            __builtin_prefetch(records + qsizetype(i + kAhead) * m_recordLength);
        // Written always and counted only when live: no branch to mispredict on deleted records.
        live[liveCount] = i;
        liveCount += records[qsizetype(i) * m_recordLength] != '*';
    }
    m_live.resize(liveCount);
    m_modified = false;
    m_state = State::Browse;
    m_row = m_live.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_live.isEmpty();

    for (const QString &w : std::as_const(warnings)) {
        if (warningHandler())
            warningHandler()(w);
    }
    offerRepair(st);
    emitDataSetChanged();
    emit stateChanged();
    emit afterScroll();
    return true;
}

bool DbfTable::releaseFile()
{
    if (m_fd < 0)
        return true;
    bool ok = true;
    if (m_modified && !m_readOnly) {
        // The header's count and date, and the end byte after the last record.
        char h[12]; // bytes 1 to 11: date, count, header length, record length
        // The bytes come from memory, where date and count are still those read at opening, since
        // post() writes the new ones to the file alone; both are replaced here, while the header
        // length passes unchanged.
        std::memcpy(h, m_data.constData(), sizeof h);
        putDate(h + 1);
        putU32(h + 4, quint32(m_recordTotal));
        putU16(h + 10, quint32(m_recordLength));
        const qint64 end = qint64(m_headerLength) + qint64(m_recordTotal) * m_recordLength;
        ok = writeAt(1, h + 1, 11) && writeAt(end, &kEndByte, 1);
        // A longer file (records that never finished) ends after the records counted; should the
        // cut fail, the end byte still ends them.
        io::truncateFile(m_fd, end + 1);
        if (!io::syncData(m_fd) && ok) {
            const int err = errno;
            ok = fail(QStringLiteral("Tabulku \"%1\" se nepodařilo uložit na disk: %2.").arg(filePath(), reasonText(err)),
                      err);
        }
    }
    io::closeFile(m_fd); // releases the lock
    m_fd = -1;
    return ok;
}

// An edit in progress is lost; a caller who wants it kept posts first. The table ends closed even
// when the last write fails, and the result tells of that.
bool DbfTable::close()
{
    if (!isOpen())
        return true;
    m_buffer.clear();
    const bool ok = releaseFile();
    // m_data may point into the mapping and is cleared before it.
    m_data.clear();
    m_map.unmap();
    m_live.clear();
    m_recordTotal = 0;
    m_row = -1;
    m_eof = m_bof = true;
    m_state = State::Inactive;
    emitDataSetChanged();
    emit stateChanged();
    return ok;
}

bool DbfTable::checkActive()
{
    if (isOpen())
        return true;
    return fail(QStringLiteral("Tabulka \"%1\" není otevřena.").arg(filePath()));
}

// The moves and append() go through this: a record being edited is posted first, and if the post
// is refused the cursor stays where it is.
bool DbfTable::checkBrowseMode()
{
    if (!checkActive())
        return false;
    if (isEditing())
        return post();
    return true;
}

void DbfTable::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    // While controls are disabled the signal is only noted; enableControls() sends it once for the
    // whole batch.
    if (m_disableCount > 0)
        m_pendingRefresh = true;
    else
        emit stateChanged();
}

void DbfTable::emitRecordChanged(int field)
{
    if (m_disableCount > 0)
        m_pendingRefresh = true;
    else
        emit recordChanged(field);
}

void DbfTable::emitDataSetChanged()
{
    if (m_disableCount > 0)
        m_pendingRefresh = true;
    else
        emit dataSetChanged();
}

// Callers set m_bof and m_eof beforehand, for receivers may read them. afterScroll goes out even
// while controls are disabled.
void DbfTable::moveToRow(int row)
{
    m_row = row;
    emitRecordChanged(-1);
    emit afterScroll();
}

bool DbfTable::first()
{
    if (!checkBrowseMode())
        return false;
    m_bof = true;
    m_eof = m_live.isEmpty();
    moveToRow(m_live.isEmpty() ? -1 : 0);
    return true;
}

bool DbfTable::last()
{
    if (!checkBrowseMode())
        return false;
    m_eof = true;
    m_bof = m_live.isEmpty();
    moveToRow(int(m_live.size()) - 1);
    return true;
}

bool DbfTable::next()
{
    if (!checkBrowseMode())
        return false;
    // On the last row the cursor stays and m_eof alone is set, without a signal: with 3 rows the
    // third next() after first() ends a loop on the end flag, m_row still being 2.
    if (m_row + 1 < m_live.size() && m_row >= 0) {
        if (m_row + kPrefetchRows < m_live.size()) {
            prefetchRecord(m_data.constData() + m_headerLength
                               + qsizetype(m_live.at(m_row + kPrefetchRows)) * m_recordLength,
                           m_recordLength);
        }
        m_bof = false;
        m_eof = false;
        moveToRow(m_row + 1);
    } else {
        m_eof = true;
    }
    return true;
}

bool DbfTable::prior()
{
    if (!checkBrowseMode())
        return false;
    if (m_row > 0) {
        m_bof = false;
        m_eof = false;
        moveToRow(m_row - 1);
    } else {
        m_bof = true;
    }
    return true;
}

// A record number counts deleted records too, a row does not. With records 1 to 3 and number 2
// deleted, m_live is {0, 2}: number 3 is row 1, while number 2 is refused because the search for
// position 1 stops at 2.
bool DbfTable::goToRecNo(int recNo)
{
    if (!checkBrowseMode())
        return false;
    // A number below 1 names no record (and recNo - 1 must not overflow).
    const auto it = recNo < 1 ? m_live.cend() : std::lower_bound(m_live.cbegin(), m_live.cend(), recNo - 1);
    if (it == m_live.cend() || *it != recNo - 1)
        return fail(QStringLiteral("Záznam č. %1 v tabulce \"%2\" neexistuje.").arg(recNo).arg(filePath()));
    m_bof = m_eof = false;
    moveToRow(int(it - m_live.cbegin()));
    return true;
}

bool DbfTable::goToRow(int row)
{
    if (!checkBrowseMode())
        return false;
    if (row < 0 || row >= m_live.size())
        return fail(QStringLiteral("Řádek %1 v tabulce \"%2\" neexistuje.").arg(qint64(row) + 1).arg(filePath()));
    m_bof = m_eof = false;
    if (row != m_row)
        moveToRow(row);
    return true;
}

int DbfTable::recNo() const
{
    // During an insert m_row still names the row left, so it must not be used for the new record,
    // which has no number yet.
    if (m_state == State::Insert || m_row < 0)
        return 0;
    return m_live.at(m_row) + 1;
}

int DbfTable::row() const
{
    return m_state == State::Insert ? -1 : m_row;
}

int DbfTable::recordCount() const
{
    return int(m_live.size());
}

int DbfTable::fieldIndex(QStringView name) const
{
    return m_fieldByName.value(name.toString().toLower(), -1);
}

QString DbfTable::fieldName(int index) const
{
    return index >= 0 && index < m_fields.size() ? m_fields.at(index).name : QString();
}

int DbfTable::fieldWidth(int index) const
{
    return index >= 0 && index < m_fields.size() ? m_fields.at(index).width : 0;
}

const char *DbfTable::currentRecordData() const
{
    // While editing, the unposted buffer is what reads see. The pointer holds only until the next
    // edit, post or close.
    if (isEditing())
        return m_buffer.constData();
    if (m_row < 0 || m_row >= m_live.size())
        return nullptr;
    return m_data.constData() + m_headerLength + qsizetype(m_live.at(m_row)) * m_recordLength;
}

QString DbfTable::value(int index) const
{
    if (index < 0 || index >= m_fields.size())
        return QString();
    const char *record = currentRecordData();
    if (!record)
        return QString();
    return fieldText(record + m_offsets.at(index), m_fields.at(index).width);
}

void DbfTable::valueInto(int index, QString &out) const
{
    const char *record = index >= 0 && index < m_fields.size() ? currentRecordData() : nullptr;
    if (!record) {
        out.clear();
        return;
    }
    const QByteArray bytes = trimmedField(record + m_offsets.at(index), m_fields.at(index).width);
    const std::array<char16_t, 256> &characters = cp852Characters();
    out.resize(bytes.size());
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(characters[quint8(bytes[i])]);
}

QString DbfTable::value(QStringView name) const
{
    return value(fieldIndex(name));
}

// Reads the stored record of a row without moving the cursor; edits not yet posted do not show
// here.
QString DbfTable::valueAt(int row, int index) const
{
    if (index < 0 || index >= m_fields.size() || row < 0 || row >= m_live.size())
        return QString();
    const char *record = m_data.constData() + m_headerLength + qsizetype(m_live.at(row)) * m_recordLength;
    return fieldText(record + m_offsets.at(index), m_fields.at(index).width);
}

bool DbfTable::setValue(int index, const QString &value)
{
    if (!isEditing())
        return fail(QStringLiteral("Tabulka \"%1\" není v režimu úprav.").arg(filePath()));
    if (index < 0 || index >= m_fields.size())
        return fail(QStringLiteral("Pole nenalezeno."));
    const int width = m_fields.at(index).width;
    // The result is exactly width bytes, blanks included, so the compare and the copy stay within
    // the field: "AB" in width 5 is stored with three blanks.
    const QByteArray bytes = dbf::fieldBytes(value, width);
    char *dst = m_buffer.data() + m_offsets.at(index);
    if (std::memcmp(dst, bytes.constData(), size_t(width)) == 0)
        return true;
    std::memcpy(dst, bytes.constData(), size_t(width));
    emitRecordChanged(index);
    return true;
}

bool DbfTable::setValue(QStringView name, const QString &value)
{
    const int index = fieldIndex(name);
    if (index < 0)
        return fail(QStringLiteral("Pole \"%1\" v tabulce \"%2\" nenalezeno.").arg(name.toString(), filePath()));
    return setValue(index, value);
}

bool DbfTable::hasChanges() const
{
    // A new record counts as changed even when blank; an edited one only if its bytes differ from
    // the stored ones, so a value changed and changed back is no change.
    if (m_state == State::Insert)
        return true;
    if (m_state != State::Edit || m_row < 0)
        return false;
    const char *stored = m_data.constData() + m_headerLength + qsizetype(m_live.at(m_row)) * m_recordLength;
    return m_buffer.size() != m_recordLength || std::memcmp(m_buffer.constData(), stored, size_t(m_recordLength)) != 0;
}

bool DbfTable::edit()
{
    if (!checkActive())
        return false;
    if (isEditing())
        return true;
    if (m_readOnly)
        return fail(QStringLiteral("Tabulka \"%1\" je otevřena jen pro čtení.").arg(filePath()));
    // With no record to edit, a new one is begun.
    if (m_row < 0)
        return append();
    m_buffer = m_data.mid(m_headerLength + qsizetype(m_live.at(m_row)) * m_recordLength, m_recordLength);
    setState(State::Edit);
    return true;
}

bool DbfTable::append()
{
    if (!checkBrowseMode())
        return false;
    if (m_readOnly)
        return fail(QStringLiteral("Tabulka \"%1\" je otevřena jen pro čtení.").arg(filePath()));
    m_rowBeforeInsert = m_row;
    // A blank first byte means not deleted, and blank fields read as empty.
    m_buffer = QByteArray(m_recordLength, ' ');
    setState(State::Insert);
    // Called in the Insert state, so that it can already use setValue().
    if (onNewRecord)
        onNewRecord();
    emitRecordChanged(-1);
    emit afterScroll();
    return true;
}

bool DbfTable::writeAt(qint64 offset, const char *data, qint64 size)
{
    if (io::writeAll(m_fd, offset, data, size))
        return true;
    const int err = errno;
    return fail(QStringLiteral("Do tabulky \"%1\" nelze zapisovat: %2. Záznam nebyl uložen.")
                    .arg(filePath(), reasonText(err)),
                err);
}

bool DbfTable::stillOwnFile()
{
    // Deleted or replaced from outside, the file this table writes to is no longer the one that
    // the program opens under its name: a record posted there would be lost without a word.
    struct stat own {};
    struct stat named {};
    const bool unlinked = ::fstat(m_fd, &own) != 0 || own.st_nlink == 0;
    const qint64 used = qint64(m_headerLength) + qint64(m_recordTotal) * m_recordLength;
    if (!unlinked && (m_map.wasCut() || own.st_size < used)) {
        return fail(QStringLiteral("Tabulka \"%1\" byla mezitím zkrácena jiným programem, její poslední záznamy "
                                   "chybějí. Záznam nebyl uložen a zůstává rozepsaný. Zavřete okno a tabulku "
                                   "obnovte ze zálohy.")
                        .arg(filePath()),
                    ESTALE);
    }
    // Both device and inode are compared, for inode numbers are unique only within one device.
    const bool replaced = ::stat(m_openedPath.constData(), &named) != 0
                          || named.st_dev != m_device || named.st_ino != m_inode;
    if (!unlinked && !replaced)
        return true;
    return fail(QStringLiteral("Tabulka \"%1\" byla mezitím smazána nebo nahrazena jiným souborem (jiným "
                               "programem). Záznam nebyl uložen a zůstává rozepsaný. Zavřete okno a databázi "
                               "otevřete znovu, případně ji obnovte ze zálohy.")
                    .arg(filePath()),
                ESTALE);
}

bool DbfTable::syncPost()
{
    // With the sync switched off, posted records are forced to the disk only at close(), where
    // releaseFile() syncs.
    if (!m_syncEachPost || io::syncData(m_fd))
        return true;
    const int err = errno;
    return fail(QStringLiteral("Záznam tabulky \"%1\" se nepodařilo uložit na disk: %2.")
                    .arg(filePath(), reasonText(err)),
                err);
}

void DbfTable::restoreEnd(qint64 end)
{
    // After a write that failed part-way the file ends where it ended before, with its end byte;
    // the bytes overwritten lie within the old length, so this needs no new room on the disk.
    if (io::truncateFile(m_fd, end + 1))
        io::writeInPlace(m_fd, end, &kEndByte, 1);
    char h[4];
    // m_recordTotal is still the old count, as post() raises it only after its writes succeeded.
    putU32(h, quint32(m_recordTotal));
    io::writeInPlace(m_fd, 4, h, sizeof h);
}

// The order is the rule here: hooks, check of the file, file, memory, signals. A failed check or
// write leaves m_buffer and the editing state in place, so that the entry is not lost and can be
// posted again.
bool DbfTable::post()
{
    m_error.clear(); // an abandoned post leaves no message of its own
    if (!checkActive())
        return false;
    if (!isEditing())
        return true;
    emit updateRecord();
    if (onBeforePost && !onBeforePost())
        return false;
    if (!isEditing()) // the handler may have cancelled
        return true;

    if (!stillOwnFile())
        return false;
    m_buffer[0] = ' ';
    if (m_state == State::Insert) {
        // The record starts on the old end byte: header 97 and 3 records of 41 give offset 220,
        // and 42 bytes are written, the last being the new end byte.
        const qint64 offset = qint64(m_headerLength) + qint64(m_recordTotal) * m_recordLength;
        QByteArray out = m_buffer;
        out.append(kEndByte);
        // The record and its end byte go to the disk first, and only then the header's count
        // that names it: however the program or the power stops, the count names whole records,
        // and both are on the disk before the post returns.
        char h[7];
        // These 7 bytes go to file offset 1: three of date, then the count at offset 4.
        putDate(h);
        putU32(h + 3, quint32(m_recordTotal + 1));
        if (!writeAt(offset, out.constData(), out.size()) || !syncPost() || !writeAt(1, h, sizeof h)
            || !syncPost()) {
            restoreEnd(offset);
            return false;
        }
        // Memory follows only after the file has the record, so a failed write leaves m_data and
        // m_live unchanged.
        m_data.append(m_buffer);
        ++m_recordTotal;
        m_modified = true;
        m_live.append(m_recordTotal - 1);
        m_row = int(m_live.size()) - 1;
        m_bof = m_eof = false;
        m_buffer.clear();
        setState(State::Browse);
        emitDataSetChanged();
    } else {
        const qint64 offset = qint64(m_headerLength) + qint64(m_live.at(m_row)) * m_recordLength;
        if (!writeAt(offset, m_buffer.constData(), m_buffer.size()) || !syncPost())
            return false;
        // The file offset serves in memory as well; data() first detaches a mapped table into a
        // copy of its own.
        std::memcpy(m_data.data() + offset, m_buffer.constData(), size_t(m_buffer.size()));
        m_modified = true;
        m_buffer.clear();
        setState(State::Browse);
        emitRecordChanged(-1);
    }
    emit afterPost();
    return true;
}

void DbfTable::cancel()
{
    if (!isEditing())
        return;
    const bool inserting = m_state == State::Insert;
    m_buffer.clear();
    setState(State::Browse);
    if (inserting) {
        // Back to the row left by append(), or to the last one should there be fewer; -1 in an
        // empty table.
        m_row = m_rowBeforeInsert < m_live.size() ? m_rowBeforeInsert : int(m_live.size()) - 1;
        m_eof = m_bof = m_live.isEmpty();
        moveToRow(m_row);
    } else {
        emitRecordChanged(-1);
    }
}

// Marks the record with '*' and leaves its other bytes in the file, so the numbers of the others
// do not shift. On a new record it just cancels; an edit in progress is thrown away first.
bool DbfTable::deleteRecord()
{
    if (!checkActive())
        return false;
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_readOnly)
        return fail(QStringLiteral("Tabulka \"%1\" je otevřena jen pro čtení.").arg(filePath()));
    if (m_row < 0)
        return fail(QStringLiteral("Tabulka \"%1\" nemá žádný záznam.").arg(filePath()));
    const qint64 offset = qint64(m_headerLength) + qint64(m_live.at(m_row)) * m_recordLength;
    const char mark = '*';
    if (!stillOwnFile() || !writeAt(offset, &mark, 1) || !syncPost())
        return false;
    m_data[offset] = mark;
    m_modified = true;
    m_live.remove(m_row);
    // The cursor falls on the record after the deleted one, or on the new last: deleting row 2 of
    // rows 0 to 2 gives row 1, deleting the only row gives -1.
    if (m_row >= m_live.size())
        m_row = int(m_live.size()) - 1;
    m_eof = m_bof = m_live.isEmpty();
    emitDataSetChanged();
    moveToRow(m_row);
    return true;
}

// Takes a record number, so deleted records can be had too, as a copy with the mark in front.
QByteArray DbfTable::rawRecord(int recNo) const
{
    if (recNo < 1 || recNo > m_recordTotal)
        return QByteArray();
    return m_data.mid(m_headerLength + qsizetype(recNo - 1) * m_recordLength, m_recordLength);
}

// A view into m_data, not a copy: it is good only until the table changes or closes.
QByteArrayView DbfTable::rowBytes(int row) const
{
    if (row < 0 || row >= m_live.size())
        return QByteArrayView();
    return QByteArrayView(m_data.constData() + m_headerLength + qsizetype(m_live.at(row)) * m_recordLength,
                          m_recordLength);
}

bool DbfTable::isDeleted(int recNo) const
{
    if (recNo < 1 || recNo > m_recordTotal)
        return false;
    return m_data.at(m_headerLength + qsizetype(recNo - 1) * m_recordLength) == '*';
}

void DbfTable::disableControls()
{
    ++m_disableCount;
}

void DbfTable::enableControls()
{
    if (m_disableCount == 0)
        return;
    // Calls may be nested; the outermost one sends the signals, and only if something was held
    // back.
    if (--m_disableCount == 0 && m_pendingRefresh) {
        m_pendingRefresh = false;
        emit dataSetChanged();
        emit stateChanged();
        emit recordChanged(-1);
    }
}

void DbfTable::setEditMask(QStringView field, const QString &mask)
{
    const QString key = field.toString().toLower();
    if (mask.isEmpty())
        m_editMasks.remove(key);
    else
        m_editMasks.insert(key, mask);
    emit fieldAttributesChanged();
}

void DbfTable::setWarningHandler(std::function<void(const QString &)> handler)
{
    warningHandler() = std::move(handler);
}

void DbfTable::setRepairHandler(std::function<bool(const QString &question)> handler)
{
    repairHandler() = std::move(handler);
    // A new handler gets to ask again about files the previous one was asked about.
    askedAboutUnfinished().clear();
}

} // namespace store
