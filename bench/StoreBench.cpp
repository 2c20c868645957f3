// Speed of the table layer: opening and walking a full table -4 against reading its bytes,
// appending records one post at a time, and the "Seřadit" sort of table -3.
//
// The tables are written once into temporary directories, outside the timed loops; only the
// operation itself is timed. Compare the bytes/s of BM_RawRead and BM_OpenWalkOneField.

#include "store/DbfTable.h"
#include "store/Paths.h"
#include "store/Schemas.h"
#include "store/Sort.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

using namespace store;

namespace {

constexpr int kFullTable = 65535;

// A record of these fields with each field filled by fill(index) (cut or padded to its width).
template <typename Fill>
QByteArray makeRecord(const FieldDefs &defs, Fill fill)
{
    QByteArray r(1, ' ');
    for (int i = 0; i < defs.size(); ++i)
        r += fill(i).leftJustified(defs.at(i).width, ' ', true);
    return r;
}

bool writeFile(const QString &path, const FieldDefs &defs, const QList<QByteArray> &records)
{
    QString error;
    if (DbfTable::writeTableFile(path, defs, records, &error))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

// A full table -4 written once for the whole run: every field holds digits, as the sheets do.
class Table4File
{
public:
    static const Table4File &instance()
    {
        static const Table4File file;
        return file;
    }
    QString path() const { return m_dir.path() + QStringLiteral("/0000000001-4.dbf"); }
    qint64 size() const { return m_size; }
    bool ok() const { return m_size > 0; }

private:
    Table4File()
    {
        const FieldDefs &defs = schemas::sheetFields(4);
        QList<QByteArray> records;
        records.reserve(kFullTable);
        for (int n = 0; n < kFullTable; ++n) {
            records.append(makeRecord(defs, [n](int i) { return QByteArray::number(n * 7 + i); }));
        }
        if (writeFile(path(), defs, records))
            m_size = QFile(path()).size();
    }
    QTemporaryDir m_dir;
    qint64 m_size = 0;
};

void BM_RawRead(benchmark::State &state)
{
    const Table4File &file = Table4File::instance();
    if (!file.ok())
        return state.SkipWithError("table -4 not written");
    for (auto _ : state) {
        QFile f(file.path());
        if (!f.open(QIODevice::ReadOnly))
            return state.SkipWithError("cannot read the table");
        const QByteArray bytes = f.readAll();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}

// Opens the table and walks it: Walk::None only opens it, Walk::OneField reads one field of
// every record, Walk::AllFields every field.
enum class Walk { None, OneField, AllFields };

void walk(benchmark::State &state, Walk how)
{
    const Table4File &file = Table4File::instance();
    if (!file.ok())
        return state.SkipWithError("table -4 not written");
    const int field = schemas::sheetFields(4).size() / 2;
    for (auto _ : state) {
        DbfTable t;
        t.setFileName(file.path());
        t.setReadOnly(true);
        if (!t.open())
            return state.SkipWithError(qPrintable(t.errorString()));
        qsizetype chars = 0;
        int records = 0;
        if (how == Walk::None) {
            benchmark::DoNotOptimize(t.recordCount());
            continue;
        }
        for (t.first(); !t.eof(); t.next()) {
            if (how == Walk::AllFields) {
                for (int i = 0; i < t.fieldCount(); ++i)
                    chars += t.value(i).size();
            } else {
                chars += t.value(field).size();
            }
            ++records;
        }
        benchmark::DoNotOptimize(chars);
        if (records != kFullTable)
            return state.SkipWithError("the walk missed records");
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}

void BM_OpenOnly(benchmark::State &state) { walk(state, Walk::None); }
void BM_OpenWalkOneField(benchmark::State &state) { walk(state, Walk::OneField); }
void BM_OpenWalkAllFields(benchmark::State &state) { walk(state, Walk::AllFields); }

// 10,000 records appended and posted one by one into a freshly created table -4; every post
// writes the record and the header's count. The second argument: 1 when each post returns only
// once it is on the disk, as a screen's post does (two fdatasyncs: the record, then the count
// that names it); 0 for the posts of bulk work.
// The table lies in the system's temporary directory, on the disk of the machine.
void BM_AppendPost(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/0000000001-4.dbf");
    const int count = int(state.range(0));
    const bool sync = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        DbfTable t;
        t.setFileName(path);
        t.setFieldDefs(schemas::sheetFields(4));
        if (!t.create() || !t.open())
            return state.SkipWithError(qPrintable(t.errorString()));
        t.setSyncEachPost(sync);
        state.ResumeTiming();
        for (int n = 0; n < count; ++n) {
            t.append();
            t.setValue(0, QStringLiteral("0000000001"));
            t.setValue(1, QStringLiteral("%1").arg(100000000 + n % 3));
            t.setValue(16, QStringLiteral("%1").arg(n % 40));
            t.setValue(18, QStringLiteral("%1").arg(n));
            if (!t.post())
                return state.SkipWithError(qPrintable(t.errorString()));
        }
        state.PauseTiming();
        t.close(); // its fdatasync measures the disk, not the posts
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The unsorted table -3 written once; each iteration copies it back over the sorted one. The
// keys (IdfProv, CisZar31, CisZar29) of the n-th record by pattern; all but Distinct have equal
// keys, whose order the exchange procedure decides. RisingPairs, the greatest key first and then
// each key twice in rising order, is the one that made the simulation of the exchanges fall back
// to the plain passes; GreaterFirstPairs makes the exchanges themselves grow as the square of the
// records. The goal: every pattern within 0.5 s at 100,000 records.
enum class Keys { Distinct, ManyEqual, RisingPairs, AllEqual, SortedTies, ReversedTies, OrganPipe, FewKeys, GreaterFirstPairs };

void BM_SortTable3(benchmark::State &state)
{
    const int count = int(state.range(0));
    const Keys keys = Keys(state.range(1));
    QTemporaryDir dir;
    paths::setProgramDir(dir.path());
    const QString unsorted = dir.path() + QStringLiteral("/unsorted.dbf");
    const QString path = dir.path() + QStringLiteral("/0000000001-3.dbf");

    const FieldDefs &defs = schemas::sheetFields(3);
    const int fIdf = 1, fUnit = 5, fDevice = 2; // IdfProv, CisZar31, CisZar29
    QRandomGenerator rng(20261222);
    QList<QByteArray> records;
    records.reserve(count);
    for (int n = 0; n < count; ++n) {
        quint32 idf = 100000000, unit = 1, device = 1;
        const quint32 u = quint32(n);
        switch (keys) {
        case Keys::Distinct: {
            // A shuffled sequence of distinct triples.
            const quint32 k = quint32((quint64(n) * 7919u + 12345u) % quint64(count));
            idf += k / 1000;
            unit = (k / 10) % 100;
            device = k % 10;
            break;
        }
        case Keys::ManyEqual:
            idf += rng.bounded(3);
            unit = 1 + rng.bounded(5);
            device = 1 + rng.bounded(10);
            break;
        case Keys::RisingPairs:
            idf += n == 0 ? quint32(count) : u / 2;
            break;
        case Keys::AllEqual:
            break;
        case Keys::SortedTies:
            idf += u / 3;
            break;
        case Keys::ReversedTies:
            idf += (quint32(count) - u) / 3;
            break;
        case Keys::OrganPipe:
            idf += std::min(u, quint32(count) - 1 - u) / 4;
            break;
        case Keys::FewKeys:
            idf += rng.bounded(4);
            break;
        case Keys::GreaterFirstPairs:
            idf += u < quint32(count) / 3 ? quint32(count) - u % 7 : u / 2;
            break;
        }
        records.append(makeRecord(defs, [&](int i) {
            if (i == fIdf)
                return QByteArray::number(idf);
            if (i == fUnit)
                return QByteArray::number(unit);
            if (i == fDevice)
                return QByteArray::number(device);
            return i == 0 ? QByteArray("0000000001") : QByteArray::number(n % 97);
        }));
    }
    if (!writeFile(unsorted, defs, records))
        return state.SkipWithError("table -3 not written");

    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        if (!QFile::copy(unsorted, path))
            return state.SkipWithError("cannot copy the unsorted table");
        DbfTable t;
        t.setFileName(path);
        if (!t.open())
            return state.SkipWithError(qPrintable(t.errorString()));
        state.ResumeTiming();
        const QString error =
            SortTable(t, QStringLiteral("IdfProv"), QStringLiteral("CisZar31"), QStringLiteral("CisZar29"), nullptr);
        state.PauseTiming();
        if (!error.isEmpty())
            return state.SkipWithError(qPrintable(error));
        t.close();
        state.ResumeTiming();
    }
    paths::setProgramDir(QString());
    state.SetItemsProcessed(state.iterations() * count);
}

void sortArgs(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"records", "keys"});
    for (Keys keys : {Keys::Distinct, Keys::ManyEqual, Keys::RisingPairs, Keys::AllEqual, Keys::SortedTies,
                      Keys::ReversedTies, Keys::OrganPipe, Keys::FewKeys, Keys::GreaterFirstPairs})
        for (int n : {1000, 10000, 100000})
            b->Args({n, int(keys)});
}

} // namespace

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWalkOneField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWalkAllFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendPost)->Args({10000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendPost)->Args({10000, 1})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortTable3)->Apply(sortArgs)->Unit(benchmark::kMillisecond);
