#pragma once

#include "Document.h"

#include <functional>

class QPrinter;
class QWidget;

namespace store {
class Progress;
}

namespace print {

// How a report goes out, as the print menu offers it: to the printer, to the preview, to a PDF.
enum class Output { Tisk, Nahled, Pdf };

// Sends the documents that build makes: first asks for the system print dialog, or for the PDF
// file (proposed as pdfName in the user's documents), and builds the documents only once it is
// confirmed; then prints them as one job per document (as one job when printing into a file),
// previews each in turn, or writes them into one PDF titled pdfTitle. A document without pages is
// passed over; when none has pages the PDF is not written and the user is told. The progress
// window counts the pages drawn. Returns the documents built, none when the dialog was cancelled.
QList<Document> SendDocuments(QWidget *parent, Output how, const QString &docName, const QString &pdfName,
                              const QString &pdfTitle, const std::function<QList<Document>()> &build,
                              store::Progress *progress);

} // namespace print
