#include "SourceTable.h"

#include "Files.h"

#include "store/Codepage.h"
#include "store/Czech.h"
#include "store/DbfFormat.h"
#include "store/FileIo.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace transfer {

using store::dbf::getU16;
using store::dbf::getU32;
using store::dbf::trimmedField;

namespace {

constexpr char kHeaderEnd = 0x0D;
constexpr char kEndByte = 0x1A;
constexpr int kMaxFields = 255;

// The layout of the field descriptors that a version byte announces.
struct Layout
{
    int firstDescriptor; // offset of the first field descriptor
    int descriptorSize;
    int nameSize;
    int typeAt;
    int widthAt;
};

constexpr Layout kDbase3 {32, 32, 11, 11, 16};
constexpr Layout kDbase7 {68, 48, 32, 32, 33};

const Layout *layoutOf(quint8 version)
{
    switch (version) {
    case 0x03: // dBase III
    case 0x83: // dBase III with memo file
    case 0x8B: // dBase IV with memo file
    case 0xCB:
    case 0xF5: // FoxPro with memo file
    case 0x30: // Visual FoxPro
    case 0x31:
    case 0x32:
        return &kDbase3;
    case 0x04: // dBase 7
    case 0x8C: // dBase 7 with memo file
        return &kDbase7;
    default:
        return nullptr;
    }
}

quint64 bigEndian(const char *p, int size)
{
    quint64 v = 0;
    for (int i = 0; i < size; ++i)
        v = (v << 8) | quint8(p[i]);
    return v;
}

quint64 littleEndian(const char *p, int size)
{
    quint64 v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | quint8(p[i]);
    return v;
}

// A double as its shortest decimal text with '.', as the sheets store numbers.
QByteArray numberText(double d)
{
    if (!std::isfinite(d))
        return QByteArray();
    QByteArray text = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    if (text.contains('e'))
        text = QByteArray::number(d, 'f', QLocale::FloatingPointShortest);
    return text;
}

// The bytes of a whole file: mapped when it can be, else read.
bool mapWholeFile(const QString &path, std::shared_ptr<store::io::MappedFile> *map, QByteArray *bytes, QString *error)
{
    if (store::io::mappingEnabled()) {
        const int fd = store::io::openExisting(path, O_RDONLY);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            auto mapped = std::make_shared<store::io::MappedFile>();
            // Only the header is read now; the records are read once, table by table, in the
            // load, each table let go after it: its pages are mapped as they are read.
            if (mapped->map(fd, qint64(st.st_size), false)) {
                store::io::closeFile(fd);
                *bytes = QByteArray::fromRawData(mapped->data(), qsizetype(mapped->size()));
                *map = std::move(mapped);
                return true;
            }
        }
        store::io::closeFile(fd);
    }
    return files::readWholeFile(path, bytes, error);
}

} // namespace

bool SourceTable::read(const QString &path, QString *error)
{
    m_path = path;
    m_fields.clear();
    m_fieldByName.clear();
    m_data.clear();
    m_recordTotal = m_liveRecords = 0;
    m_warnings.clear();

    // Mapped from the page cache where it can be: a fresh buffer faults page by page.
    QByteArray bytes;
    m_map.reset();
    if (!mapWholeFile(path, &m_map, &bytes, error))
        return false;
    const auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    const QString notTable = QStringLiteral("Soubor \"%1\" není tabulka dBase.").arg(path);
    const QString cutHeader = QStringLiteral("Soubor \"%1\" je neúplný: hlavička tabulky je zkrácená.").arg(path);

    const qint64 size = bytes.size();
    const char *p = bytes.constData();
    const Layout *layout = size > 0 ? layoutOf(quint8(p[0])) : nullptr;
    if (!layout)
        return fail(notTable);
    m_dbase7 = layout == &kDbase7;
    if (size < layout->firstDescriptor)
        return fail(cutHeader);
    const quint32 declaredCount = getU32(p + 4);
    const int headerLength = int(getU16(p + 8));
    const int declaredRecordLength = int(getU16(p + 10));

    int offset = 1;
    qint64 pos = layout->firstDescriptor;
    bool terminated = false;
    while (pos < size) {
        if (p[pos] == kHeaderEnd) {
            terminated = true;
            break;
        }
        if (m_fields.size() == kMaxFields)
            return fail(QStringLiteral("Tabulka \"%1\" má více než 255 polí.").arg(path));
        if (pos + layout->descriptorSize > size)
            break;
        const char *d = p + pos;
        const int nameLength = int(std::find(d, d + layout->nameSize, '\0') - d);
        Field f;
        f.name = QString::fromLatin1(d, nameLength);
        const char type = d[layout->typeAt];
        f.width = int(quint8(d[layout->widthAt]));
        f.offset = offset;
        f.type = type;
        const bool knownType = (type >= 'A' && type <= 'Z') || type == '@' || type == '+' || type == '0';
        if (f.name.isEmpty() || f.width == 0 || !knownType)
            return fail(QStringLiteral("Soubor \"%1\" není tabulka dBase: popis pole č. %2 je poškozený.")
                            .arg(path)
                            .arg(m_fields.size() + 1));
        offset += f.width;
        m_fields.append(f);
        pos += layout->descriptorSize;
    }
    if (!terminated)
        return fail(cutHeader);
    if (m_fields.isEmpty())
        return fail(QStringLiteral("Tabulka \"%1\" nemá žádné pole.").arg(path));
    if (headerLength < pos + 1)
        return fail(store::dbf::headerLengthTooShort(path, headerLength, m_fields.size()));
    if (headerLength > size)
        return fail(store::dbf::headerLengthPastEnd(path, headerLength, size));

    // The records lie one after another from the end of the header, each the deletion mark
    // followed by the fields: the file's own record length and count are what the descriptors
    // and the length give. A header that says otherwise is reported and the file's values used.
    m_recordLength = offset;
    if (declaredRecordLength != m_recordLength) {
        m_warnings.append(QStringLiteral("Délka záznamu v hlavičce tabulky \"%1\" (%2) neodpovídá popisu polí (%3). "
                                         "Načte se s délkou %3.")
                              .arg(path)
                              .arg(declaredRecordLength)
                              .arg(m_recordLength));
    }
    const qint64 held = (size - headerLength) / m_recordLength;
    qint64 count = held;
    // More records than declared are the file's own, unless the end byte follows the declared
    // records and the rest is padding.
    const qint64 afterDeclared = qint64(headerLength) + qint64(declaredCount) * m_recordLength;
    if (held > qint64(declaredCount) && afterDeclared < size && p[afterDeclared] == kEndByte)
        count = declaredCount;
    if (count != qint64(declaredCount)) {
        m_warnings.append(qint64(declaredCount) > held
                              ? QStringLiteral("Tabulka \"%1\" je neúplná: hlavička uvádí %2, v souboru je jich jen %3. "
                                               "Načtou se záznamy, které v souboru jsou (%3); chybějící záznamy je třeba "
                                               "doplnit.")
                                    .arg(path, store::czech::recordsText(declaredCount), QString::number(held))
                              : QStringLiteral("Hlavička tabulky \"%1\" uvádí %2, v souboru jich je %3. Načtou se "
                                               "všechny záznamy souboru; zkontrolujte po načtení poslední záznamy "
                                               "tabulky.")
                                    .arg(path, store::czech::recordsText(declaredCount), QString::number(held)));
    }
    if (count > std::numeric_limits<int>::max() / 2)
        return fail(QStringLiteral("Tabulka \"%1\" má příliš mnoho záznamů.").arg(path));

    m_headerLength = headerLength;
    m_recordTotal = int(count);
    const qsizetype used = qsizetype(headerLength) + qsizetype(count) * m_recordLength;
    m_data = m_map ? QByteArray::fromRawData(bytes.constData(), used) : bytes.left(used);
    for (int i = 0; i < m_fields.size(); ++i) {
        const QString key = m_fields.at(i).name.toLower();
        if (!m_fieldByName.contains(key))
            m_fieldByName.insert(key, i);
    }
    for (int r = 0; r < m_recordTotal; ++r) {
        if (!isDeleted(r))
            ++m_liveRecords;
    }
    return true;
}

