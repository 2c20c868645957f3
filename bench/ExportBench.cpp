// The export for submission of a database with 10,000 records in each of the eight tables,
// beside Info-ZIP's "zip -9 -j" of the same eight files in the same run. The goal: the whole
// export (the eight table copies, the archive, its copy into the chosen folder and the clean-up)
// takes at most 0.8 times the processor time of "zip -9 -j" alone, with an archive no larger, on
// one core (run under "taskset -c 0") as on many. Each benchmark reports its processor time per
// run (cpu_ms: of all the export's threads, or of the zip process) beside the wall time, and the
// archive's size.
//
// The database is made once by the generator of the sample database, outside the timed loops.
// BM_PrepareTables and BM_WriteZip time the two parts of the export on their own, as the export
// runs them.

#include "BenchSupport.h"

#include "store/Database.h"
#include "store/DbfTable.h"
#include "store/Paths.h"
#include "store/Progress.h"
#include "transfer/Export.h"
#include "transfer/Questions.h"
#include "transfer/ZipWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>

#include <sys/resource.h>

namespace {

constexpr int kRecords = 10000;

// Every question answered with OK / Yes; a message stops the benchmark.
class Answers final : public transfer::Questions
{
public:
    void information(const QString &text) override { last = text; }
    void error(const QString &text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); failed = true; }
    bool warningOkCancel(const QString &) override { return true; }
    bool confirmYesNo(const QString &) override { return true; }
    QString last;
    bool failed = false;
};

struct Fixture
{
    QTemporaryDir dir;
    store::Database db;
    QStringList tables; // the eight table files
    qint64 bytes = 0;

    bool make()
    {
        store::paths::setProgramDir(dir.path());
        QString ic;
        if (!bench::writeLargeDatabase(dir.filePath(QStringLiteral("Data")), kRecords, &ic))
            return false;
        db.setCurrentIC(ic);
        if (!db.OpenDatabase().isEmpty() || !db.allAvailable())
            return false;
        for (int n = 1; n <= 8; ++n) {
            tables.append(db.table(n).filePath());
            bytes += QFileInfo(tables.last()).size();
        }
        QDir().mkpath(dir.filePath(QStringLiteral("export")));
        QDir().mkpath(dir.filePath(QStringLiteral("zip")));
        return true;
    }
};

Fixture *g_fixture = nullptr;

double processCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double childrenCpuMs()
{
    rusage u {};
    getrusage(RUSAGE_CHILDREN, &u);
    const auto ms = [](const timeval &v) { return double(v.tv_sec) * 1e3 + double(v.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// The processor time of the runs per run, and the archive's size.
void report(benchmark::State &state, double cpuMs, const QString &archive)
{
    state.counters["cpu_ms"] = state.iterations() ? cpuMs / double(state.iterations()) : 0;
    state.counters["archive_bytes"] = double(QFileInfo(archive).size());
    state.SetBytesProcessed(state.iterations() * g_fixture->bytes);
}

void BM_Export(benchmark::State &state)
{
    bench::NoProgress progress;
    Answers answers;
    const QString folder = g_fixture->dir.filePath(QStringLiteral("export"));
    const double cpu = processCpuMs();
    for (auto _ : state) {
        if (!transfer::ExportDatabase(g_fixture->db, folder, progress, answers) || answers.failed) {
            state.SkipWithError("the export failed");
            break;
        }
    }
    report(state, processCpuMs() - cpu,
           folder + u'/' + g_fixture->db.currentIC() + QStringLiteral("_KALUN.zip"));
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_ZipCommandLine(benchmark::State &state)
{
    const QString archive = g_fixture->dir.filePath(QStringLiteral("zip/infozip.zip"));
    const double cpu = childrenCpuMs();
    for (auto _ : state) {
        QFile::remove(archive); // zip would update an existing archive
        QProcess zip;
        zip.start(QStringLiteral("zip"), QStringList {QStringLiteral("-9"), QStringLiteral("-j"), QStringLiteral("-q"), archive}
                                             + g_fixture->tables);
        if (!zip.waitForFinished(120000) || zip.exitCode() != 0) {
            state.SkipWithError("zip failed");
            break;
        }
    }
    report(state, childrenCpuMs() - cpu, archive);
}
BENCHMARK(BM_ZipCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_PrepareTables(benchmark::State &state)
{
    bench::NoProgress progress;
    Answers answers;
    const QString work = g_fixture->dir.filePath(QStringLiteral("prepare"));
    QDir().mkpath(work);
    store::DbfTable copy;
    const double cpu = processCpuMs();
    for (auto _ : state) {
        for (int n = 1; n <= 8; ++n) {
            QString error;
            if (!transfer::PrepareExportTable(work, copy, g_fixture->db.table(n), progress, answers, &error)) {
                state.SkipWithError(qPrintable(error));
                return;
            }
        }
    }
    report(state, processCpuMs() - cpu, QString());
}
BENCHMARK(BM_PrepareTables)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_WriteZip(benchmark::State &state)
{
    const QString archive = g_fixture->dir.filePath(QStringLiteral("zip/libzip.zip"));
    qint64 seen = 0;
    const transfer::ZipProgress progress = [&seen](const QString &, qint64 bytes) { seen += bytes; };
    const double cpu = processCpuMs();
    for (auto _ : state) {
        QString error;
        if (!transfer::writeZip(archive, g_fixture->tables, progress, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
    report(state, processCpuMs() - cpu, archive);
}
BENCHMARK(BM_WriteZip)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Fixture fixture;
    if (!fixture.make())
        return 1;
    g_fixture = &fixture;
    std::fprintf(stderr, "database: %d records in each of 8 tables, %lld bytes\n", kRecords,
                 static_cast<long long>(fixture.bytes));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
