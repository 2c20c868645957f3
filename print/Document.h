#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// A printed report as data: pages of ruled boxes with their texts, in millimetres on a landscape
// A4 sheet. Reports build documents without a window; the painter draws them on a printer, the
// preview or a PDF, and tests read them.
namespace print {

inline constexpr double kPageWidth = 297.0;  // mm, A4 landscape
inline constexpr double kPageHeight = 210.0;

enum class FontRole { Normal, Bold, Italic, Small };

struct Box
{
    QRectF rect;   // mm from the top left corner of the page
    QString text;  // "\n" breaks lines; longer lines wrap at words
    FontRole font = FontRole::Normal;
    int align = 0; // Qt::Alignment flags; 0 centres
    bool frame = true;
    // The table field the text comes from (empty for headings): what tests look a value up by.
    QString field;
};

struct Page
{
    QList<Box> boxes;

    // The boxes of a field on this page, top to bottom as they were built.
    QList<const Box *> fieldBoxes(QStringView field) const;
    // The text of the first box of the field; empty when there is none.
    QString value(QStringView field) const;
    // Whether some box holds exactly this text.
    bool hasText(QStringView text) const;
    // All texts in building order, for messages and searches.
    QStringList texts() const;
};

struct Document
{
    QString title; // the document name handed to the printer and shown by the preview
    QList<Page> pages;
};

// The establishment identifier as its display mask shows it: "12345 678 1".
QString formatIdf(const QString &digits);

} // namespace print
