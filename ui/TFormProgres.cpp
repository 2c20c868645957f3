#include "TFormProgres.h"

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
}

void TFormProgres::setPosition(int position)
{
    m_gauge->setValue(std::clamp(position, m_gauge->minimum(), m_gauge->maximum()));
    // Paint only when the percentage shown changes: the work runs on this thread.
    const int range = m_gauge->maximum() - m_gauge->minimum();
    const int percent = range > 0 ? int(qint64(m_gauge->value()) * 100 / range) : 0;
    // Painted when the percentage changes, at most every 40 ms: quick work is not slowed by
    // its own progress, long work still shows it moving.
    if (percent != m_shownPercent && isVisible()
        && (!m_lastPaint.isValid() || m_lastPaint.elapsed() >= 40 || m_gauge->value() == m_gauge->maximum())) {
        m_shownPercent = percent;
        m_gauge->repaint();
        m_lastPaint.start();
    }
}

int TFormProgres::position() const
{
    return m_gauge->value();
}

void TFormProgres::show()
{
    m_shownPercent = -1;
    m_lastPaint.invalidate();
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
        m_gauge->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

} // namespace ui
