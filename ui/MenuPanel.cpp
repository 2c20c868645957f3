/*
 * Builds a raised panel with one label per caption line and turns left clicks and the Enter and
 * Space keys into one signal, clicked, drawing a focus frame while it has the focus.
 */
#include "MenuPanel.h"

#include "Accessibility.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

namespace ui {

MenuPanel::MenuPanel(const QString &objectName, const QStringList &lines, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(objectName);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(spokenText(lines.join(u' ')));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    for (int i = 0; i < lines.size(); ++i) {
        auto *label = new QLabel(lines.at(i), this);
        label->setAlignment(Qt::AlignCenter);
        QFont f = label->font();
        f.setBold(i == 0);
        if (i == 0)
            f.setPointSizeF(f.pointSizeF() * 1.15);
        label->setFont(f);
        layout->addWidget(label);
    }
}

void MenuPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!hasFocus())
        return;
    // The labels draw no background of their own, so the frame shows through around the text.
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // Set after initFrom, which fills in the whole widget's rect. With the border 2 wide, a 200 by
    // 60 panel gets a focus frame of 192 by 52.
    option.rect = contentsRect().adjusted(2, 2, -2, -2);
    option.backgroundColor = palette().color(backgroundRole());
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void MenuPanel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside arrives here too, as Qt grabs the mouse on the press; dragging off the
    // panel abandons the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

void MenuPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit clicked();
        // Without the base call the event stays accepted, so Enter does not reach the parent
        // dialog's default button.
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace ui
