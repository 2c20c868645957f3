/*
 * Builds sets of sheet records from plain text and writes them as DBF tables. readSample fills a
 * SampleSet from a directory's eight text files, complete adds the values that follow from those
 * given, enlarge multiplies the records, and writeSet encodes the result. Table n sits at index n
 * - 1 throughout. Run complete before writeSet, which derives nothing and writes a field the
 * record lacks as blanks; enlarge copies records as it finds them, so values completed earlier
 * carry over. Reading and writing stop at the first failure, returning false with the reason in
 * the error text.
 */
#include "ExampleData.h"

#include "sheets/FuelRules.h"
#include "store/Codepage.h"
#include "store/DbfTable.h"
#include "store/Schemas.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace example {

namespace {

// The field of table -n that a name given in the source stands for, spelled as the schema
// spells it; empty when the table has none.
QString schemaName(int n, const QString &name)
{
    for (const store::FieldDef &f : store::schemas::sheetFields(n)) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return f.name;
    }
    return QString();
}

// Compares the name exactly, so it needs the schema's own spelling, as schemaName returns it. An
// unknown name gives 0, and a text cut to that width would come out empty.
int schemaWidth(int n, const QString &name)
{
    for (const store::FieldDef &f : store::schemas::sheetFields(n)) {
        if (f.name == name)
            return f.width;
    }
    return 0;
}

