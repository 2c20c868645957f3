// The window of the operator structure over the lines of a database of 10,000 and of 100,000
// records in each table: showing it with its lines, each change of the depth chosen in the spin
// edit from 1 to 4 and back, and closing it, each timed until the tree has been painted. The
// goal: each within 0.2 s at 100,000 records (1.57 million lines), as a user waits for them.
// Each run times one of them (the steps that lead to it are not timed): run it several times
// over with runs.py for the spread.
// It runs on the platform QT_QPA_PLATFORM names (xcb under Xvfb, for one), offscreen when none
// is named.
//
// The lines are built once per size, outside the timed loops, by the structure's own build over
// a database made by the generator of the sample database. Each opening gets lines of its own,
// copied outside the timing, as each opening from the menu builds them anew.

#include "LargeDatabase.h"

#include "store/CodeLists.h"
#include "store/Database.h"
#include "store/DbfTable.h"
#include "summary/Structure.h"
#include "summary/TFormStruk.h"

#include <QAbstractItemView>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// The lines of the structure of a database of this many records in each table.
const QList<summary::StructureLine> *structureLines(int records)
{
    static QMap<int, QList<summary::StructureLine>> built;
    if (const auto found = built.constFind(records); found != built.constEnd())
        return &*found;
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("Ciselniky")));
    const QDir lists(QStringLiteral(VELT_PROGRAM_DIR "/Ciselniky"));
    for (const QString &name : lists.entryList({QStringLiteral("*.DBF")}, QDir::Files))
        QFile::copy(lists.filePath(name), dir.filePath(QStringLiteral("Ciselniky/") + name));
    store::Database db;
    if (!makeLargeDatabase(dir.path(), records, db))
        return nullptr;
    store::CodeLists codeLists;
    codeLists.assignFileNames();
    store::DbfTable work;
    QList<summary::StructureLine> lines;
    const QString error = summary::BuildStructure(db, *codeLists.table("TFormVyduchEmise", "DbfCisV1"),
                                                  *codeLists.table("TFormPaliva", "DbfCisO"), work, &lines);
    summary::RemoveStructure(work);
    db.CloseTables();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return nullptr;
    }
    return &*built.insert(records, lines);
}

// Lines of their own, each text a string of its own, as a build from the menu makes them.
QList<summary::StructureLine> freshCopy(const QList<summary::StructureLine> &lines)
{
    QList<summary::StructureLine> copy;
    copy.reserve(lines.size());
    for (const summary::StructureLine &line : lines)
        copy.append({line.depth, line.parent, QString(line.text.constData(), line.text.size())});
    return copy;
}

// Counts the paintings of the tree, so that a timing ends when the tree has been painted.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *viewport)
        : m_viewport(viewport)
    {
        viewport->installEventFilter(this);
    }
    // Handles events until the tree has been painted since the count was taken; false after a
    // minute without.
    bool waitForPaint(int since) const
    {
        QElapsedTimer timer;
        timer.start();
        while (m_paints == since) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (timer.elapsed() > 60000)
                return false;
        }
        return true;
    }
    int paints() const { return m_paints; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_viewport && event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    QWidget *m_viewport;
    int m_paints = 0;
};

// The window as the program has it (made once, reused), with the counter of its tree's paintings.
struct Window
{
    summary::TFormStruk form;
    PaintCounter painted {form.findChild<QAbstractItemView *>(QStringLiteral("TreeView1"))->viewport()};

    static Window &get()
    {
        static std::unique_ptr<Window> window;
        if (!window)
            window = std::make_unique<Window>();
        return *window;
    }
    // Shown with its lines and painted; false when it was not painted.
    bool open(const QList<summary::StructureLine> &lines)
    {
        const int since = painted.paints();
        form.setLines(lines);
        form.show();
        return painted.waitForPaint(since);
    }
    // The depth chosen as a user does in the spin edit, the tree painted after it.
    bool choose(int depth)
    {
        if (form.SpinEdit1->value() == depth)
            return true;
        const int since = painted.paints();
        form.SpinEdit1->setValue(depth);
        return painted.waitForPaint(since);
    }
    void close()
    {
        form.done(QDialog::Rejected);
        QCoreApplication::processEvents();
    }
};

void addCounters(benchmark::State &state, const QList<summary::StructureLine> &lines)
{
    state.counters["lines"] = double(lines.size());
}

// The window shown with its lines, collapsed as it opens, until its tree has been painted.
void BM_OpenStructureWindow(benchmark::State &state)
{
    const QList<summary::StructureLine> *lines = structureLines(int(state.range(0)));
    if (!lines)
        return state.SkipWithError("the structure could not be built");
    Window &w = Window::get();
    w.form.SpinEdit1->setValue(1);
    for (auto _ : state) {
        state.PauseTiming();
        QList<summary::StructureLine> own = freshCopy(*lines);
        state.ResumeTiming();
        if (!w.open(own))
            return state.SkipWithError("the tree was not painted");
        state.PauseTiming();
        own.clear();
        w.close();
        state.ResumeTiming();
    }
    addCounters(state, *lines);
}
BENCHMARK(BM_OpenStructureWindow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// "&Zavřít" after the tree was opened to its depths, as far as the window goes (the work table
// is removed by the menu afterwards, beside this).
void BM_CloseStructureWindow(benchmark::State &state)
{
    const QList<summary::StructureLine> *lines = structureLines(int(state.range(0)));
    if (!lines)
        return state.SkipWithError("the structure could not be built");
    Window &w = Window::get();
    for (auto _ : state) {
        state.PauseTiming();
        w.form.SpinEdit1->setValue(1);
        if (!w.open(freshCopy(*lines)) || !w.choose(int(state.range(1))))
            return state.SkipWithError("the tree was not painted");
        state.ResumeTiming();
        w.close();
    }
    addCounters(state, *lines);
}
BENCHMARK(BM_CloseStructureWindow)
    ->Args({10000, 1})
    ->Args({10000, 4})
    ->Args({100000, 1})
    ->Args({100000, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The depth changed in the spin edit from the first argument to the second, the window open at
// the first since its opening, until the tree has been painted.
void BM_ChooseDepth(benchmark::State &state)
{
    const QList<summary::StructureLine> *lines = structureLines(int(state.range(0)));
    if (!lines)
        return state.SkipWithError("the structure could not be built");
    const int from = int(state.range(1)), to = int(state.range(2));
    Window &w = Window::get();
    w.form.SpinEdit1->setValue(1);
    if (!w.open(freshCopy(*lines)))
        return state.SkipWithError("the tree was not painted");
    for (auto _ : state) {
        state.PauseTiming();
        const bool ready = w.choose(from);
        state.ResumeTiming();
        if (!ready || !w.choose(to))
            return state.SkipWithError("the tree was not painted");
    }
    w.close();
    addCounters(state, *lines);
}
BENCHMARK(BM_ChooseDepth)
    ->ArgsProduct({{10000, 100000}, {1}, {2}})
    ->ArgsProduct({{10000, 100000}, {2}, {3}})
    ->ArgsProduct({{10000, 100000}, {3}, {4}})
    ->ArgsProduct({{10000, 100000}, {4}, {3}})
    ->ArgsProduct({{10000, 100000}, {3}, {2}})
    ->ArgsProduct({{10000, 100000}, {2}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
