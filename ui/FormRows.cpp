/*
 * Fills a grid from the top: each adding method takes the current row number and moves it on, so
 * the order of the calls is the order on the form. Captions go in the first column and a row's
 * controls in a box in the second, with accessible names derived from the captions without their
 * dots. rowControls() later finds the controls again from the label's place in the grid, and
 * recaption() uses that to rename them.
 */
#include "FormRows.h"

#include "Accessibility.h"

#include <QComboBox>
#include <QGridLayout>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>

#include <functional>
#include <QRegularExpression>

namespace ui {

namespace {

const QRegularExpression &leader()
{
    static const QRegularExpression dots(QStringLiteral("\\s*\\.{3,}[\\s.]*$"));
    return dots;
}

// A caption whose run of dots is cut where the row is narrower than the caption with all its
// dots: it keeps its words.
class CaptionLabel : public QLabel
{
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override
    {
        QSize size = QLabel::minimumSizeHint();
        if (wordWrap() || textFormat() == Qt::RichText)
            return size;
        QString shortest = text();
        if (!shortest.contains(leader()))
            return size;
        shortest.replace(leader(), QStringLiteral(" "));
        const QFontMetrics fm = fontMetrics();
        // The hint covers the whole text, so the full text's width is exchanged for that of the
        // words and the margins stay: a hint of 400 with a text of 390 and words of 120 gives 130.
        size.setWidth(size.width() - fm.horizontalAdvance(text()) + fm.horizontalAdvance(shortest));
        return size;
    }
};

} // namespace

FormRows::FormRows(QGridLayout *grid)
    : m_grid(grid)
{
}

QString FormRows::plainCaption(const QString &caption)
{
    // Unlike leader(), this also takes runs in the middle: "Od ..... do ....." becomes "Od do".
    // The single dot of "9." stays, as a run needs three.
    static const QRegularExpression dots(QStringLiteral("\\s*\\.{3,}[\\s.]*"));
    QString plain = caption;
    plain.replace(dots, QStringLiteral(" "));
    return plain.simplified();
}

QString FormRows::controlName(const QString &caption)
{
    QString name = plainCaption(caption);
    if (name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}

QList<QWidget *> FormRows::rowControls(const QLabel *label)
{
    QList<QWidget *> controls;
    QWidget *parent = label->parentWidget();
    auto *grid = parent ? qobject_cast<QGridLayout *>(parent->layout()) : nullptr;
    const int index = grid ? grid->indexOf(label) : -1;
    if (index < 0)
        return controls;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // A caption line spans both columns, so the item found in column 1 would be the label itself.
    if (column != 0 || columnSpan != 1)
        return controls;
    std::function<void(QLayoutItem *)> collect = [&](QLayoutItem *item) {
        if (!item)
            return;
        if (QWidget *w = item->widget()) {
            controls.append(w);
            for (QWidget *over : w->findChildren<QWidget *>()) {
                // Controls laid over a drop-down are its children and belong to the row; its popup
                // list is a window of its own and is left out with its contents.
                if (!over->isWindow() && over->window() == w->window())
                    controls.append(over);
            }
        } else if (QLayout *layout = item->layout()) {
            for (int i = 0; i < layout->count(); ++i)
                collect(layout->itemAt(i));
        }
    };
    collect(grid->itemAtPosition(row, 1));
    return controls;
}

void FormRows::recaption(QLabel *label, const QString &caption)
{
    // The old name must be read before the text changes, as the controls are recognised by it.
    const QString before = controlName(label->text());
    const QString after = controlName(caption);
    label->setText(caption);
    label->setAccessibleName(after);
    if (before == after)
        return;
    for (QWidget *w : rowControls(label)) {
        // A name told apart from a like one ("…, Roční údaje", "… 2") is told apart anew.
        const QString name = w->accessibleName();
        // The old name must end there or be followed by a comma or space, so "Výkon" matches
        // "Výkon 2" but not "Výkonnost". An empty old name would match every control.
        if (!before.isEmpty() && name.startsWith(before)
            && (name.size() == before.size() || name.at(before.size()) == u',' || name.at(before.size()) == u' '))
            w->setAccessibleName(after);
    }
    nameRepeatedControls(label->window());
}

void FormRows::Row::setVisible(bool visible) const
{
    label->setVisible(visible);
    for (QWidget *w : controls)
        w->setVisible(visible);
}

void FormRows::Row::append(QWidget *control)
{
    // The box ends in a stretch, so the control goes in before it. It gets no name or hint from
    // the row, unlike in addRow(), and a copy of the Row made earlier does not list it.
    controls.append(control);
    if (box)
        box->insertWidget(box->count() - 1, control);
}

QString FormRows::dotted(const QString &caption, int length)
{
    // The length counts caption, space and dots: "Název" with 10 gets four dots. A caption that
    // already reaches the length gets only the space.
    QString text = caption + u' ';
    while (text.size() < length)
        text += u'.';
    return text;
}

FormRows::Row FormRows::addRow(const QString &caption, const QList<QWidget *> &controls, const QString &hint)
{
    Row row;
    auto *label = new CaptionLabel(caption);
    row.label = label;
    label->setToolTip(hint);
    m_grid->addWidget(label, m_row, 0);
    auto *box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    // The suffix goes into the controls' names only; the label keeps the bare caption. A name or
    // hint that a control already has is kept.
    const QString name = controlName(caption) + m_nameSuffix;
    label->setAccessibleName(controlName(caption));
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
    m_grid->addWidget(widget, m_row++, 0, 1, -1); // also under a column beside the rows (paging)
}

QLabel *FormRows::addCaption(const QString &caption)
{
    auto *label = new QLabel(caption);
    label->setAccessibleName(controlName(caption));
    m_grid->addWidget(label, m_row++, 0, 1, 2);
    return label;
}

void FormRows::addNote(Row &row, QWidget *note)
{
    // The note takes the next free row, so it has to be added before any further row to stand
    // under its own.
    m_grid->addWidget(note, m_row++, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
    row.controls.append(note);
}

void FormRows::overlay(QComboBox *box, QWidget *control, Over where)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    const int arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box).width();
    // The layout sits on the box itself, which makes the control its child, where rowControls()
    // finds it. A widget holds one layout, so a box can be overlaid once.
    auto *layout = new QHBoxLayout(box);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setSpacing(0);
    control->setSizePolicy(control->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    if (where == Over::Arrow) {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch();
        layout->addWidget(control);
    } else {
        // At least 16 is kept for the arrow, plus a gap of 2: an arrow of 20 gives 22, and a
        // control fixed at 60 then makes the box 82 wide.
        const int right = std::max(arrow, 16) + 2;
        layout->setContentsMargins(0, 0, right, 0);
        layout->addWidget(control);
        layout->addStretch();
        // The box is as wide as the edit and the arrow; its list drops down as wide as it needs.
        if (control->minimumWidth() == control->maximumWidth())
            box->setFixedWidth(control->maximumWidth() + right);
    }
}

} // namespace ui
