// The sheets at scale: "Seřadit" on the devices sheet with 10,000 devices beside the table's own
// sort of the same table in the same run (the goal: within 1.2 times), and opening the devices
// sheet with 100 and with 10,000 establishments (the goal: at most 0.05 s, the same for both).
// It runs on the platform QT_QPA_PLATFORM names (xcb under Xvfb, for one), offscreen when none
// is named.
//
// The databases are made once per size by the generator of the sample database, outside the
// timed loops; the program runs over a program directory of its own with the built code lists.
// Both sorts start each run from the same unsorted devices table with equal keys, put back
// outside the timing, so that every run exchanges equal keys as a user's first sort does.

#include "QuietDialogs.h"

#include "tools/ExampleData.h"

#include "app/Program.h"
#include "app/TFormMain.h"
#include "sheets/TFormZarizeni.h"
#include "store/Database.h"
#include "store/DbfTable.h"
#include "store/Paths.h"
#include "store/Sort.h"
#include "ui/TFormProgres.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Our modal screens shown without a loop of their own: the benchmark's steps run while the
// screen is up. Messages are answered with their first button.
class BenchDialogs final : public bench::QuietDialogs
{
public:
    ui::MsgResult message(QWidget *, const QString &text, ui::MsgIcon, ui::MsgButtons) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return ui::MsgResult::Ok;
    }
    int exec(QDialog *dialog) override
    {
        dialog->show();
        QCoreApplication::processEvents();
        if (steps)
            steps(dialog);
        dialog->done(QDialog::Rejected);
        QCoreApplication::processEvents();
        return QDialog::Rejected;
    }
    std::function<void(QDialog *)> steps;
};

BenchDialogs &dialogs()
{
    static BenchDialogs d;
    return d;
}

