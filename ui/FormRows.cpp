#include "FormRows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>

namespace ui {

FormRows::FormRows(QGridLayout *grid)
    : m_grid(grid)
{
}

QString FormRows::plainCaption(const QString &caption)
{
    static const QRegularExpression dots(QStringLiteral("\\s*\\.{3,}[\\s.]*"));
    QString plain = caption;
    plain.replace(dots, QStringLiteral(" "));
    return plain.simplified();
}

void FormRows::Row::setVisible(bool visible) const
{
    label->setVisible(visible);
    for (QWidget *w : controls)
        w->setVisible(visible);
}

void FormRows::Row::append(QWidget *control)
{
    controls.append(control);
    if (box)
        box->insertWidget(box->count() - 1, control);
}

QString FormRows::dotted(const QString &caption, int length)
{
    QString text = caption + u' ';
    while (text.size() < length)
        text += u'.';
    return text;
}

FormRows::Row FormRows::addRow(const QString &caption, const QList<QWidget *> &controls, const QString &hint)
{
    Row row;
    auto *label = new QLabel(caption);
    row.label = label;
    label->setToolTip(hint);
    m_grid->addWidget(label, m_row, 0);
    auto *box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    const QString name = plainCaption(caption);
    bool first = true;
    for (QWidget *w : controls) {
        row.controls.append(w);
        box->addWidget(w);
        if (first)
            label->setBuddy(w);
        if (w->accessibleName().isEmpty())
            w->setAccessibleName(name);
        if (!hint.isEmpty() && w->toolTip().isEmpty())
            w->setToolTip(hint);
        first = false;
    }
    box->addStretch();
    row.box = box;
    m_grid->addLayout(box, m_row, 1);
    ++m_row;
    return row;
}

void FormRows::addWide(QWidget *widget)
{
    m_grid->addWidget(widget, m_row++, 0, 1, 2);
}

QLabel *FormRows::addCaption(const QString &caption)
{
    auto *label = new QLabel(caption);
    m_grid->addWidget(label, m_row++, 0, 1, 2);
    return label;
}

} // namespace ui
