#include "Output.h"

#include "Painter.h"

#include "store/Progress.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QStandardPaths>

namespace print {

namespace {

// Runs draw behind the progress window, which counts the pages drawn.
bool withProgress(store::Progress *progress, const QString &caption, int pages,
                  const std::function<bool(const std::function<void(int)> &)> &draw)
{
    if (!progress)
        return draw({});
    progress->setCaption(caption);
    progress->setMaximum(pages);
    progress->setPosition(0);
    progress->show();
    const bool done = draw([progress](int drawn) { progress->setPosition(drawn); });
    progress->close();
    return done;
}

// Sends the documents to the printer as one job, with the progress window.
void printDocuments(QWidget *parent, const QList<Document> &documents, QPrinter &printer, store::Progress *progress)
{
    QList<const Document *> pages;
    for (const Document &d : documents)
        pages.append(&d);
    if (pageCount(pages) == 0)
        return;
    const QString title = documents.first().title;
    const bool printed = withProgress(progress, QStringLiteral("Tisk: %1").arg(title), pageCount(pages),
                                      [&](const std::function<void(int)> &drawn) {
                                          return paintDocuments(pages, printer, drawn);
                                      });
    if (!printed)
        ui::Dialogs::error(parent, QStringLiteral("Sestavu \"%1\" se nepodařilo vytisknout.").arg(title));
}

// Writes the documents into one PDF file under the title, with the progress window; a file that
// cannot be written whole is said in Czech and left as it was.
bool writeFile(QWidget *parent, const QList<Document> &documents, const QString &path, const QString &title,
               const QString &caption, store::Progress *progress)
{
    QList<const Document *> pages;
    for (const Document &d : documents)
        pages.append(&d);
    QString error;
    const bool written = withProgress(progress, caption, pageCount(pages), [&](const std::function<void(int)> &drawn) {
        return writePdf(pages, path, title, &error, drawn);
    });
    if (!written)
        ui::Dialogs::error(parent, error);
    return written;
}

} // namespace

QList<Document> SendDocuments(QWidget *parent, Output how, const QString &title, const QString &pdfName,
                              const std::function<QList<Document>()> &build, store::Progress *progress,
                              const PdfTexts &texts)
{
    if (how == Output::Pdf) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QDir(folder).exists())
            folder = QDir::homePath();
        QString path = ui::Dialogs::saveFile(parent, QStringLiteral("Uložit jako PDF"), QDir(folder).filePath(pdfName),
                                             QStringLiteral("Dokumenty PDF (*.pdf)"));
        if (path.isEmpty())
            return {};
        if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            path += QStringLiteral(".pdf");
        const QList<Document> built = build();
        if (pageCount(built) == 0) {
            // Sheets B1 and B2 print nothing without devices of their type.
            ui::Dialogs::information(parent, QStringLiteral("Na listu nejsou žádné záznamy k tisku."));
            return built;
        }
        if (writeFile(parent, built, path, title, texts.saving, progress))
            ui::Dialogs::information(parent, texts.saved.arg(QDir::toNativeSeparators(path)));
        return built;
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(5, 5, 5, 5),
                                      QPageLayout::Millimeter));
    printer.setCopyCount(1);
    printer.setDocName(title);
    if (!ui::Dialogs::print(parent, &printer))
        return {};
    const QList<Document> built = build();
    if (how == Output::Tisk && printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Printed into a file: one job, or each report would overwrite the one before it; and
        // written as the "PDF" choice writes, so that a failed write (a full disk, which the
        // printer's own writer does not report) leaves no broken file and is said.
        if (pageCount(built) > 0)
            writeFile(parent, built, printer.outputFileName(), printer.docName(),
                      QStringLiteral("Tisk: %1").arg(printer.docName()), progress);
        return built;
    }
    for (const Document &document : built) {
        if (document.pages.isEmpty())
            continue; // a sheet without records to print
        printer.setDocName(document.title);
        if (how == Output::Nahled)
            ui::Dialogs::preview(parent, &printer, [&document](QPrinter *target) { paintDocuments({&document}, *target); });
        else
            printDocuments(parent, {document}, printer, progress);
    }
    return built;
}

} // namespace print
