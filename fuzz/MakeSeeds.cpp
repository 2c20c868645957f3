// Writes the seed tables for dbf_fuzz into a directory: small tables of the shapes the program
// meets, each a start from which the fuzzer reaches the others.

#include "store/Clock.h"
#include "store/Codepage.h"
#include "store/DbfTable.h"
#include "store/Schemas.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace store;

namespace {

QByteArray record(const FieldDefs &defs, const QStringList &values, bool deleted = false)
{
    QByteArray r(1, deleted ? '*' : ' ');
    for (int i = 0; i < defs.size(); ++i)
        r += codepage::toCp852(values.value(i)).leftJustified(defs.at(i).width, ' ', true);
    return r;
}

QByteArray table(const FieldDefs &defs, const QList<QByteArray> &records)
{
    QByteArray b = DbfTable::headerBytes(defs, quint32(records.size()));
    for (const QByteArray &r : records)
        b += r;
    return b + '\x1A';
}

bool save(const QString &dir, const char *name, const QByteArray &bytes)
{
    QFile f(dir + u'/' + QString::fromLatin1(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dbf_fuzz_seeds <directory>\n");
        return 2;
    }
    const QString dir = QFile::decodeName(argv[1]);
    QDir().mkpath(dir);
    Clock::setFixed(QDateTime(QDate(2026, 1, 15), QTime(12, 0)));

    const FieldDefs two = {{QStringLiteral("A"), 'C', 3, 0}, {QStringLiteral("B"), 'C', 5, 0}};
    const QByteArray small = table(two, {record(two, {"001", "alfa"}), record(two, {"002", "beta"}, true),
                                         record(two, {"003", "gama"})});
    // The header promises more records than the file holds, and the last one is cut.
    QByteArray cut = small;
    cut[4] = 9;
    cut.chop(5);

    // Text in code page 852, a numeric field, and the version byte of a table with a memo file.
    const FieldDefs mixed = {{QStringLiteral("Nazev"), 'C', 20, 0}, {QStringLiteral("Mnozstvi"), 'N', 8, 2},
                             {QStringLiteral("Datum"), 'D', 8, 0}};
    QByteArray czech = table(mixed, {record(mixed, {QStringLiteral("Žluťoučký kůň"), "12.50", "20260115"}),
                                     record(mixed, {QStringLiteral("Čížek"), "-3", ""})});
    czech[0] = char(0x83);

    // Table -3 with the keys of "Seřadit", some of them equal.
    const FieldDefs &devices = schemas::sheetFields(3);
    QList<QByteArray> deviceRecords;
    const int keys[][3] = {{100000002, 2, 7}, {100000001, 5, 1}, {100000002, 2, 3}, {100000001, 1, 1}, {100000002, 2, 7}};
    for (const auto &k : keys) {
        QStringList values(devices.size());
        values[0] = QStringLiteral("0000000001");
        values[1] = QString::number(k[0]); // IdfProv
        values[5] = QString::number(k[1]); // CisZar31
        values[2] = QString::number(k[2]); // CisZar29
        deviceRecords.append(record(devices, values));
    }

    // Table -4: its header alone, and with one record.
    const FieldDefs &fuels = schemas::sheetFields(4);
    QStringList fuel(fuels.size());
    fuel[0] = QStringLiteral("0000000001");
    fuel[1] = QStringLiteral("100000001");
    fuel[16] = QStringLiteral("11");
    fuel[18] = QStringLiteral("1234,5");

    // As many fields as a table may have, one character each.
    FieldDefs many;
    for (int i = 0; i < 255; ++i)
        many.append({QStringLiteral("F%1").arg(i), 'C', 1, 0});
    const QStringList digits = QString(255, u'7').split(QString(), Qt::SkipEmptyParts);

    const bool ok = save(dir, "two-fields.dbf", small) && save(dir, "count-and-cut.dbf", cut)
                    && save(dir, "cp852-memo-version.dbf", czech)
                    && save(dir, "table3-keys.dbf", table(devices, deviceRecords))
                    && save(dir, "table4-header.dbf", table(fuels, {}))
                    && save(dir, "table4-one.dbf", table(fuels, {record(fuels, fuel)}))
                    && save(dir, "255-fields.dbf", table(many, {record(many, digits), record(many, {}, true)}));
    return ok ? 0 : 1;
}
