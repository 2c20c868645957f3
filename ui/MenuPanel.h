#pragma once

#include <QFrame>

namespace ui {

// One entry of a menu (the main menu, the print menu): a panel with one or two lines of caption
// that reacts to a click anywhere on it, and to Enter or Space when it has the focus, which it
// shows by the style's focus frame inside its border as a desktop's button does. Assistive
// technology sees a button named by the caption as it is read ("Tisk" for "T I S K").
class MenuPanel : public QFrame
{
    Q_OBJECT

public:
    MenuPanel(const QString &objectName, const QStringList &lines, QWidget *parent = nullptr);

    // What a click does (the screen reader's press).
    void click() { emit clicked(); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace ui
