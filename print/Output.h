#pragma once

#include "Document.h"

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace store {
class Progress;
}

namespace print {

// How a report goes out, as the print menu offers it: to the printer, to the preview, to a PDF.
enum class Output { Tisk, Nahled, Pdf };

// What the user is told of a PDF being written and written: the sheets' words unless a report
// of another kind gives its own ("%1" is the file).
struct PdfTexts
{
    QString saving = QStringLiteral("Ukládám listy do PDF ...");
    QString saved = QStringLiteral("Listy byly uloženy do souboru \"%1\".");
};

// Sends the documents that build makes under the title (the printer's document name, the PDF's
// title): first asks for the system print dialog, or for the PDF file (proposed as pdfName in the
// user's documents), and builds the documents only once it is confirmed; then prints them as one
// job per document, previews each in turn, or writes them into one PDF. Printed into a file, or
// saved as PDF, they are one file written whole by the program's file layer, so that a failed
// write leaves no broken file and is said. A document without pages is passed over; when none
// has pages the PDF is not written and the user is told. The progress window counts the pages
// drawn. Returns the documents built, none when the dialog was cancelled.
QList<Document> SendDocuments(QWidget *parent, Output how, const QString &title, const QString &pdfName,
                              const std::function<QList<Document>()> &build, store::Progress *progress,
                              const PdfTexts &texts = {});

} // namespace print