// Parses one table's text: "== title" begins a record, "field | value" sets a field, and blank
// lines and those starting with "#" are skipped. Records are appended as they are met, so after a
// failure the list still holds those read before the bad line.
bool readFile(int n, const QString &path, QList<Record> *records, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("%1: cannot be read").arg(path);
        return false;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    static const QRegularExpression monthly(QStringLiteral("^(.+)01-12$"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        const QString where = QStringLiteral("%1:%2").arg(path).arg(i + 1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // The title only helps the reader of the text; it is not kept.
        if (line.startsWith(QStringLiteral("=="))) {
            records->append(Record());
            continue;
        }
        if (records->isEmpty()) {
            *error = where + QStringLiteral(": a record begins with \"== title\"");
            return false;
        }
        // A value cannot itself contain "|", as the cell count would then be wrong. "Name |" gives
        // two cells and so sets an empty value.
        QStringList cells = line.split(u'|');
        for (QString &c : cells)
            c = c.trimmed();
        const QString name = cells.takeFirst();
        QList<QPair<QString, QString>> values;
        // A name ending in "01-12" spreads over the months: "Voda01-12" with twelve values becomes
        // "Voda" plus the suffix of each month, in order.
        const QRegularExpressionMatch m = monthly.match(name);
        if (m.hasMatch()) {
            if (cells.size() != 12) {
                *error = where + QStringLiteral(": %1 takes twelve values").arg(name);
                return false;
            }
            for (int k = 1; k <= 12; ++k)
                values.append({m.captured(1) + sheets::fuel::monthSuffix(k), cells.at(k - 1)});
        } else {
            if (cells.size() != 1) {
                *error = where + QStringLiteral(": \"field | value\" expected");
                return false;
            }
            values.append({name, cells.first()});
        }
        for (const auto &[given, value] : values) {
            const QString field = schemaName(n, given);
            if (field.isEmpty()) {
                *error = where + QStringLiteral(": table -%1 has no field %2").arg(n).arg(given);
                return false;
            }
            // The round trip must come back unchanged, or the written table would hold another
            // character. It also makes the width check below sound: code page 852 takes one byte
            // per character, so the text's length is its length in the field.
            if (store::codepage::fromCp852(store::codepage::toCp852(value)) != value) {
                *error = where + QStringLiteral(": \"%1\" has a character that code page 852 lacks").arg(value);
                return false;
            }
            if (value.size() > schemaWidth(n, field)) {
                *error = where + QStringLiteral(": \"%1\" is wider than %2 (%3)").arg(value, field).arg(schemaWidth(n, field));
                return false;
            }
            records->last().insert(field, value);
        }
    }
    return true;
}

// The fuels sheet's conversion to the dry matter, as when the ash and sulphur are typed after the
// water of the month; natural gas has no contents to convert.
void completeDryContents(Record &r)
{
    if (r.value(QStringLiteral("DruhPal")) == sheets::fuel::kNaturalGas)
        return;
    for (int m = 1; m <= 12; ++m) {
        const QString mm = sheets::fuel::monthSuffix(m);
        const sheets::fuel::QualityTexts texts {r.value(QStringLiteral("Voda") + mm), r.value(QStringLiteral("Popel") + mm),
                                                r.value(QStringLiteral("Sira") + mm)};
        const auto ash = sheets::fuel::ashLeft(texts, QString()).ash;
        const auto sulphur = sheets::fuel::sulphurLeft(texts, QString()).sulphur;
        // A content given in the source wins over the computed one, even when given as empty.
        if (ash && !r.contains(QStringLiteral("PopelS") + mm))
            r.insert(QStringLiteral("PopelS") + mm, ash->left(schemaWidth(4, QStringLiteral("PopelS") + mm)));
        if (sulphur && !r.contains(QStringLiteral("SiraS") + mm))
            r.insert(QStringLiteral("SiraS") + mm, sulphur->left(schemaWidth(4, QStringLiteral("SiraS") + mm)));
    }
}

// The fuels sheet's annual values of a combustion device's fuel.
void completeAnnualValues(Record &r)
{
    // A given Spotreba keeps the whole record as it is. Without it, annual values that are given
    // are overwritten too.
    if (r.value(QStringLiteral("TypZar")) != u"1" || r.contains(QStringLiteral("Spotreba")))
        return;
    const auto annual = sheets::fuel::annualValues([&r](const QString &field) { return r.value(field); });
    for (const auto &[field, text] : annual.writes)
        r.insert(field, text.left(schemaWidth(4, field)));
}

} // namespace

// Each table is cleared just before its file is read, so a failure leaves the earlier tables new,
// the later ones as they were, and the old ic in place.
bool readSample(const QString &directory, SampleSet *set, QString *error)
{
    const QDir dir(directory);
    for (int n = 1; n <= 8; ++n) {
        const QStringList names = dir.entryList({QStringLiteral("%1-*.txt").arg(n)}, QDir::Files, QDir::Name);
        // Two matching files are refused just as none is, since nothing tells which one is meant.
        if (names.size() != 1) {
            *error = QStringLiteral("%1: one file %2-<name>.txt expected, %3 found").arg(directory).arg(n).arg(names.size());
            return false;
        }
        set->tables.at(std::size_t(n - 1)).clear();
        if (!readFile(n, dir.filePath(names.first()), &set->tables.at(std::size_t(n - 1)), error))
            return false;
    }
    const QList<Record> &operatorTable = set->tables.at(0);
    set->ic = operatorTable.isEmpty() ? QString() : operatorTable.first().value(QStringLiteral("IC"));
    if (set->ic.isEmpty()) {
        *error = directory + QStringLiteral(": the operator record (table -1) needs its IC");
        return false;
    }
    return true;
}

// Relies on set.ic, which readSample takes from the first operator record, and puts it into every
// record, replacing any IC given there.
void complete(SampleSet &set)
{
    for (int n = 1; n <= 8; ++n) {
        for (Record &r : set.tables.at(std::size_t(n - 1))) {
            r.insert(QStringLiteral("IC"), set.ic);
            if (n == 4 || n == 5) {
                for (int s = 1; s <= 12; ++s) {
                    const QString device = r.value(QStringLiteral("CisZarX%1").arg(s));
                    // The device number is copied only where the target field is absent; one given
                    // as empty stays empty.
                    if (!device.isEmpty() && !r.contains(QStringLiteral("CisZ29_%1").arg(s)))
                        r.insert(QStringLiteral("CisZ29_%1").arg(s), device);
                }
            }
            if (n == 4) {
                // The dry contents come first, so that the annual values are computed from a
                // record that already has them.
                completeDryContents(r);
                completeAnnualValues(r);
            }
        }
    }
}

// Each table that has records is repeated in turn until it holds the requested number; an empty
// one stays empty.
SampleSet enlarge(const SampleSet &sample, int records)
{
    SampleSet big;
    big.ic = sample.ic;
    // Eight digits and a closing "1": i = 5 gives "724800051".
    const auto identifier = [](int i) { return QStringLiteral("%1").arg(72480000 + i, 8, 10, QLatin1Char('0')) + u'1'; };
    for (int n = 1; n <= 8; ++n) {
        const QList<Record> &from = sample.tables.at(std::size_t(n - 1));
        QList<Record> &to = big.tables.at(std::size_t(n - 1));
        if (from.isEmpty())
            continue;
        to.reserve(records);
        for (int i = 0; i < records; ++i) {
            Record r = from.at(i % from.size());
            if (n == 2)
                r.insert(QStringLiteral("IDF"), identifier(i));
            else if (n > 2)
                r.insert(QStringLiteral("IdfProv"), identifier(i / int(from.size())));
            to.append(r);
        }
    }
    return big;
}

bool writeSet(const SampleSet &set, const QString &directory, QString *error)
{
    if (!QDir().mkpath(directory)) {
        *error = directory + QStringLiteral(": cannot be created");
        return false;
    }
    for (int n = 1; n <= 8; ++n) {
        const store::FieldDefs &fields = store::schemas::sheetFields(n);
        QList<QByteArray> records;
        records.reserve(set.tables.at(std::size_t(n - 1)).size());
        for (const Record &r : set.tables.at(std::size_t(n - 1))) {
            // A DBF record starts with its deletion flag; a space marks it as not deleted.
            QByteArray bytes(1, ' ');
            for (const store::FieldDef &f : fields)
                bytes.append(store::codepage::toCp852(r.value(f.name)).leftJustified(f.width, ' ', true));
            records.append(bytes);
        }
        // Files are written one by one, so a failure leaves those of the earlier tables in the
        // directory.
        const QString path = QDir(directory).filePath(QStringLiteral("%1-%2.dbf").arg(set.ic).arg(n));
        if (!store::DbfTable::writeTableFile(path, fields, records, error))
            return false;
    }
    return true;
}

} // namespace example
