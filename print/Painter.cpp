#include "Painter.h"

#include "store/DbfFormat.h"
#include "store/FileIo.h"

#include <QBuffer>

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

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

// Fits texts into their boxes, in a smaller size where a text does not fit at its role's size.
// Pages repeat their headings, so each fit is worked out once per text and box size.
class TextFitter
{
public:
    explicit TextFitter(double pixelsPerMm) : m_pixelsPerMm(pixelsPerMm) {}

    void draw(QPainter &painter, const QRectF &rect, const Box &box)
    {
        const Key key{box.text, int(box.font), box.align, qRound(rect.width()), qRound(rect.height())};
        auto it = m_fits.find(key);
        if (it == m_fits.end())
            it = m_fits.insert(key, fit(rect, box));
        painter.setFont(font(box.font, it->pixelSize));
        painter.drawText(rect, it->flags, box.text);
    }

private:
    struct Key
    {
        QString text;
        int role, align, width, height;
        bool operator==(const Key &o) const
        {
            return role == o.role && align == o.align && width == o.width && height == o.height && text == o.text;
        }
        friend size_t qHash(const Key &k, size_t seed = 0)
        {
            return qHashMulti(seed, k.text, k.role, k.align, k.width, k.height);
        }
    };
    struct Fit
    {
        int pixelSize;
        int flags;
    };

    const QFont &font(FontRole role, int pixelSize)
    {
        const int key = pixelSize * 8 + int(role);
        auto it = m_fonts.find(key);
        if (it == m_fonts.end()) {
            QFont f = roleFont(role);
            f.setPixelSize(pixelSize);
            it = m_fonts.insert(key, f);
        }
        return *it;
    }

    Fit fit(const QRectF &rect, const Box &box)
    {
        const int align = box.align ? box.align : int(Qt::AlignCenter);
        // Points to pixels: 1 pt = 25.4 / 72 mm.
        double pixels = pointSize(box.font) * 25.4 / 72.0 * m_pixelsPerMm;
        int size = std::max(1, qRound(pixels));
        for (int step = 0; step < 8; ++step) {
            size = std::max(1, qRound(pixels));
            const QFontMetricsF metrics(font(box.font, size));
            // A single line that fits needs no wrapping.
            if (!box.text.contains(u'\n') && metrics.horizontalAdvance(box.text) <= rect.width()
                && metrics.height() <= rect.height() + 0.5)
                return Fit{size, align};
            const QRectF needed = metrics.boundingRect(rect, align | Qt::TextWordWrap, box.text);
            if (needed.height() <= rect.height() + 0.5 && needed.width() <= rect.width() + 0.5)
                break;
            pixels *= 0.88;
        }
        return Fit{size, align | Qt::TextWordWrap};
    }

    double m_pixelsPerMm;
    QHash<Key, Fit> m_fits;
    QHash<int, QFont> m_fonts;
};

} // namespace

namespace {

void paintPage(const Page &page, QPainter &painter, double pixelsPerMm, TextFitter &fitter)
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
            fitter.draw(painter, rect.adjusted(inset, 0, -inset, 0), box);
    }
}

} // namespace

void paintPage(const Page &page, QPainter &painter, double pixelsPerMm)
{
    TextFitter fitter(pixelsPerMm);
    paintPage(page, painter, pixelsPerMm, fitter);
}

int pageCount(const QList<const Document *> &documents)
{
    int pages = 0;
    for (const Document *d : documents)
        pages += int(d->pages.size());
    return pages;
}

int pageCount(const QList<Document> &documents)
{
    int pages = 0;
    for (const Document &d : documents)
        pages += int(d.pages.size());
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
    TextFitter fitter(pixelsPerMm);
    int drawn = 0;
    for (const Document *document : documents) {
        for (const Page &page : document->pages) {
            if (drawn > 0 && !device.newPage()) {
                painter.end();
                return false;
            }
            paintPage(page, painter, pixelsPerMm, fitter);
            ++drawn;
            if (progress)
                progress(drawn);
        }
    }
    return painter.end();
}

bool writePdf(const QList<const Document *> &documents, const QString &path, const QString &title,
              QString *error, const std::function<void(int)> &progress)
{
    const auto fail = [&](const QString &cause) {
        if (error)
            *error = QStringLiteral("Soubor \"%1\" nelze zapsat: %2").arg(path, cause);
        return false;
    };
    // The PDF is made in memory and written by the program's own file layer, which checks every
    // write: Qt's PDF writer does not report a write that failed, nor does QSaveFile's commit
    // always, so that a full disk left a cut file in place of the old one.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("VELT"));
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        if (!paintDocuments(documents, writer, progress))
            return fail(QStringLiteral("sestavu nelze vykreslit"));
    }
    int err = 0;
    if (!store::io::writeFileWhole(path, buffer.data(), &err))
        return fail(store::reasonText(err));
    return true;
}

} // namespace print
