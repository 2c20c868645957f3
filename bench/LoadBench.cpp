// "NAČÍST DATABÁZI" of a database with 10,000 and with 100,000 records in each of the eight
// tables ("převod všech údajů"), through the main window's handler with its progress window,
// beside "cp" of the same eight files in the same run. The goals: the load within 3 times the
// time of the copy at every size, and its peak memory within 1.2 times the source tables'
// size: peak_over_source is the growth of the process's resident memory during the load (its
// high-water mark, reset before each load) over the bytes of the eight source files.
//
// The source databases are made once by the generator of the sample database, outside the timed
// loops. BM_LoadHeadless times the load without the window. Runs on the platform QT_QPA_PLATFORM
// names, offscreen when none is named.

#include "BenchSupport.h"
#include "QuietDialogs.h"

#include "app/Program.h"
#include "app/TFormMain.h"
#include "app/TFormParamPrevodu.h"
#include "store/Database.h"
#include "store/Paths.h"
#include "store/Progress.h"
#include "transfer/Load.h"
#include "transfer/Questions.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {
const QString kCurrentIC = QStringLiteral("0000000777");

// The user's answers: the source file, OK with every value in "Parametry převodu"; a message
// stops the benchmark.
class Answers final : public bench::QuietDialogs
{
public:
    QString source;
    bool failed = false;
    ui::MsgResult message(QWidget *, const QString &text, ui::MsgIcon, ui::MsgButtons) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        failed = true;
        return ui::MsgResult::Ok;
    }
    QString openFile(QWidget *, const QString &, const QString &) override { return source; }
    int exec(QDialog *dialog) override
    {
        if (auto *options = qobject_cast<app::TFormParamPrevodu *>(dialog))
            options->setItemIndex(1);
        return QDialog::Accepted;
    }
};

class NoQuestions final : public transfer::Questions
{
public:
    void information(const QString &) override {}
    void error(const QString &) override {}
    bool warningOkCancel(const QString &) override { return true; }
    bool confirmYesNo(const QString &) override { return true; }
};

struct Fixture
{
    QTemporaryDir dir;
    QStringList tables; // the eight source files
    qint64 bytes = 0;

    bool make(int records)
    {
        store::paths::setProgramDir(dir.path());
        QString ic;
        if (!bench::writeLargeDatabase(dir.filePath(QStringLiteral("zdroj")), records, &ic))
            return false;
        for (int n = 1; n <= 8; ++n) {
            tables.append(dir.filePath(QStringLiteral("zdroj/%1-%2.dbf").arg(ic).arg(n)));
            bytes += QFileInfo(tables.last()).size();
        }
        QDir().mkpath(dir.filePath(QStringLiteral("cp")));
        return true;
    }
};

// The source database of this many records in each table, made at its first use; the program
// directory is its.
Fixture *fixture(int records)
{
    static std::map<int, std::unique_ptr<Fixture>> made;
    std::unique_ptr<Fixture> &f = made[records];
    if (!f) {
        f = std::make_unique<Fixture>();
        if (!f->make(records))
            return nullptr;
        std::fprintf(stderr, "source database: %d records in each of 8 tables, %lld bytes\n", records,
                     static_cast<long long>(f->bytes));
    }
    store::paths::setProgramDir(f->dir.path());
    return f.get();
}

// The resident memory of the process, now and at its highest since the last reset, in bytes.
qint64 memoryStatus(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(std::string(key).size())) * 1024;
    }
    return 0;
}

// Peak memory of one run: the high-water mark is set back to the memory in use before it.
class PeakMemory
{
public:
    void start()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        m_before = memoryStatus("VmRSS:");
    }
    void stop() { m_peak = std::max(m_peak, memoryStatus("VmHWM:") - m_before); }
    void report(benchmark::State &state, qint64 sourceBytes) const
    {
        state.counters["peak_over_source"] = sourceBytes > 0 ? double(m_peak) / double(sourceBytes) : 0;
    }

private:
    qint64 m_before = 0, m_peak = 0;
};

void BM_LoadThroughTheWindow(benchmark::State &state)
{
    const int records = int(state.range(0));
    Fixture *source = fixture(records);
    if (!source)
        return state.SkipWithError("no source database");
    Answers answers;
    answers.source = source->tables.at(2);
    ui::Dialogs::setBackend(&answers);
    {
        app::TFormMain main;
        main.createWindows();
        main.database().setCurrentIC(kCurrentIC);
        QString error;
        if (!main.database().CreateEmptyDatabase(kCurrentIC, &error))
            return state.SkipWithError(qPrintable(error));
        PeakMemory peak;
        for (auto _ : state) {
            state.PauseTiming();
            peak.start();
            state.ResumeTiming();
            main.PanelObnovitDBClick();
            state.PauseTiming();
            peak.stop();
            state.ResumeTiming();
            if (answers.failed || main.database().table(4).recordCount() != records) {
                state.SkipWithError("the load failed");
                break;
            }
        }
        peak.report(state, source->bytes);
    }
    ui::Dialogs::setBackend(nullptr);
    state.SetBytesProcessed(state.iterations() * source->bytes);
}
BENCHMARK(BM_LoadThroughTheWindow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_LoadHeadless(benchmark::State &state)
{
    Fixture *source = fixture(int(state.range(0)));
    if (!source)
        return state.SkipWithError("no source database");
    store::Database db;
    QString error;
    if (!db.CreateEmptyDatabase(kCurrentIC, &error))
        return state.SkipWithError(qPrintable(error));
    bench::NoProgress progress;
    NoQuestions questions;
    transfer::LoadOptions options;
    options.withoutVariable = false;
    PeakMemory peak;
    for (auto _ : state) {
        state.PauseTiming();
        peak.start();
        state.ResumeTiming();
        transfer::SourceSet set;
        if (!set.read(transfer::SourceSet::baseOf(source->tables.first()), db, &error)
            || !transfer::transferSourceSet(db, set, options, progress, questions, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        state.PauseTiming();
        peak.stop();
        state.ResumeTiming();
    }
    peak.report(state, source->bytes);
    state.SetBytesProcessed(state.iterations() * source->bytes);
}
BENCHMARK(BM_LoadHeadless)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The anchor: the eight files copied by cp, a whole process.
void BM_CopyCommandLine(benchmark::State &state)
{
    Fixture *source = fixture(int(state.range(0)));
    if (!source)
        return state.SkipWithError("no source database");
    const QString target = source->dir.filePath(QStringLiteral("cp"));
    for (auto _ : state) {
        QProcess cp;
        cp.start(QStringLiteral("cp"), source->tables + QStringList {target});
        if (!cp.waitForFinished(120000) || cp.exitCode() != 0) {
            state.SkipWithError("cp failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * source->bytes);
}
BENCHMARK(BM_CopyCommandLine)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

} // namespace
