// "Tisk všech listů" into one PDF for a database of 1,000 records in each table: the print
// menu's entry as the user runs it with the choice "PDF", the save dialog answered at once,
// beside its floor BM_BareQPdfWriter, a bare QPdfWriter drawing the same boxes (each frame and
// its text in the same font and pen at the role's size, without fitting texts to their boxes)
// into a PDF of the same pages. The counters state the pages and boxes drawn. BM_BuildDocuments and
// BM_WritePdf time the two parts of the entry: the nine documents built from the tables, and the
// painting of them into the PDF file.

#include "LargeDatabase.h"

#include "print/Painter.h"
#include "print/TFormTisk.h"
#include "QuietDialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kRecords = 1000;

// Answers the save dialog with the benchmark's file; any message is recorded.
class Answers final : public bench::QuietDialogs
{
public:
    QString file;
    QString lastMessage;
    ui::MsgIcon lastIcon = ui::MsgIcon::Information;

    ui::MsgResult message(QWidget *, const QString &text, ui::MsgIcon icon, ui::MsgButtons) override
    {
        lastMessage = text;
        lastIcon = icon;
        return ui::MsgResult::Ok;
    }
    QString saveFile(QWidget *, const QString &, const QString &, const QString &) override { return file; }
};

struct Fixture
{
    QTemporaryDir dir;
    store::Database db;
};

Fixture *g_fixture = nullptr;

// The pages and boxes of the documents, as counters.
void count(benchmark::State &state, const QList<print::Document> &documents)
{
    qint64 pages = 0, boxes = 0;
    for (const print::Document &d : documents) {
        pages += d.pages.size();
        for (const print::Page &p : d.pages)
            boxes += p.boxes.size();
    }
    state.counters["pages"] = double(pages);
    state.counters["boxes"] = double(boxes);
}

void BM_TiskVsechListuToPdf(benchmark::State &state)
{
    Answers answers;
    answers.file = g_fixture->dir.filePath(QStringLiteral("vsechny_listy.pdf"));
    ui::Dialogs::setBackend(&answers);
    print::TFormTisk menu(g_fixture->db, nullptr);
    menu.setChoice(print::TFormTisk::Pdf);
    for (auto _ : state) {
        menu.Label7Click();
        if (answers.lastIcon != ui::MsgIcon::Information) {
            state.SkipWithError(qPrintable(answers.lastMessage));
            break;
        }
    }
    ui::Dialogs::setBackend(nullptr);
    count(state, menu.documents());
    state.counters["pdf_bytes"] = double(QFileInfo(answers.file).size());
}
BENCHMARK(BM_TiskVsechListuToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

QList<print::Document> buildAll(const store::Database &db)
{
    const std::unique_ptr<print::Report> reports[] = {
        std::make_unique<print::TListA>(db),  std::make_unique<print::TListB1>(db),
        std::make_unique<print::TListB2>(db), std::make_unique<print::TListC1>(db),
        std::make_unique<print::TListC2>(db), std::make_unique<print::TListD>(db),
        std::make_unique<print::TListE>(db),  std::make_unique<print::TListF>(db),
        std::make_unique<print::TListG>(db),
    };
    QList<print::Document> documents;
    for (const auto &r : reports)
        documents.append(r->build());
    return documents;
}

void BM_BuildDocuments(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(buildAll(g_fixture->db));
}
BENCHMARK(BM_BuildDocuments)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_WritePdf(benchmark::State &state)
{
    const QList<print::Document> documents = buildAll(g_fixture->db);
    QList<const print::Document *> all;
    for (const print::Document &d : documents)
        all.append(&d);
    const QString path = g_fixture->dir.filePath(QStringLiteral("painted.pdf"));
    for (auto _ : state) {
        QString error;
        if (!print::writePdf(all, path, QStringLiteral("VELT"), &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
    count(state, documents);
}
BENCHMARK(BM_WritePdf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

// The floor: the same boxes drawn by a bare QPdfWriter, as any program would draw them.
void BM_BareQPdfWriter(benchmark::State &state)
{
    const QList<print::Document> documents = buildAll(g_fixture->db);
    const QString path = g_fixture->dir.filePath(QStringLiteral("bare.pdf"));
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        QPainter painter(&writer);
        const double perMm = writer.width() / print::kPageWidth;
        QFont fonts[4];
        for (int role = 0; role < 4; ++role) {
            fonts[role] = QFont(QStringLiteral("DejaVu Sans"));
            fonts[role].setStretch(QFont::SemiCondensed);
            fonts[role].setStyleStrategy(QFont::PreferNoShaping); // as searchable text, without ligatures
            fonts[role].setBold(role == int(print::FontRole::Bold));
            fonts[role].setItalic(role == int(print::FontRole::Italic));
            const double points = role == int(print::FontRole::Small) ? 5.5 : role == int(print::FontRole::Italic) ? 6.5 : 7.0;
            fonts[role].setPixelSize(qRound(points * 25.4 / 72.0 * perMm));
        }
        QPen pen(Qt::black);
        pen.setWidthF(0.2 * perMm);
        painter.setPen(pen);
        bool first = true;
        for (const print::Document &d : documents) {
            for (const print::Page &page : d.pages) {
                if (!first)
                    writer.newPage();
                first = false;
                for (const print::Box &box : page.boxes) {
                    const QRectF rect(box.rect.x() * perMm, box.rect.y() * perMm, box.rect.width() * perMm,
                                      box.rect.height() * perMm);
                    if (box.frame)
                        painter.drawRect(rect);
                    if (!box.text.isEmpty()) {
                        painter.setFont(fonts[int(box.font)]);
                        painter.drawText(rect, box.align ? box.align : int(Qt::AlignCenter), box.text);
                    }
                }
            }
        }
    }
    count(state, documents);
    state.counters["pdf_bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_BareQPdfWriter)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fixture fixture;
    if (!makeLargeDatabase(fixture.dir.path(), kRecords, fixture.db))
        return 1;
    fixture.db.table(1).first();
    g_fixture = &fixture;
    std::fprintf(stderr, "database: %d records in each of 8 tables\n", kRecords);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
