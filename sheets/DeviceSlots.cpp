#include "DeviceSlots.h"

#include "TFormVyberNad.h"

#include "ui/DBEdit.h"
#include "ui/Dialogs.h"
#include "ui/FieldChecks.h"

#include "store/DbfTable.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace sheets {

DeviceSlots::DeviceSlots(store::DbfTable *table, TFormVyberNad *picker, QWidget *parent)
    : QGroupBox(parent)
    , BitBtnVybZar(new QPushButton(QStringLiteral("Výběr")))
    , m_table(table)
    , m_picker(picker)
{
    setObjectName(QStringLiteral("GroupBoxCisZar"));
    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(6);
    for (int i = 0; i < kSlots; ++i) {
        const int n = i + 1;
        auto *edit = ui::DBEdit::create(table, QStringLiteral("CisZarX%1").arg(n), QStringLiteral("DBEditCisZarX%1").arg(n),
                                        40);
        m_slots[i] = edit;
        // Unless typing is allowed, only the picker fills a slot, with the hidden copy CisZ29_n
        // beside it; the slot still takes the focus, so that Tab and a click mark it for "Výběr".
        edit->setReadOnly(true);
        auto *label = new QLabel(QStringLiteral("%1.").arg(n));
        label->setBuddy(edit);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setAccessibleName(QStringLiteral("29. Zařízení %1.").arg(n));
        grid->addWidget(label, i / 6, 2 * (i % 6));
        grid->addWidget(edit, i / 6, 2 * (i % 6) + 1);
        edit->installEventFilter(this);
        connect(edit, &ui::DBEdit::entered, this, [this, n] { DBEditCisZarEnter(n); });
        connect(edit, &ui::DBEdit::exited, this, [this, n] { DBEditCisZarExit(n); });
    }
    BitBtnVybZar->setObjectName(QStringLiteral("BitBtnVybZar"));
    BitBtnVybZar->setAutoDefault(false);
    BitBtnVybZar->installEventFilter(this);
    grid->addWidget(BitBtnVybZar, 0, 2 * 6, 2, 1);
    grid->setColumnStretch(2 * 6 + 1, 1);
    connect(BitBtnVybZar, &QPushButton::clicked, this, &DeviceSlots::BitBtnVybZarClick);
    // On X11 the focus does not always come back to "Výběr" after the picker and a message box
    // close, so its own leaving is not seen: the focus arriving elsewhere in the screen is.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (DeviceSlotNo != 0 && now && now->window() == window() && !holdsFocus(now))
            leaveFrame();
    });
    SelectDeviceSlot(0);
}

void DeviceSlots::SelectDeviceSlot(int n)
{
    DeviceSlotNo = n;
    for (int i = 0; i < kSlots; ++i) {
        const bool marked = i + 1 == n;
        QPalette p = m_slots[i]->palette();
        p.setColor(QPalette::Base, marked ? QColor(Qt::blue) : palette().color(QPalette::Window));
        p.setColor(QPalette::Text, marked ? QColor(Qt::white) : QColor(Qt::black));
        m_slots[i]->setPalette(p);
    }
    BitBtnVybZar->setVisible(n != 0);
}

void DeviceSlots::DBEditCisZarEnter(int n)
{
    SelectDeviceSlot(n);
}

void DeviceSlots::DBEditCisZarExit(int n)
{
    ui::PadThreeDigits(slot(n));
    if (QApplication::focusWidget() != BitBtnVybZar)
        SelectDeviceSlot(0);
}

bool DeviceSlots::holdsFocus(const QWidget *widget) const
{
    return widget && (widget == BitBtnVybZar || std::find(std::begin(m_slots), std::end(m_slots), widget) != std::end(m_slots));
}

void DeviceSlots::leaveFrame()
{
    SelectDeviceSlot(0);
}

bool DeviceSlots::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && tabsFromSlot(watched, static_cast<QKeyEvent *>(event)))
        return true;
    if (event->type() == QEvent::MouseButtonDblClick && watched != BitBtnVybZar) {
        // The click before it has entered and marked the slot.
        QMetaObject::invokeMethod(this, &DeviceSlots::BitBtnVybZarClick, Qt::QueuedConnection);
        return true;
    }
    if (event->type() == QEvent::FocusOut && watched == BitBtnVybZar) {
        // Leaving the frame from "Výběr"; the picker's window taking the focus is no leaving.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && !holdsFocus(QApplication::focusWidget()))
            leaveFrame();
    }
    return QGroupBox::eventFilter(watched, event);
}

