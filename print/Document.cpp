#include "Document.h"

namespace print {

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
    QString shown = digits.left(5);
    if (digits.size() > 5)
        shown += QLatin1Char(' ') + digits.mid(5, 3);
    if (digits.size() > 8)
        shown += QLatin1Char(' ') + digits.mid(8);
    return shown;
}

} // namespace print
