#pragma once

#include "store/Progress.h"

#include <QDialog>
#include <QElapsedTimer>

class QProgressBar;

namespace ui {

// The progress window: a caption and one gauge from 0 to a maximum shown as a percentage,
// shown without being modal while a long operation runs on the one thread.
class TFormProgres : public QDialog, public store::Progress
{
    Q_OBJECT

public:
    explicit TFormProgres(QWidget *parent = nullptr);

    void setCaption(const QString &caption) override;
    void setMaximum(int maximum) override;
    void setPosition(int position) override;
    int position() const override;
    void show() override;
    void close() override;

    QProgressBar *gauge() const { return m_gauge; }

private:
    void paintNow();

    QProgressBar *m_gauge;
    int m_position = 0;
    int m_shownPercent = -1;
    QElapsedTimer m_lastPaint;
};

} // namespace ui
