#pragma once

#include "Document.h"

#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace print {

// Draws one page with the page's top left corner at the painter's origin, at this many device
// pixels per millimetre.
void paintPage(const Page &page, QPainter &painter, double pixelsPerMm);

// Draws the documents one page after another on a paged device (a printer, the preview's
// printer, a PDF writer) whose painting has not begun; the page is scaled to fit the device's
// paintable area. progress, when given, hears the number of pages drawn so far. False when the
// device cannot be painted on.
bool paintDocuments(const QList<const Document *> &documents, QPagedPaintDevice &device,
                    const std::function<void(int)> &progress = {});

// The number of pages of the documents.
int pageCount(const QList<const Document *> &documents);
int pageCount(const QList<Document> &documents);

// Writes the documents into one PDF file, A4 landscape, replacing the file only when the whole
// PDF is written. The title is the PDF's own title; progress as for paintDocuments. False with a
// Czech message on failure.
bool writePdf(const QList<const Document *> &documents, const QString &path, const QString &title,
              QString *error, const std::function<void(int)> &progress = {});

} // namespace print
