#include "TFormProgres.h"

#include "WindowPlace.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QVBoxLayout>

namespace ui {

TFormProgres::TFormProgres(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_gauge(new QProgressBar(this))
{
    setObjectName(QStringLiteral("FormProgres"));
    setModal(false);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setRange(0, 100);
    m_gauge->setFormat(QStringLiteral("%p %"));
    m_gauge->setTextVisible(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_gauge);
    setFixedSize(360, 70);
}

void TFormProgres::setCaption(const QString &caption)
{
    setWindowTitle(caption);
    paintNow();
}

void TFormProgres::setMaximum(int maximum)
{
    m_gauge->setMaximum(std::max(maximum, 0));
    m_position = std::clamp(m_position, m_gauge->minimum(), m_gauge->maximum());
}

void TFormProgres::setPosition(int position)
{
    m_position = std::clamp(position, m_gauge->minimum(), m_gauge->maximum());
    if (!isVisible())
        return; // the gauge takes it when the window is shown: setting it costs a paint request
    // The gauge takes the position, and paints, only when the percentage shown changes and at
    // most every 40 ms (and at the end): the work runs on this thread, and the gauge repaints
    // itself on every value it is given.
    const int range = m_gauge->maximum() - m_gauge->minimum();
    const int percent = range > 0 ? int(qint64(m_position - m_gauge->minimum()) * 100 / range) : 0;
    if (percent != m_shownPercent
        && (!m_lastPaint.isValid() || m_lastPaint.elapsed() >= 40 || m_position == m_gauge->maximum())) {
        m_shownPercent = percent;
        m_gauge->setValue(m_position);
        m_gauge->repaint();
        m_lastPaint.start();
    }
}

int TFormProgres::position() const
{
    return m_position;
}

void TFormProgres::show()
{
    m_shownPercent = -1;
    m_lastPaint.invalidate();
    if (!isVisible())
        placeCentred(this, parentWidget() && parentWidget()->isVisible() ? parentWidget() : nullptr);
    QDialog::show();
    raise();
    paintNow();
}

void TFormProgres::close()
{
    QDialog::hide();
}

void TFormProgres::paintNow()
{
    if (isVisible()) {
        m_gauge->setValue(m_position);
        m_gauge->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void LateProgress::setCaption(const QString &caption)
{
    m_window.setCaption(caption);
    showIfLong();
}

void LateProgress::setPosition(int position)
{
    m_window.setPosition(position);
    showIfLong();
}

void LateProgress::show()
{
    m_asked.start();
    m_shown = false;
    showIfLong();
}

void LateProgress::close()
{
    m_asked.invalidate();
    m_shown = false;
    m_window.close();
}

void LateProgress::showIfLong()
{
    if (!m_shown && m_asked.isValid() && m_asked.elapsed() >= m_showAfterMs) {
        m_window.show();
        m_shown = true;
    }
}

} // namespace ui
