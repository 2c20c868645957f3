// Start-up: from the process start to the main window shown with every window created, beside
// the start of a bare Qt window in the same run.

#include "store/DbfTable.h"
#include "store/Schemas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A program directory with the code lists and a whole database of eight empty tables.
const QString &programDir()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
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
            QString error;
            store::DbfTable::writeTableFile(dir.filePath(QStringLiteral("Data/0000000123-%1.dbf").arg(n)),
                                            store::schemas::sheetFields(n), {}, &error);
        }
    }
    static const QString path = dir.path();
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

void BM_StartBareWindow(benchmark::State &state)
{
    runProbe(state, {QStringLiteral("--bare")});
}

void BM_StartBareWindowWithText(benchmark::State &state)
{
    runProbe(state, {QStringLiteral("--bare-text")});
}

void BM_StartProgram(benchmark::State &state)
{
    runProbe(state, {programDir()});
}

BENCHMARK(BM_StartBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartBareWindowWithText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