// The program over a database with this many records in every table.
class Program
{
public:
    static Program *get(int records)
    {
        std::unique_ptr<Program> &current = made();
        if (!current || current->m_records != records) {
            current.reset();
            current.reset(new Program(records));
        }
        return current->m_main ? current.get() : nullptr;
    }
    app::TFormMain &main() { return *m_main; }
    // The program made last, ended while the application still runs.
    static void end() { made().reset(); }

private:
    explicit Program(int records)
        : m_records(records)
    {
        const QString dir = m_dir.path() + u'/';
        QDir().mkpath(dir + QStringLiteral("Ciselniky"));
        QDir().mkpath(dir + QStringLiteral("Data"));
        const QDir lists(QStringLiteral(VELT_PROGRAM_DIR "/Ciselniky"));
        for (const QString &f : lists.entryList(QDir::Files))
            QFile::copy(lists.filePath(f), dir + QStringLiteral("Ciselniky/") + f);
        example::SampleSet sample;
        QString error;
        if (!example::readSample(QStringLiteral(VELT_SOURCE_DIR "/examples/sample"), &sample, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return;
        }
        example::complete(sample);
        const example::SampleSet set = example::enlarge(sample, records);
        if (!example::writeSet(set, dir + QStringLiteral("Data"), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return;
        }
        m_devices = dir + QStringLiteral("Data/") + set.ic + QStringLiteral("-3.dbf");
        m_unsorted = dir + QStringLiteral("unsorted-3.dbf");
        if (!writeUnsorted(m_devices, m_unsorted))
            return;
        QFile cfg(dir + QStringLiteral("VELTCfg.txt"));
        if (!cfg.open(QIODevice::WriteOnly) || cfg.write(set.ic.toLatin1() + "\r\n") < 0)
            return;
        cfg.close();
        store::paths::setProgramDir(dir);
        restart();
    }

public:
    // The program started afresh: its windows made, none of the screens yet shown.
    void restart()
    {
        m_main.reset();
        QCoreApplication::processEvents();
        m_main = std::make_unique<app::TFormMain>();
        m_main->createWindows();
        m_main->show();
        (void)QTest::qWaitForWindowExposed(m_main.get());
    }

    // Puts the unsorted devices table back in place of the sorted one, the table closed meanwhile.
    bool unsort()
    {
        store::DbfTable &devices = m_main->database().table(3);
        devices.close();
        QFile::remove(m_devices);
        const bool copied = QFile::copy(m_unsorted, m_devices);
        return devices.open() && copied;
    }

    // The same outside the timing of the run; false (the run skipped) when it fails.
    bool unsortUntimed(benchmark::State &state)
    {
        state.PauseTiming();
        const bool unsorted = unsort();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!unsorted)
            state.SkipWithError("the unsorted table could not be put back");
        return unsorted;
    }

private:
    static std::unique_ptr<Program> &made()
    {
        static std::unique_ptr<Program> program;
        return program;
    }

    // The devices in another order, and every fourth with the keys of the one before it: the
    // numbers of a sheet filled in over the years, some devices entered twice.
    static bool writeUnsorted(const QString &sorted, const QString &unsorted)
    {
        store::DbfTable table;
        table.setFileName(sorted);
        table.setReadOnly(true);
        if (!table.open())
            return false;
        const int count = table.recordCount();
        QList<QByteArray> records;
        for (int k = 0; k < count; ++k)
            records.append(table.rowBytes(int((qint64(k) * 7919) % count)).toByteArray());
        for (const char *key : {"IdfProv", "CisZar31", "CisZar29"}) {
            const int field = table.fieldIndex(QString::fromLatin1(key));
            const int at = table.fieldOffset(field), width = table.fieldWidth(field);
            for (int k = 1; k < count; k += 4)
                records[k].replace(at, width, records.at(k - 1).mid(at, width));
        }
        QString error;
        if (!store::DbfTable::writeTableFile(unsorted, table.fieldDefs(), records, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
        return true;
    }

    int m_records;
    QString m_devices, m_unsorted;
    QTemporaryDir m_dir;
    std::unique_ptr<app::TFormMain> m_main;
};

constexpr int kRecords = 10000;

// "Seřadit" clicked on the devices sheet, the screen open.
void BM_SortOnDevicesSheet(benchmark::State &state)
{
    Program *program = Program::get(kRecords);
    if (!program)
        return state.SkipWithError("no database");
    dialogs().steps = [&](QDialog *) {
        QPushButton *sort = program->main().FormZarizeni->sortButton();
        for (auto _ : state) {
            if (!program->unsortUntimed(state))
                return;
            sort->click();
        }
    };
    program->main().Label3Click();
    dialogs().steps = nullptr;
    state.counters["records"] = program->main().database().table(3).recordCount();
}
BENCHMARK(BM_SortOnDevicesSheet)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The anchor: the table's own sort of the same table with the same keys, no screen open;
// with the program's progress window (1) or without one (0).
void BM_SortTableAlone(benchmark::State &state)
{
    Program *program = Program::get(kRecords);
    if (!program)
        return state.SkipWithError("no database");
    store::DbfTable &devices = program->main().database().table(3);
    store::Progress *progress = state.range(0) ? program->main().FormProgres : nullptr;
    for (auto _ : state) {
        if (!program->unsortUntimed(state))
            return;
        const QString error = store::SortTable(devices, QStringLiteral("IdfProv"), QStringLiteral("CisZar31"),
                                               QStringLiteral("CisZar29"), progress);
        if (!error.isEmpty())
            return state.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(BM_SortTableAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The first opening of the devices sheet in a session, which makes its controls, and its
// closing, with this many records in each table, the establishments among them. The program
// is started afresh for each opening, outside the timing.
void BM_OpenDevicesSheet(benchmark::State &state)
{
    Program *program = Program::get(int(state.range(0)));
    if (!program)
        return state.SkipWithError("no database");
    for (auto _ : state) {
        state.PauseTiming();
        program->restart();
        state.ResumeTiming();
        program->main().Label3Click();
    }
    state.counters["establishments"] = program->main().database().table(2).recordCount();
}
BENCHMARK(BM_OpenDevicesSheet)->Arg(100)->Arg(kRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    app::prepareApplication(application);
    ui::Dialogs::setBackend(&dialogs());
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    Program::end();
    ui::Dialogs::setBackend(nullptr);
    return 0;
}
