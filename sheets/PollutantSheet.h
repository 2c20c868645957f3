#pragma once

#include "ui/ScreenRows.h"
#include "ui/SheetFrame.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace ui {
class DBEdit;
class RowsFrame;
class SlotPager;
class TFormVyberCis;
}

namespace sheets {

class TFormVyberNad;

// What the stacks sheet (F) and the measurements sheet (G) share: the source of row 32 chosen
// from the devices of every type, a record's pollutant slots paged by "<" and ">", and the
// pollutant code of the slot shown with its name and the tree picker, whose tree is filled once
// when the screen is shown.
class PollutantSheet : public ui::SheetFrame
{
    Q_OBJECT

public:
    // Where the pickers open, in pixels from the screen's top left.
    struct Placement
    {
        int sourceTop;  // the source picker, 8 pixels from the left edge
        int treeHeight; // the tree picker, under the code and as wide as the screen
    };

    PollutantSheet(store::DbfTable *table, const QList<ui::TableModel::Column> &listColumns,
                   store::DbfTable *establishments, ui::TFormVyberCis *codePicker, TFormVyberNad *sourcePicker,
                   int slotCount, const Placement &placement, QWidget *parent = nullptr);

    ui::DBEdit *DBEdit4 = nullptr;       // CisZar32, shaded
    QPushButton *SpeedButton3 = nullptr; // the source picker
    QPushButton *BitBtn2 = nullptr;      // "..." of the tree picker
    QLabel *LabelNazevZL = nullptr;      // the name of the pollutant shown
    QToolButton *SpeedButton1 = nullptr; // ">"
    QToolButton *SpeedButton2 = nullptr; // "<"
    ui::SlotPager *Pager = nullptr;

    // Shows slot n; the texts shown are written into the slot shown until now unless
    // SkipSlotCommit was set, which the change clears.
    void SelectPollutantSlot(int n);
    void setSkipSlotCommit();
    int SlotNo() const;

    // Slot 1, nothing of the record shown before written into the new one; the IC handed over.
    void Dbf1NewRecord() override;
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void BitBtn2Click();

protected:
    // The pollutant list of the code and the tree picker (Cis-V1, Cis-V2); set by the screen.
    store::DbfTable *m_pollutants = nullptr;

    // The establishment row and row 32 with its picker button; leaving the edit zero-fills it.
    void addSourceRows(ui::ScreenRows &rows);
    // The pager over the screen's slots.
    ui::SlotPager *makePager();
    // The frame of the slot shown, the last row of the panel.
    void addSlotFrame(ui::RowsFrame *frame);
    // The pollutant code of the slot (a CodeTree row whose button is BitBtn2) and its name under it.
    ui::BuiltRow addPollutantCode(ui::ScreenRows &slot, const ui::FieldRow &row);
    // "<" and ">" with their hints, in the frame's top right corner.
    void addPagingButtons(ui::RowsFrame *frame, const QString &priorHint, const QString &nextHint);
    // The name of the code shown: the list's text of that code, none for a code it lacks.
    void showPollutantName();

    void FormShow() override;
    void FormClose() override;

private:
    store::DbfTable *m_establishments;
    ui::TFormVyberCis *m_codePicker;
    TFormVyberNad *m_sourcePicker;
    int m_slotCount;
    Placement m_placement;
    QLabel *m_label32 = nullptr;
    ui::DBEdit *m_code = nullptr;
};

} // namespace sheets
