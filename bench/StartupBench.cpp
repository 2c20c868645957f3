// Start-up: from the process start to the main window shown with every window created, beside
// the start of what a user would compare with, a main window of fifteen buttons with text (the
// goal: within 2 times). The platform is the caller's QT_QPA_PLATFORM (xcb under Xvfb, say),
// offscreen when none is named. Run with --benchmark_repetitions and
// --benchmark_enable_random_interleaving=true so that program and anchor alternate.

#include "store/DbfTable.h"
#include "store/Schemas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A program directory with the code lists and a whole database of eight tables, empty or with
// this many records in each.
QString makeProgramDir(QTemporaryDir &dir, int records)
{
    QDir().mkpath(dir.filePath(QStringLiteral("Data")));
    QDir().mkpath(dir.filePath(QStringLiteral("Ciselniky")));
    const QDir lists(QStringLiteral(VELT_PROGRAM_DIR "/Ciselniky"));
    for (const QString &name : lists.entryList({QStringLiteral("*.DBF")}, QDir::Files))
        QFile::copy(lists.filePath(name), dir.filePath(QStringLiteral("Ciselniky/") + name));
    QFile config(dir.filePath(QStringLiteral("VELTCfg.txt")));
    config.open(QIODevice::WriteOnly);
    config.write("0000000123\r\n");
    config.close();
    for (int n = 1; n <= 8; ++n) {
        const store::FieldDefs &defs = store::schemas::sheetFields(n);
        QList<QByteArray> rows;
        for (int r = 0; r < records; ++r) {
            QByteArray row(1, ' ');
            for (const store::FieldDef &f : defs)
                row += QByteArray::number(r % 1000 + 1).leftJustified(f.width, ' ', true);
            rows.append(row);
        }
        QString error;
        store::DbfTable::writeTableFile(dir.filePath(QStringLiteral("Data/0000000123-%1.dbf").arg(n)), defs, rows, &error);
    }
    return dir.path();
}

const QString &programDir()
{
    static QTemporaryDir dir;
    static const QString path = makeProgramDir(dir, 0);
    return path;
}

const QString &largeProgramDir()
{
    static QTemporaryDir dir;
    static const QString path = makeProgramDir(dir, 10000);
    return path;
}

void runProbe(benchmark::State &state, const QStringList &arguments)
{
    for (auto _ : state) {
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        probe.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        probe.start(QStringLiteral(VELT_STARTUP_PROBE), arguments);
        // Up to the moment the window is shown, not the teardown after it.
        while (!probe.readAllStandardOutput().contains("shown")) {
            if (!probe.waitForReadyRead(10000)) {
                state.SkipWithError("the probe did not show its window");
                return;
            }
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        probe.waitForFinished();
    }
}

void BM_StartAnchorWindow(benchmark::State &state)
{
    runProbe(state, {QStringLiteral("--anchor")});
}

void BM_StartProgram(benchmark::State &state)
{
    runProbe(state, {programDir()});
}

void BM_StartProgramWith10000Records(benchmark::State &state)
{
    runProbe(state, {largeProgramDir()});
}

BENCHMARK(BM_StartAnchorWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartProgramWith10000Records)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
