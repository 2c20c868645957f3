// Builds the code-list tables Ciselniky/Cis-<x>.DBF from their readable sources data/Cis-<x>.txt.
//
// A source file: lines beginning with '#' are comments, blank lines are skipped; the first
// other line is "columns: NAME WIDTH | NAME WIDTH | ..."; every further line is one row, its
// cells separated by '|' and trimmed. A row with an empty first cell is a group heading.

#include "store/Codepage.h"
#include "store/DbfTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Returns false whatever the message, so a check can report and leave in one return statement; in
// main the "? 0 : n" after it therefore gives the exit code n.
bool fail(const QString &message)
{
    std::fprintf(stderr, "mkcodelists: %s\n", qPrintable(message));
    return false;
}

// The target is written only after the last line has passed its checks, so a source with an error
// leaves an existing table untouched.
bool buildList(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("%1: cannot be read").arg(source));
    const QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');

    store::FieldDefs fields;
    QList<QByteArray> records;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        const QString where = QStringLiteral("%1:%2").arg(source).arg(i + 1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // An empty field list means that the columns line is still to come; every later line is
        // taken as a row.
        if (fields.isEmpty()) {
            if (!line.startsWith(QStringLiteral("columns:")))
                return fail(where + QStringLiteral(": the first line must be \"columns: ...\""));
            for (const QString &column : line.mid(8).split(u'|')) {
                // Runs of blanks collapse, so "KOD   4" still gives two parts. A missing width
                // reads as an empty string, which toInt refuses through ok.
                const QStringList parts = column.simplified().split(u' ');
                bool ok = false;
                const int width = parts.value(1).toInt(&ok);
                if (parts.size() != 2 || !ok || width < 1 || width > 254 || parts.at(0).size() > 10)
                    return fail(where + QStringLiteral(": bad column \"%1\"").arg(column.trimmed()));
                fields.append(store::FieldDef{parts.at(0), 'C', width, 0});
            }
            if (fields.size() < 2 || fields.at(0).name != u"KOD" || fields.at(1).name != u"TEXT")
                return fail(where + QStringLiteral(": the first two columns must be KOD and TEXT"));
            continue;
        }
        const QStringList cells = line.split(u'|');
        // Empty cells count: "|Heading" is two cells with an empty first one, and a row whose last
        // cell is empty must still end with its '|'.
        if (cells.size() != fields.size())
            return fail(where + QStringLiteral(": %1 cells, %2 columns").arg(cells.size()).arg(fields.size()));
        // A dBASE record begins with its deletion mark, a space for a live record. Widths 4 and 30
        // thus make 1 + 4 + 30 = 35 bytes.
        QByteArray record(1, ' ');
        for (int c = 0; c < cells.size(); ++c) {
            const QString cell = cells.at(c).trimmed();
            const QByteArray bytes = store::codepage::toCp852(cell);
            // The round trip finds characters lost in the conversion.
            if (store::codepage::fromCp852(bytes) != cell)
                return fail(where + QStringLiteral(": \"%1\" has a character that code page 852 lacks").arg(cell));
            // leftJustified pads but does not cut, so a wider cell would shift every field after
            // it.
            if (cell.size() > fields.at(c).width)
                return fail(where + QStringLiteral(": \"%1\" is wider than %2").arg(cell).arg(fields.at(c).width));
            record.append(bytes.leftJustified(fields.at(c).width, ' '));
        }
        records.append(record);
    }
    // Reached without columns when the source holds nothing but blank lines and comments. Columns
    // without rows are accepted and give a table with no records.
    if (fields.isEmpty())
        return fail(source + QStringLiteral(": no columns"));
    QString error;
    if (!store::DbfTable::writeTableFile(target, fields, records, &error))
        return fail(error);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return fail(QStringLiteral("usage: mkcodelists <data dir> <Ciselniky dir>")) ? 0 : 2;
    const QDir sources(args.at(1));
    if (!QDir().mkpath(args.at(2)))
        return fail(QStringLiteral("%1 cannot be created").arg(args.at(2))) ? 0 : 1;
    const QStringList names = sources.entryList({QStringLiteral("Cis-*.txt")}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        return fail(QStringLiteral("no code-list sources in %1").arg(args.at(1))) ? 0 : 1;
    bool ok = true;
    for (const QString &name : names) {
        // Drops ".txt", so Cis-A.txt becomes Cis-A.DBF.
        const QString base = name.chopped(4);
        // buildList stands before "&& ok" so that it still runs after a failure: one run reports
        // the first error of each bad source.
        ok = buildList(sources.filePath(name), QDir(args.at(2)).filePath(base + QStringLiteral(".DBF"))) && ok;
    }
    return ok ? 0 : 1;
}
