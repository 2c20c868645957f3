#pragma once

#include <QFrame>

namespace ui {

// One entry of the main menu: a panel with one or two lines of caption that reacts to a click
// anywhere on it, and to Enter or Space when it has the focus.
class MenuPanel : public QFrame
{
    Q_OBJECT

public:
    MenuPanel(const QString &objectName, const QStringList &lines, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace ui
