// The emission sums over 10,000 stack records with all 15 pollutant slots filled (2,010
// distinct pairs of establishment and pollutant), and the operator structure over a database of
// 10,000 records in each table. The goal: each under 0.2 s, work table and clean-up included.
//
// The databases are made once, outside the timed loops: the stacks by this file, the whole
// database by the generator of the sample database.

#include "tools/ExampleData.h"

#include "store/CodeLists.h"
#include "store/Database.h"
#include "store/DbfTable.h"
#include "store/Paths.h"
#include "store/Schemas.h"
#include "summary/EmissionSums.h"
#include "summary/Structure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kRecords = 10000;
constexpr int kEstablishments = 134; // with 15 pollutants each: 2,010 pairs
// The same number goes into the file names, the IC fields and setCurrentIC(), so the files written
// here are those of the company being opened.
const QString kIC = QStringLiteral("0000000123");

// Returns false in every case, so a caller can report the error and leave with one return
// statement.
bool fail(const QString &error)
{
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

// A program directory with the built code lists and a database written into Data.
struct Fixture
{
    // Declared first and so destroyed last: db and lists are gone before the temporary directory
    // is removed from disk.
    QTemporaryDir dir;
    store::Database db;
    store::CodeLists lists;

    // Runs before the tables are written, because it creates the Data directory they go into;
    // open() comes last, when the files exist.
    bool begin()
    {
        store::paths::setProgramDir(dir.path());
        QDir().mkpath(dir.filePath(QStringLiteral("Ciselniky")));
        const QDir built(QStringLiteral(VELT_PROGRAM_DIR "/Ciselniky"));
        for (const QString &name : built.entryList({QStringLiteral("*.DBF")}, QDir::Files))
            QFile::copy(built.filePath(name), dir.filePath(QStringLiteral("Ciselniky/") + name));
        lists.assignFileNames();
        return QDir().mkpath(dir.filePath(QStringLiteral("Data")));
    }
    bool open()
    {
        db.setCurrentIC(kIC);
        const QString failure = db.OpenDatabase();
        return failure.isEmpty() || fail(failure);
    }
    // The pair of screen and object must be one that lists knows, since the pointer is
    // dereferenced without a check.
    store::DbfTable &list(const char *screen, const char *object) { return *lists.table(screen, object); }
};

// Writes tables 1 to 8. Only 1, 2 and 7 get records: the company, its establishments and the
// stacks; the others consist of a header alone.
bool writeStacks(Fixture &f)
{
    for (int n = 1; n <= 8; ++n) {
        const store::FieldDefs &fields = store::schemas::sheetFields(n);
        QList<QByteArray> records;
        // Builds a record in the order of the schema: a space as the mark of a live record, then
        // each value padded or cut to its field's width. A field missing from values becomes
        // blanks. Names are matched with case, so they must be spelled as in the schema.
        const auto record = [&](const QHash<QString, QString> &values) {
            QByteArray bytes(1, ' ');
            for (const store::FieldDef &field : fields)
                bytes += values.value(field.name).toLatin1().leftJustified(field.width, ' ', true);
            records.append(bytes);
        };
        // Nine digits, the last one fixed: establishment 5 becomes 724800051.
        const auto idf = [](int e) { return QStringLiteral("%1").arg(72480000 + e, 8, 10, QLatin1Char('0')) + u'1'; };
        if (n == 1)
            record({{QStringLiteral("IC"), kIC}});
        if (n == 2)
            for (int e = 0; e < kEstablishments; ++e)
                record({{QStringLiteral("IDF"), idf(e)}, {QStringLiteral("Nazev"), QStringLiteral("Provozovna %1").arg(e)}});
        if (n == 7) {
            for (int r = 0; r < kRecords; ++r) {
                // The establishment repeats after 134 records and the stack number after 999.
                // These have no common factor, so a pair of the two would recur only after 133,866
                // records and stays unique within 10,000.
                QHash<QString, QString> v = {{QStringLiteral("IdfProv"), idf(r % kEstablishments)},
                                             {QStringLiteral("CisVyd"), QStringLiteral("%1").arg(r % 999 + 1, 3, 10, QLatin1Char('0'))}};
                for (int s = 1; s <= 15; ++s) {
                    v.insert(QStringLiteral("KodZL%1").arg(s), QStringLiteral("%1").arg(s, 4, 10, QLatin1Char('0')));
                    // Units run through 1 to 5 and differ between records of the same pollutant,
                    // so the sums meet mixed units.
                    v.insert(QStringLiteral("MJ%1").arg(s), QString::number(1 + (r + s) % 5));
                    v.insert(QStringLiteral("Mnozstvi%1").arg(s), QStringLiteral("%1.%2").arg(r % 900 + 1).arg(s % 10));
                }
                record(v);
            }
        }
        QString error;
        const QString path = f.dir.filePath(QStringLiteral("Data/%1-%2.dbf").arg(kIC).arg(n));
        if (!store::DbfTable::writeTableFile(path, fields, records, &error))
            return fail(error);
    }
    return true;
}

// Enlarges the sample to the wanted number of records, then puts kIC both on the set and into
// every record in place of the sample's own number.
bool writeLargeDatabase(Fixture &f, int records)
{
    example::SampleSet sample;
    QString error;
    if (!example::readSample(QStringLiteral(VELT_SOURCE_DIR "/examples/sample"), &sample, &error))
        return fail(error);
    example::complete(sample);
    example::SampleSet big = example::enlarge(sample, records);
    big.ic = kIC;
    for (auto &table : big.tables)
        for (auto &r : table)
            r.insert(QStringLiteral("IC"), kIC);
    return example::writeSet(big, f.dir.filePath(QStringLiteral("Data")), &error) || fail(error);
}

// The library may call this function several times while it settles the number of iterations; the
// fixture is then built anew, outside the timing.
void BM_EmissionSums(benchmark::State &state)
{
    Fixture f;
    if (!f.begin() || !writeStacks(f) || !f.open()) {
        state.SkipWithError("the stacks could not be written");
        return;
    }
    store::DbfTable sums;
    int rows = 0;
    for (auto _ : state) {
        const QString error = summary::ComputeSums(f.db, f.list("TFormVyduchEmise", "DbfCisV1"), sums, nullptr);
        if (!error.isEmpty()) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        // Read before RemoveSums(), which is inside the timed loop so that the clean-up counts and
        // the next round starts afresh.
        rows = sums.recordCount();
        summary::RemoveSums(sums);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_EmissionSums)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_Structure(benchmark::State &state)
{
    Fixture f;
    // The argument of the run, 10,000 or 100,000, is the number of records asked of the generator.
    if (!f.begin() || !writeLargeDatabase(f, int(state.range(0))) || !f.open()) {
        state.SkipWithError("the database could not be written");
        return;
    }
    store::DbfTable work;
    QList<summary::StructureLine> lines;
    int records = 0;
    qsizetype lineCount = 0;
    for (auto _ : state) {
        const QString error = summary::BuildStructure(f.db, f.list("TFormVyduchEmise", "DbfCisV1"),
                                                      f.list("TFormPaliva", "DbfCisO"), work, &lines);
        if (!error.isEmpty()) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        state.PauseTiming();
        // The record count follows from the file size: less one end byte and a header of 32 + 32 *
        // 15 + 1 = 513 bytes for 15 fields, divided by the record length of 282. A file of 1,078
        // bytes holds 2 records. The figures must follow any change to the work table's fields,
        // and the file must still exist here.
        records = int((QFileInfo(work.filePath()).size() - 1 - (32 + 32 * 15 + 1)) / 282);
        lineCount = lines.size();
        // The lines go to the window, which frees those of the opening before.
        lines.clear();
        // Timing resumes before the removal, so deleting the work table is measured while the size
        // query and the freeing of the lines are not.
        state.ResumeTiming();
        summary::RemoveStructure(work);
    }
    state.counters["records"] = records;
    state.counters["lines"] = double(lineCount);
}
BENCHMARK(BM_Structure)->Arg(kRecords)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
