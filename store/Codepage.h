#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Our own fixed tables of code pages 852 (the tables on disk) and 1250 (text files for the
// user). Qt's ICU converter differs from standard 852 at a few control positions and writes
// 0x1A, the table end byte, for what 1250 cannot hold, so neither is used.
namespace store::codepage {

QString fromCp852(QByteArrayView bytes);
// A character with no place in code page 852 is written as the nearest text the page holds
// (typographic quotation marks as '"' and '\'', dashes as '-', the ellipsis as "...", the
// typographic spaces as ' '), and as '?' where there is none.
QByteArray toCp852(QStringView text);

// The text as a table keeps it: each character code page 852 lacks as the text toCp852 writes
// for it. An edit shows what it will store, in the width of its field.
QString asCp852(QStringView text);

QString fromCp1250(QByteArrayView bytes);
// A character with no place in Windows-1250 is written as toCp852 writes it.
QByteArray toCp1250(QStringView text);

} // namespace store::codepage