int DeviceSlots::firstEmptySlot() const
{
    for (int n = 1; n <= kSlots; ++n) {
        if (slot(n)->text().isEmpty())
            return n;
    }
    return 0;
}

void DeviceSlots::focusAfterFrame(Qt::FocusReason reason)
{
    for (QWidget *w = BitBtnVybZar->nextInFocusChain(); w != BitBtnVybZar; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(reason);
            return;
        }
    }
}

bool DeviceSlots::tabsFromSlot(QObject *watched, const QKeyEvent *key)
{
    // Tab goes through the slots to "Výběr" at the slot where the next device goes (the first
    // empty one), so that "Výběr" chooses for the slot marked last; from "Výběr" it goes on to
    // the next slot, and after the last slot out of the frame. Shift+Tab from "Výběr" goes back
    // to its slot. Enter or F4 in a slot chooses for it at once, as a double-click does.
    const int n = DeviceSlotNo;
    if (n < 1 || n > kSlots)
        return false;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_F4)
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) && watched == slot(n)) {
        BitBtnVybZarClick();
        return true;
    }
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const bool back = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (!back && key->key() != Qt::Key_Tab)
        return false;
    if (watched == BitBtnVybZar) {
        if (back)
            slot(n)->setFocus(Qt::BacktabFocusReason);
        else if (n < kSlots)
            slot(n + 1)->setFocus(Qt::TabFocusReason);
        else
            focusAfterFrame(Qt::TabFocusReason);
        return true;
    }
    if (back || watched != slot(n))
        return false;
    if (n == firstEmptySlot() && BitBtnVybZar->isVisible())
        BitBtnVybZar->setFocus(Qt::TabFocusReason);
    else if (n < kSlots)
        slot(n + 1)->setFocus(Qt::TabFocusReason);
    else
        focusAfterFrame(Qt::TabFocusReason);
    return true;
}

QString DeviceSlots::deviceType() const
{
    return m_fixedType ? *m_fixedType : m_table->value(u"TypZar").left(1);
}

void DeviceSlots::setTyping(bool typing)
{
    for (ui::DBEdit *edit : m_slots)
        edit->setReadOnly(!typing);
}

bool DeviceSlots::CheckSameSource(QWidget *parent, const QString &typZar, const QString &recordSource,
                                  const QString &chosenSource)
{
    const QString own = recordSource.left(3);
    const QString chosen = chosenSource.left(3);
    if (own.isEmpty() || chosen.isEmpty() || own == chosen)
        return true;
    const QString kind = typZar.left(1);
    if (kind == u"1")
        ui::Dialogs::message(parent, QStringLiteral("Vybraná spalovací zařízení nejsou součástí stejného zdroje znečišťování ovzduší."),
                             ui::MsgIcon::Error);
    else if (kind == u"2")
        ui::Dialogs::message(parent,
                             QStringLiteral("Vybraná technologická zařízení nejsou součástí stejného zdroje znečišťování ovzduší."),
                             ui::MsgIcon::Error);
    return false;
}

void DeviceSlots::BitBtnVybZarClick()
{
    const int n = DeviceSlotNo;
    if (n < 1 || n > kSlots || !m_table || !m_table->isOpen() || !m_picker)
        return;
    const QString type = deviceType();
    const QRect screen = window()->frameGeometry();
    TFormVyberNad::Use use;
    use.establishment = m_table->value(u"IdfProv");
    use.keyField = QStringLiteral("CisZar29");
    use.type = type;
    use.place = QRect(screen.left() + 8, screen.top() + m_pickerTop, 405, 256);
    use.caption = title();
    const std::optional<TFormVyberNad::Chosen> chosen = m_picker->pick(window(), use);
    if (!chosen)
        return;
    if (!CheckSameSource(window(), type, m_table->value(u"CisZar32"), chosen->cisZar32))
        return;
    if (!m_table->isEditing() && !m_table->edit()) {
        if (!m_table->errorString().isEmpty())
            ui::Dialogs::error(window(), m_table->errorString());
        return;
    }
    m_table->setValue(QStringLiteral("CisZ29_%1").arg(n), chosen->cisZar29);
    if (type == u"1" || type == u"2")
        m_table->setValue(QStringLiteral("CisZarX%1").arg(n), chosen->cisZar29);
    m_table->setValue(u"CisZar32", chosen->cisZar32.left(3));
    emit deviceChosen(n);
}

} // namespace sheets
