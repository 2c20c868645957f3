#pragma once

#include <QList>
#include <QString>

namespace ui {

// An edit mask in the form's notation, "00000 000 0;0;_": the mask, whether the literal
// characters are stored (1) or not (0), and the character shown in an empty place. In the mask
// 0 is a required digit, 9 a permitted one, L/l a letter, A/a a letter or digit, C/c any
// character (upper case required, lower case permitted); other characters are literals. Qt's
// mask letters are the reverse for digits (9 required, 0 permitted); qtMask() translates.
class EditMask
{
public:
    EditMask() = default;
    explicit EditMask(const QString &formMask);

    bool isNull() const { return m_mask.isEmpty(); }
    QString qtMask() const;
    // The value to store for what the edit shows (QLineEdit::displayText()).
    QString stored(const QString &displayed) const;
    // The text shown for a stored value: its characters in the mask's places, literals between.
    QString display(const QString &stored) const;
    // Whether what the edit shows has no place filled.
    bool isBlank(const QString &displayed) const;
    // The position of the first empty place in what the edit shows (after the last place when
    // all are filled).
    int firstEmptyPlace(const QString &displayed) const;

private:
    struct Place
    {
        QChar ch;     // the mask character, or the literal
        bool input;
    };
    QList<Place> m_places;
    QString m_mask;
    bool m_saveLiterals = true;
    QChar m_blank = u'_';
};

} // namespace ui
