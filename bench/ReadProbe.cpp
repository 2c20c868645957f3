// A whole process that opens a sheet table as the program does (for reading and writing) and
// reads a field of every record, or with "--all" every field of every record; with
// "--make <file>" it writes a full table -4 (65,535 records, 38 MB) for the comparisons with cat
// (read_vs_cat.py) and with GDAL's ogrinfo (decode_vs_ogrinfo.py); with "--none" it starts and
// ends without opening anything, the floor of any process of the program's libraries.

#include "store/DbfTable.h"
#include "store/Schemas.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--make") == 0) {
        const store::FieldDefs &defs = store::schemas::sheetFields(4);
        QList<QByteArray> records;
        for (int n = 0; n < 65535; ++n) {
            QByteArray r(1, ' ');
            for (int i = 0; i < defs.size(); ++i)
                r += QByteArray::number(n * 7 + i).leftJustified(defs.at(i).width, ' ', true);
            records.append(r);
        }
        QString error;
        if (!store::DbfTable::writeTableFile(QString::fromLocal8Bit(argv[2]), defs, records, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--none") == 0)
        return QString::fromLatin1(argv[1]).isEmpty() ? 1 : 0;
    const bool all = argc == 3 && std::strcmp(argv[1], "--all") == 0;
    if (argc != 2 && !all)
        return 2;
    store::DbfTable t;
    t.setFileName(QString::fromLocal8Bit(argv[argc - 1]));
    if (!t.open()) {
        std::fprintf(stderr, "%s\n", qPrintable(t.errorString()));
        return 1;
    }
    const int field = t.fieldCount() / 2;
    qsizetype chars = 0;
    QString text;
    for (t.first(); !t.eof(); t.next()) {
        if (all) {
            for (int f = 0; f < t.fieldCount(); ++f) {
                t.valueInto(f, text);
                chars += text.size();
            }
        } else {
            chars += t.value(field).size();
        }
    }
    std::printf("%d records, %lld characters\n", t.recordCount(), static_cast<long long>(chars));
    return 0;
}
