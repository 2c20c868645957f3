#include "Landing.h"

#include "FieldLink.h"
#include "SlotPager.h"

#include "store/DbfTable.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>

namespace ui {

namespace {

// Waits for the screen's show and lands once the screen's own show steps have run.
class Landing final : public QObject
{
public:
    Landing(QDialog *screen, store::DbfTable *table, int row, const QString &field)
        : m_screen(screen)
        , m_table(table)
        , m_row(row)
        , m_field(field)
    {
        screen->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_screen && event->type() == QEvent::Show && !m_landed) {
            m_landed = true;
            // After the show: the screens set their first focus and slot in their show steps.
            QMetaObject::invokeMethod(this, [this] { land(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void land()
    {
        if (!m_screen || !m_screen->isVisible())
            return;
        // A screen makes its controls when first shown, and its layouts show them a moment later:
        // they are shown and laid out before one is looked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (m_table && m_table->isOpen() && m_row >= 0)
            m_table->goToRow(m_row);
        focusField(m_screen, m_field);
    }

    QPointer<QDialog> m_screen;
    QPointer<store::DbfTable> m_table;
    int m_row;
    QString m_field;
    bool m_landed = false;
};

bool takesInput(const QWidget *control)
{
    const auto *edit = qobject_cast<const QLineEdit *>(control);
    return !edit || !edit->isReadOnly();
}

} // namespace

bool focusField(QWidget *screen, const QString &field)
{
    if (!screen || field.isEmpty())
        return false;
    for (SlotPager *pager : screen->findChildren<SlotPager *>()) {
        if (const int slot = pager->slotOf(field); slot > 0 && slot != pager->slot())
            pager->select(slot);
    }
    QWidget *chosen = nullptr;
    for (const FieldLink *link : screen->findChildren<FieldLink *>()) {
        QWidget *control = link->control();
        if (link->field().compare(field, Qt::CaseInsensitive) != 0 || !control->isVisibleTo(screen)
            || !control->isEnabled() || control->focusPolicy() == Qt::NoFocus)
            continue;
        if (!chosen || (takesInput(control) && !takesInput(chosen)))
            chosen = control;
    }
    if (!chosen)
        return false;
    for (QWidget *w = chosen->parentWidget(); w; w = w->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
            scroll->ensureWidgetVisible(chosen);
            break;
        }
    }
    chosen->setFocus(Qt::OtherFocusReason);
    return true;
}

std::unique_ptr<QObject> landOnShow(QDialog *screen, store::DbfTable *table, int row, const QString &field)
{
    return std::make_unique<Landing>(screen, table, row, field);
}

} // namespace ui
