// "NAČÍST DATABÁZI" of a database with 10,000 records in each of the eight tables ("převod všech
// údajů"), through the main window's handler with its progress window, beside "cp" of the same
// eight files in the same run. The goal: the load within 10 times the time of the copy.
//
// The source database is made once by the generator of the sample database, outside the timed
// loops. BM_LoadHeadless times the load without the window. Run on the offscreen platform.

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

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kRecords = 10000;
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

    bool make()
    {
        store::paths::setProgramDir(dir.path());
        QString ic;
        if (!bench::writeLargeDatabase(dir.filePath(QStringLiteral("zdroj")), kRecords, &ic))
            return false;
        for (int n = 1; n <= 8; ++n) {
            tables.append(dir.filePath(QStringLiteral("zdroj/%1-%2.dbf").arg(ic).arg(n)));
            bytes += QFileInfo(tables.last()).size();
        }
        QDir().mkpath(dir.filePath(QStringLiteral("cp")));
        return true;
    }
};

Fixture *g_fixture = nullptr;

void BM_LoadThroughTheWindow(benchmark::State &state)
{
    Answers answers;
    answers.source = g_fixture->tables.at(2);
    ui::Dialogs::setBackend(&answers);
    {
        app::TFormMain main;
        main.createWindows();
        main.database().setCurrentIC(kCurrentIC);
        QString error;
        if (!main.database().CreateEmptyDatabase(kCurrentIC, &error))
            return state.SkipWithError(qPrintable(error));
        for (auto _ : state) {
            main.PanelObnovitDBClick();
            if (answers.failed || main.database().table(4).recordCount() != kRecords) {
                state.SkipWithError("the load failed");
                break;
            }
        }
    }
    ui::Dialogs::setBackend(nullptr);
    state.SetBytesProcessed(state.iterations() * g_fixture->bytes);
}
BENCHMARK(BM_LoadThroughTheWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_LoadHeadless(benchmark::State &state)
{
    store::Database db;
    QString error;
    if (!db.CreateEmptyDatabase(kCurrentIC, &error))
        return state.SkipWithError(qPrintable(error));
    bench::NoProgress progress;
    NoQuestions questions;
    transfer::LoadOptions options;
    options.withoutVariable = false;
    for (auto _ : state) {
        transfer::SourceSet set;
        if (!set.read(transfer::SourceSet::baseOf(g_fixture->tables.first()), db, &error)
            || !transfer::transferSourceSet(db, set, options, progress, questions, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * g_fixture->bytes);
}
BENCHMARK(BM_LoadHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The anchor: the eight files copied by cp, a whole process.
void BM_CopyCommandLine(benchmark::State &state)
{
    const QString target = g_fixture->dir.filePath(QStringLiteral("cp"));
    for (auto _ : state) {
        QProcess cp;
        cp.start(QStringLiteral("cp"), g_fixture->tables + QStringList {target});
        if (!cp.waitForFinished(120000) || cp.exitCode() != 0) {
            state.SkipWithError("cp failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * g_fixture->bytes);
}
BENCHMARK(BM_CopyCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    app::prepareApplication(application);
    Fixture fixture;
    if (!fixture.make())
        return 1;
    g_fixture = &fixture;
    std::fprintf(stderr, "source database: %d records in each of 8 tables, %lld bytes\n", kRecords,
                 static_cast<long long>(fixture.bytes));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
