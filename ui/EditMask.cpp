/*
 * Turns a form mask into a list of places, one per character shown, each an input place or a
 * literal. The constructor builds that list once, and the conversions between shown and stored
 * text walk it in step with the shown text, so an index in one is an index in the other. qtMask()
 * writes the same places out in Qt's notation.
 */
#include "EditMask.h"

namespace ui {

namespace {

bool isInputChar(QChar c)
{
    switch (c.unicode()) {
    case '0': case '9': case '#': case 'L': case 'l': case 'A': case 'a': case 'C': case 'c':
        return true;
    default:
        return false;
    }
}

QChar toQt(QChar c)
{
    switch (c.unicode()) {
    case '0': return u'9';
    case '9': return u'0';
    case '#': return u'0';
    case 'L': return u'A';
    case 'l': return u'a';
    case 'A': return u'N';
    case 'a': return u'n';
    case 'C': return u'X';
    default: return u'x'; // 'c'
    }
}

} // namespace

EditMask::EditMask(const QString &formMask)
{
    const QStringList parts = formMask.split(u';');
    m_mask = parts.value(0);
    // Only an exact 0 drops the literals; a missing or empty second part keeps them.
    if (parts.size() > 1)
        m_saveLiterals = parts.at(1) != u"0";
    if (parts.size() > 2 && !parts.at(2).isEmpty())
        m_blank = parts.at(2).at(0);
    for (qsizetype i = 0; i < m_mask.size(); ++i) {
        const QChar c = m_mask.at(i);
        // An escaped character is a literal even if it is a mask letter; a backslash at the very
        // end stands for itself.
        if (c == u'\\' && i + 1 < m_mask.size()) {
            m_places.append({m_mask.at(++i), false});
        } else if (c == u'>' || c == u'<' || c == u'!') {
            continue; // case and alignment marks take no place
        } else {
            m_places.append({c, isInputChar(c)});
        }
    }
}

QString EditMask::qtMask() const
{
    if (isNull())
        return QString();
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\");
    QString qt;
    for (const Place &p : m_places) {
        if (p.input) {
            qt += toQt(p.ch);
        } else {
            // A literal that Qt would read as a mask letter or mark needs a backslash: a literal N
            // becomes \N.
            if (qtSpecial.contains(p.ch))
                qt += u'\\';
            qt += p.ch;
        }
    }
    return qt + u';' + m_blank;
}

QString EditMask::stored(const QString &displayed) const
{
    // With 00000 000 0;0;_ the text "12345 678 _" is stored as "12345678".
    QString out;
    for (qsizetype i = 0; i < m_places.size() && i < displayed.size(); ++i) {
        const QChar c = displayed.at(i);
        if (m_places.at(i).input) {
            if (c != m_blank && c != u' ')
                out += c;
        } else if (m_saveLiterals) {
            out += c;
        }
    }
    return out;
}

QString EditMask::display(const QString &stored) const
{
    QString out;
    qsizetype next = 0;
    for (const Place &p : m_places) {
        if (!p.input) {
            out += p.ch;
            // A literal is passed over in the value only where it is found there, so with 00-00
            // both "12-34" and "1234" show as "12-34".
            if (m_saveLiterals && next < stored.size() && stored.at(next) == p.ch)
                ++next;
        } else {
            out += next < stored.size() ? stored.at(next++) : QChar(u' ');
        }
    }
    return out;
}

bool EditMask::isBlank(const QString &displayed) const
{
    for (qsizetype i = 0; i < m_places.size() && i < displayed.size(); ++i) {
        const QChar c = displayed.at(i);
        if (m_places.at(i).input && c != m_blank && c != u' ')
            return false;
    }
    return true;
}

int EditMask::firstEmptyPlace(const QString &displayed) const
{
    for (qsizetype i = 0; i < m_places.size(); ++i) {
        // Text shorter than the mask counts as empty from its end on: for 00-00 the text "12"
        // gives 3.
        const QChar c = i < displayed.size() ? displayed.at(i) : m_blank;
        if (m_places.at(i).input && (c == m_blank || c == u' '))
            return int(i);
    }
    return int(m_places.size());
}

} // namespace ui
