#include "Painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

namespace print {

namespace {

constexpr double kPadding = 0.6; // mm between a frame and its text

// Point sizes of the font roles on paper.
double pointSize(FontRole role)
{
    switch (role) {
    case FontRole::Small:
        return 5.5;
    case FontRole::Italic:
        return 6.5;
    default:
        return 7.0;
    }
}

QFont roleFont(FontRole role)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStretch(QFont::SemiCondensed);
    font.setBold(role == FontRole::Bold);
    font.setItalic(role == FontRole::Italic);
    // No ligatures: the PDF's text then reads and searches as the letters typed ("fi", not "ﬁ").
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Draws the text inside the rectangle, in a smaller size when it does not fit there.
void drawText(QPainter &painter, const QRectF &rect, const Box &box, double pixelsPerMm)
{
    const int flags = (box.align ? box.align : int(Qt::AlignCenter)) | Qt::TextWordWrap;
    QFont font = roleFont(box.font);
    // Points to pixels: 1 pt = 25.4 / 72 mm.
    double pixels = pointSize(box.font) * 25.4 / 72.0 * pixelsPerMm;
    for (int step = 0; step < 8; ++step) {
        font.setPixelSize(std::max(1, qRound(pixels)));
        const QRectF needed = QFontMetricsF(font).boundingRect(rect, flags, box.text);
        if (needed.height() <= rect.height() + 0.5 && needed.width() <= rect.width() + 0.5)
            break;
        pixels *= 0.88;
    }
    painter.setFont(font);
    painter.drawText(rect, flags, box.text);
}

} // namespace

void paintPage(const Page &page, QPainter &painter, double pixelsPerMm)
{
    QPen pen(Qt::black);
    pen.setWidthF(std::max(1.0, 0.2 * pixelsPerMm));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double inset = kPadding * pixelsPerMm;
    for (const Box &box : page.boxes) {
        const QRectF rect(box.rect.x() * pixelsPerMm, box.rect.y() * pixelsPerMm, box.rect.width() * pixelsPerMm,
                          box.rect.height() * pixelsPerMm);
        if (box.frame)
            painter.drawRect(rect);
        if (!box.text.isEmpty())
            drawText(painter, rect.adjusted(inset, 0, -inset, 0), box, pixelsPerMm);
    }
}

int pageCount(const QList<const Document *> &documents)
{
    int pages = 0;
    for (const Document *d : documents)
        pages += int(d->pages.size());
    return pages;
}

bool paintDocuments(const QList<const Document *> &documents, QPagedPaintDevice &device,
                    const std::function<void(int)> &progress)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The paintable area may be smaller than the sheet where a printer keeps margins.
    const double pixelsPerMm = std::min(device.width() / kPageWidth, device.height() / kPageHeight);
    int drawn = 0;
    for (const Document *document : documents) {
        for (const Page &page : document->pages) {
            if (drawn > 0 && !device.newPage()) {
                painter.end();
                return false;
            }
            paintPage(page, painter, pixelsPerMm);
            ++drawn;
            if (progress)
                progress(drawn);
        }
    }
    return painter.end();
}

bool writePdf(const QList<const Document *> &documents, const QString &path, const QString &title,
              QString *error)
{
    const auto fail = [&](const QString &cause) {
        if (error)
            *error = QStringLiteral("Soubor \"%1\" nelze zapsat: %2").arg(path, cause);
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("VELT"));
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        if (!paintDocuments(documents, writer))
            return fail(QStringLiteral("sestavu nelze vykreslit"));
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace print
