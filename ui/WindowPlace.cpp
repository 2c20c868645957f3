#include "WindowPlace.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

QMargins marginsOf(const QWidget *w)
{
    const QRect frame = w->frameGeometry();
    const QRect client = w->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

QSize frameExtra(const QMargins &m)
{
    return QSize(m.left() + m.right(), m.top() + m.bottom());
}

// The least size the window's layout takes; a window of no layout keeps its own minimum.
QSize leastSize(const QWidget *w)
{
    const QSize least = w->layout() ? w->layout()->totalMinimumSize() : w->minimumSizeHint();
    return least.expandedTo(QSize(1, 1));
}

// Takes the size, also where the window's size is fixed (in one dimension or both).
void applySize(QWidget *w, const QSize &size)
{
    if (w->minimumWidth() == w->maximumWidth())
        w->setFixedWidth(size.width());
    if (w->minimumHeight() == w->maximumHeight())
        w->setFixedHeight(size.height());
    w->resize(size);
}

// The size that fits into the room, not below the least size unless the whole area is less.
QSize fittedSize(const QWidget *w, const QSize &room, const QSize &whole)
{
    return w->size().boundedTo(room).expandedTo(leastSize(w).boundedTo(whole)).boundedTo(whole);
}

// Moves the window's frame to the point, or as near as keeps the frame within the area. The
// window is placed by its client area: a window not shown yet has no frame that Qt knows of,
// and a move would put its client area, not its frame, at the point (and the title bar above).
void moveInside(QWidget *w, QPoint at, const QRect &area, const QMargins &m)
{
    QRect frame(at, w->size() + frameExtra(m));
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    w->setGeometry(QRect(frame.topLeft() + QPoint(m.left(), m.top()), w->size()));
}

} // namespace

QRect availableArea(const QWidget *window)
{
    const QScreen *screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QMargins frameMargins(const QWidget *window)
{
    const QMargins own = marginsOf(window);
    if (!own.isNull() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return own;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || other->windowFlags().testFlag(Qt::FramelessWindowHint)
            || (other->windowType() != Qt::Window && other->windowType() != Qt::Dialog))
            continue;
        QMargins m = marginsOf(other);
        if (m.isNull())
            continue;
        // A window that can be resized may have a handle along its bottom that a window of a
        // fixed size (the main window) has not: reckoned as a quarter of the title bar.
        m.setBottom(std::max(m.bottom(), (m.top() + 3) / 4));
        return m;
    }
    return own;
}

void placeAt(QWidget *window, const QPoint &frameTopLeft)
{
    const QRect area = availableArea(window);
    const QMargins margins = frameMargins(window);
    const QSize extra = frameExtra(margins);
    const QPoint at(std::clamp(frameTopLeft.x(), area.left(), area.right()),
                    std::clamp(frameTopLeft.y(), area.top(), area.bottom()));
    const QSize room = QSize(area.right() - at.x() + 1, area.bottom() - at.y() + 1) - extra;
    applySize(window, fittedSize(window, room, area.size() - extra));
    moveInside(window, at, area, margins);
}

void placeCentred(QWidget *window, const QWidget *over)
{
    const QRect area = availableArea(window);
    const QMargins margins = frameMargins(window);
    const QSize extra = frameExtra(margins);
    applySize(window, fittedSize(window, area.size() - extra, area.size() - extra));
    const QPoint centre = over ? over->frameGeometry().center() : area.center();
    const QSize frame = window->size() + extra;
    moveInside(window, centre - QPoint(frame.width() / 2, frame.height() / 2), area, margins);
}

void placeUnder(QWidget *window, const QWidget *field, const QWidget *caller, int height)
{
    const QRect area = availableArea(window);
    const QMargins margins = frameMargins(window);
    const QSize extra = frameExtra(margins);
    const QRect f(field->mapToGlobal(QPoint(0, 0)), field->size());
    const QRect from = caller->window()->frameGeometry();
    const int roomBelow = area.bottom() - f.bottom() - extra.height();
    const int roomAbove = f.top() - area.top() - extra.height();
    const bool below = height <= roomBelow || roomBelow >= roomAbove;
    const int least = std::min(leastSize(window).height(), area.height() - extra.height());
    const int h = std::max(std::min(height, below ? roomBelow : roomAbove), least);
    const int width = std::clamp(from.width() - extra.width(), 1, area.width() - extra.width());
    applySize(window, QSize(width, h));
    moveInside(window, QPoint(from.left(), below ? f.bottom() + 1 : f.top() - (h + extra.height())), area, margins);
}

} // namespace ui
