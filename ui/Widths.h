#pragma once

#include <QSize>
#include <QSizePolicy>
#include <QWidget>

#include <algorithm>

namespace ui {

// How wide the controls of a row are where the screen is narrow: free text and drop-downs give
// way (down to `least`), numbers and codes do not.

// How narrow a control of this preferred width may become.
inline int shrunkWidth(int preferred)
{
    return std::min(preferred, std::clamp(preferred * 7 / 16, 120, 160));
}

// A control as wide as `width` where the row has room, down to `least` where it has not; its
// sizeHint() then answers hintWithWidth().
inline void givePreferredWidth(QWidget *w, int width, int least)
{
    w->setMinimumWidth(std::min(least, width));
    w->setMaximumWidth(width);
    w->setSizePolicy(QSizePolicy::Preferred, w->sizePolicy().verticalPolicy());
    w->updateGeometry();
}

inline QSize hintWithWidth(const QSize &hint, int width)
{
    return width > 0 ? QSize(width, hint.height()) : hint;
}

} // namespace ui
