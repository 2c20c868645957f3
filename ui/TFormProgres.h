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

// A progress window shown only once the work has taken long enough to need it (checked whenever
// the work reports): a window that flashes for a few milliseconds tells nobody anything, and
// showing and painting it costs the work time of its own. Everything else goes to the window.
class LateProgress final : public store::Progress
{
public:
    explicit LateProgress(store::Progress &window, int showAfterMs = 300)
        : m_window(window)
        , m_showAfterMs(showAfterMs)
    {
    }

    void setCaption(const QString &caption) override;
    void setMaximum(int maximum) override { m_window.setMaximum(maximum); }
    void setPosition(int position) override;
    int position() const override { return m_window.position(); }
    void show() override;
    void close() override;

private:
    void showIfLong();

    store::Progress &m_window;
    int m_showAfterMs;
    QElapsedTimer m_asked; // since show() was asked for, until close()
    bool m_shown = false;
};

} // namespace ui
