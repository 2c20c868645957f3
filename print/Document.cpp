/*
 * Searches a page's boxes one by one in building order, matching field names without regard to
 * case but whole texts exactly.
 */
#include "Document.h"

#include "store/Proc.h"

namespace print {

// The pointers lead into boxes, so they hold only while the page lives and its list is unchanged.
QList<const Box *> Page::fieldBoxes(QStringView field) const
{
    QList<const Box *> found;
    for (const Box &b : boxes)
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            found.append(&b);
    return found;
}

QString Page::value(QStringView field) const
{
    for (const Box &b : boxes)
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            return b.text;
    return QString();
}

bool Page::hasText(QStringView text) const
{
    for (const Box &b : boxes)
        if (b.text == text)
            return true;
    return false;
}

QStringList Page::texts() const
{
    QStringList all;
    for (const Box &b : boxes)
        if (!b.text.isEmpty())
            all.append(b.text);
    return all;
}

QString formatIdf(const QString &digits)
{
    return store::IdfText(digits);
}

} // namespace print
