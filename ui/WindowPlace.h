#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace ui {

// Where the program's windows open: always inside the available area of their screen, title bar
// included, whatever the screen's size and scale. A window larger than the room it has is made
// smaller (not below what its layout needs, the rest then scrolls), and one whose place would put
// its frame over an edge is moved in only as far as that edge requires; nothing ever opens above
// the area's top, where its title bar could not be taken.

// The available area of the screen the window opens on.
QRect availableArea(const QWidget *window);

// The frame the window manager puts around the window: its own once it has been shown; before
// that, that of a window already shown (the main window), as a first showing has none yet.
QMargins frameMargins(const QWidget *window);

// Opens the window with its frame's top left at the point (in screen coordinates), its size made
// smaller where the room from there to the area's bottom right is less.
void placeAt(QWidget *window, const QPoint &frameTopLeft);

// Opens the window centred on another one (on the screen's area without one).
void placeCentred(QWidget *window, const QWidget *over);

// Opens a picker under the field it chooses for, as wide as the screen it is called from and of
// the height given: where the room below the field is less than that and there is more above it,
// it opens above the field, so that it never covers the field, and it is never taller than the
// room on its side.
void placeUnder(QWidget *window, const QWidget *field, const QWidget *caller, int height);

} // namespace ui
