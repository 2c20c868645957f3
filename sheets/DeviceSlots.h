#pragma once

#include <QGroupBox>
#include <QPointer>

#include <optional>

class QKeyEvent;
class QPushButton;

namespace store {
class DbfTable;
}

namespace ui {
class DBEdit;
}

namespace sheets {

class TFormVyberNad;

// The twelve device slots of the fuels and raw-materials sheets (row 29): CisZarX1 ...
// CisZarX12 in two rows of six edits "1." to "12.", each with the hidden copy CisZ29_1 ...
// CisZ29_12 that only the device picker writes. Entering a slot marks it (white on blue, the
// others grey) and shows "Výběr"; leaving it fills it with leading zeros and, unless the focus
// went to "Výběr", unmarks it. "Výběr" or a double-click on a slot chooses a device of the
// record's establishment from the device picker; a device of another source than the record's
// CisZar32 is refused with its message. From the keyboard: Tab stops at "Výběr" after the first
// empty slot (where the next device goes) and goes on from it to the next slot, so that "Výběr"
// chooses for the slot marked last; Enter or F4 in any slot chooses for that slot.
class DeviceSlots : public QGroupBox
{
    Q_OBJECT

public:
    static constexpr int kSlots = 12;

    DeviceSlots(store::DbfTable *table, TFormVyberNad *picker, QWidget *parent = nullptr);

    // Slot n, 1 ... 12 (DBEditCisZarX1 ...).
    ui::DBEdit *slot(int n) const { return m_slots[n - 1]; }
    QPushButton *BitBtnVybZar;
    int DeviceSlotNo = 0;

    // The type of devices the picker lists: a fixed one ("2" for raw materials), or, when not
    // set, the record's TypZar.
    void setDeviceType(const QString &type) { m_fixedType = type; }
    // Whether a number may also be typed into a slot (it changes CisZarX only, not the hidden
    // copy): the raw-materials sheet takes typing, the fuels sheet only the picker's choice.
    void setTyping(bool typing);
    // The picker's place: 8 pixels right of the screen's left edge, this far below its top.
    void setPickerTop(int top) { m_pickerTop = top; }

    void SelectDeviceSlot(int n);
    void DBEditCisZarEnter(int n);
    void DBEditCisZarExit(int n);
    void BitBtnVybZarClick();

    // The devices of a record belong to one source: false, with the message for the type, when
    // both numbers are given and differ.
    static bool CheckSameSource(QWidget *parent, const QString &typZar, const QString &recordSource,
                                const QString &chosenSource);

signals:
    void deviceChosen(int slot);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString deviceType() const;
    bool holdsFocus(const QWidget *widget) const;
    bool tabsFromSlot(QObject *watched, const QKeyEvent *key);
    int firstEmptySlot() const;
    void focusAfterFrame(Qt::FocusReason reason);
    void leaveFrame();

    QPointer<store::DbfTable> m_table;
    TFormVyberNad *m_picker;
    ui::DBEdit *m_slots[kSlots];
    std::optional<QString> m_fixedType;
    int m_pickerTop = 210;
};

} // namespace sheets
