// "Kontrola údajů" over a database of 10,000 records in each of the eight tables, made by the
// generator of the sample database (its copies of the sample fall into establishments of their
// own, table by table, so the check finds plenty). The goal: at most 0.2 s.

#include "LargeDatabase.h"

#include "store/CodeLists.h"
#include "store/Database.h"
#include "summary/DataCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 10000;

void BM_DataCheck(benchmark::State &state)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("Ciselniky")));
    const QDir built(QStringLiteral(VELT_PROGRAM_DIR "/Ciselniky"));
    for (const QString &name : built.entryList({QStringLiteral("*.DBF")}, QDir::Files))
        QFile::copy(built.filePath(name), dir.filePath(QStringLiteral("Ciselniky/") + name));
    store::Database db;
    if (!makeLargeDatabase(dir.path(), kRecords, db)) {
        state.SkipWithError("the database could not be made");
        return;
    }
    store::CodeLists lists;
    lists.assignFileNames();
    summary::CheckResult result;
    for (auto _ : state) {
        result = summary::CheckData(db, lists);
        if (!result.failure.isEmpty()) {
            state.SkipWithError(qPrintable(result.failure));
            return;
        }
    }
    state.counters["errors"] = result.errors;
    state.counters["warnings"] = result.warnings;
}
BENCHMARK(BM_DataCheck)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
