/*
 * Turns maps of field name to text into table files for the transfer tests, and tables back into
 * such maps for comparison. Both writers encode a record through recordBytes, so padding, code
 * page and deletion mark agree. writeRecords leaves the header to the store's layer, while
 * writeDbase7 lays it out byte by byte.
 */
#include "TransferSupport.h"

#include "support/TestDir.h"

#include "store/Codepage.h"
#include "store/Paths.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// One flag byte, then each field cut or blank-padded to its width, so every record has the same
// length. A missing field becomes blanks.
QByteArray recordBytes(const store::FieldDefs &fields, const Rec &r)
{
    QByteArray bytes(1, r.value(QStringLiteral("*")) == u"*" ? '*' : ' ');
    for (const store::FieldDef &f : fields)
        bytes.append(store::codepage::toCp852(r.value(f.name)).leftJustified(f.width, ' ', true));
    return bytes;
}

// Low byte first: 165 is stored as A5 00.
void put16(QByteArray &b, int at, int v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

void put32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

} // namespace

QList<Rec> readRecords(store::DbfTable &table)
{
    QList<Rec> records;
    EXPECT_TRUE(table.first()) << table.errorString().toStdString();
    while (!table.eof()) {
        Rec r;
        for (int i = 0; i < table.fieldCount(); ++i)
            r.insert(table.fieldName(i), table.value(i));
        records.append(r);
        table.next();
    }
    return records;
}

QList<Rec> readRecords(const QString &path)
{
    store::DbfTable table;
    table.setReadOnly(true);
    table.setFileName(path);
    // The failure does not stop the test; the caller goes on with an empty list.
    if (!table.open()) {
        ADD_FAILURE() << table.errorString().toStdString();
        return {};
    }
    return readRecords(table);
}

void writeRecords(const QString &path, const store::FieldDefs &fields, const QList<Rec> &records)
{
    QList<QByteArray> raw;
    for (const Rec &r : records)
        raw.append(recordBytes(fields, r));
    QDir().mkpath(store::paths::directoryOf(path));
    QString error;
    // A fatal failure leaves only this helper, not the test that called it.
    ASSERT_TRUE(store::DbfTable::writeTableFile(path, fields, raw, &error)) << error.toStdString();
}

void writeDbase7(const QString &path, const store::FieldDefs &fields, const QList<Rec> &records)
{
    // Two fields give 68 + 96 + 1 = 165 bytes, the last being the 0x0D set below.
    const int headerLength = 68 + 48 * int(fields.size()) + 1;
    // Starts at 1 for the deletion flag.
    int recordLength = 1;
    for (const store::FieldDef &f : fields)
        recordLength += f.width;
    QByteArray b(headerLength, '\0');
    b[0] = 0x04;
    b[1] = 104; // 2004
    b[2] = 3;
    b[3] = 1;
    put32(b, 4, quint32(records.size()));
    put16(b, 8, headerLength);
    put16(b, 10, recordLength);
    for (int i = 0; i < fields.size(); ++i) {
        const int d = 68 + 48 * i;
        const QByteArray name = fields.at(i).name.toLatin1();
        // Shorter names stay zero-padded from the initial fill.
        for (int k = 0; k < name.size() && k < 32; ++k)
            b[d + k] = name.at(k);
        b[d + 32] = 'C';
        b[d + 33] = char(fields.at(i).width);
    }
    b[headerLength - 1] = 0x0D;
    for (const Rec &r : records)
        b.append(recordBytes(fields, r));
    b.append(char(0x1A));
    TestDir::writeBytes(path, b);
}

store::FieldDefs charFields(const QList<QPair<QString, int>> &fields)
{
    store::FieldDefs defs;
    for (const auto &[name, width] : fields)
        defs.append(store::FieldDef {name, 'C', width, 0});
    return defs;
}
