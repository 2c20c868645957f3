#pragma once

#include "Codepage.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstring>

// The little pieces of the dBase file format that both the table layer and the reader of a
// load's source tables need.
namespace store::dbf {

inline quint32 getU16(const char *p)
{
    return quint32(quint8(p[0])) | (quint32(quint8(p[1])) << 8);
}

inline quint32 getU32(const char *p)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(quint8(p[i])) << (8 * i);
    return v;
}

inline void putU16(char *p, quint32 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
}

inline void putU32(char *p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

// The high bit of each byte of the word above 0x20, that is neither a blank nor a control byte.
inline quint64 bytesAboveBlank(quint64 word)
{
    // Below 0x80 a byte plus 0x5F reaches the high bit exactly when it is above 0x20, never
    // carrying into the next byte; a byte from 0x80 has the high bit already.
    return (((word & 0x7F7F7F7F7F7F7F7Full) + 0x5F5F5F5F5F5F5F5Full) | word) & 0x8080808080808080ull;
}

// A field's bytes without the blanks (and other control bytes) at both ends, not copied. Eight
// bytes are looked at a time: fields are mostly a short value and blanks.
inline QByteArrayView trimmedView(const char *p, qsizetype width)
{
    qsizetype begin = 0;
    qsizetype end = width;
    quint64 word;
    while (end >= 8) {
        std::memcpy(&word, p + end - 8, 8);
        const quint64 above = bytesAboveBlank(word);
        if (above) { // the bytes are in memory order, the last one highest
            end -= 8 - (63 - qsizetype(__builtin_clzll(above))) / 8 - 1;
            break;
        }
        end -= 8;
    }
    while (end > begin && quint8(p[end - 1]) <= 0x20)
        --end;
    while (end - begin >= 8) {
        std::memcpy(&word, p + begin, 8);
        const quint64 above = bytesAboveBlank(word);
        if (above) {
            begin += qsizetype(__builtin_ctzll(above)) / 8;
            break;
        }
        begin += 8;
    }
    while (begin < end && quint8(p[begin]) <= 0x20)
        ++begin;
    return QByteArrayView(p + begin, end - begin);
}

inline QByteArray trimmedField(const char *p, int width)
{
    const QByteArrayView bytes = trimmedView(p, width);
    return QByteArray::fromRawData(bytes.data(), bytes.size());
}

// The bytes with which a field of this width stores a value: cut to the width, in code page 852,
// filled with blanks.
inline QByteArray fieldBytes(QStringView value, int width)
{
    return codepage::toCp852(value.left(width)).leftJustified(width, ' ', true);
}

// The value a field's bytes hold, as every read gives it: without the blanks at both ends.
inline QString fieldValue(const char *p, int width)
{
    return codepage::fromCp852(trimmedField(p, width));
}

} // namespace store::dbf

namespace store {

// A system error number in the user's words ("soubor neexistuje").
QString reasonText(int err);
// What a path that is no ordinary file is, from its st_mode ("jde o adresář", "jde o rouru ...").
QString kindText(unsigned mode);

namespace dbf {

// What is wrong with a header, in the words both readers of tables use.
// The header declares a length beyond the end of the file.
QString headerLengthPastEnd(const QString &path, qint64 headerLength, qint64 fileSize);
// The header declares a length too short for its field descriptors.
QString headerLengthTooShort(const QString &path, qint64 headerLength, qint64 fields);
// The header counts more records than the file holds; what it means and what to do.
QString recordCountWarning(const QString &path, qint64 declared, qint64 held);
// Whole records beyond the header's count: a post that never finished. The question whether to
// remove them from the file, and the warning for a table that is only read.
QString unfinishedRecordsQuestion(const QString &path, qint64 records);
QString unfinishedRecordsWarning(const QString &path, qint64 records);

} // namespace dbf

} // namespace store