int SourceTable::fieldIndex(QStringView name) const
{
    return m_fieldByName.value(name.toString().toLower(), -1);
}

const char *SourceTable::recordData(int record) const
{
    return m_data.constData() + m_headerLength + qsizetype(record) * m_recordLength;
}

bool SourceTable::isDeleted(int record) const
{
    return record >= 0 && record < m_recordTotal && recordData(record)[0] == '*';
}

QString SourceTable::value(int record, int field) const
{
    return store::codepage::fromCp852(valueBytes(record, field));
}

void SourceTable::release()
{
    m_data.clear();
    m_map.reset();
    m_recordTotal = m_liveRecords = 0;
}

bool SourceTable::isPlainText(int field) const
{
    if (field < 0 || field >= m_fields.size())
        return false;
    const Field &f = m_fields.at(field);
    switch (f.type) {
    case 'D':
    case 'L':
        return false;
    case 'I':
    case '+':
        return f.width != 4;
    case 'O':
        return !(f.width == 8 && m_dbase7);
    case 'B':
        return !(f.width == 8 && !m_dbase7);
    default:
        return true;
    }
}

QByteArray SourceTable::valueBytes(int record, int field) const
{
    if (record < 0 || record >= m_recordTotal || field < 0 || field >= m_fields.size())
        return QByteArray();
    const Field &f = m_fields.at(field);
    const char *p = recordData(record) + f.offset;
    switch (f.type) {
    case 'D': { // YYYYMMDD
        const QByteArray text = trimmedField(p, f.width);
        const QDate date = QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMdd"));
        return date.isValid() ? date.toString(QStringLiteral("d.M.yyyy")).toLatin1() : QByteArray(text);
    }
    case 'L':
        switch (f.width > 0 ? p[0] : ' ') {
        case 'T': case 't': case 'Y': case 'y':
            return QByteArrayLiteral("True");
        case 'F': case 'f': case 'N': case 'n':
            return QByteArrayLiteral("False");
        default:
            return QByteArray(); // '?' or blank: no value
        }
    case 'I':
    case '+':
        if (f.width == 4) {
            // dBase 7 stores the integer big-endian with its sign bit flipped, FoxPro little-endian.
            const quint32 raw = m_dbase7 ? quint32(bigEndian(p, 4)) ^ 0x80000000u : quint32(littleEndian(p, 4));
            return QByteArray::number(qint32(raw));
        }
        break;
    case 'O':
        if (f.width == 8 && m_dbase7) {
            // Ordered bytes: a positive number has its sign bit set, a negative one all bits inverted.
            quint64 raw = bigEndian(p, 8);
            raw = (raw & (quint64(1) << 63)) ? raw ^ (quint64(1) << 63) : ~raw;
            return numberText(std::bit_cast<double>(raw));
        }
        break;
    case 'B':
        if (f.width == 8 && !m_dbase7)
            return numberText(std::bit_cast<double>(littleEndian(p, 8)));
        break;
    default:
        break;
    }
    // Character fields, numbers kept as text (N, F) and every other kind: the text as it stands.
    return trimmedField(p, f.width);
}

} // namespace transfer
