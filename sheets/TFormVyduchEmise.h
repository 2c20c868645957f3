#pragma once

#include "ui/SheetFrame.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace store {
class CodeLists;
class Progress;
}

namespace ui {
class DBEdit;
class DBLookupComboBox;
class RowsFrame;
class SlotPager;
class TFormVyberCis;
}

namespace sheets {

class TFormVyberNad;

// Sheet F: table -7, one record per stack of a source of pollution, with its physical data and
// up to fifteen pollutants discharged through it, shown one slot at a time (A to O). The rules
// of this screen act only while it is shown.
class TFormVyduchEmise : public ui::SheetFrame
{
    Q_OBJECT

public:
    TFormVyduchEmise(store::DbfTable *table, store::DbfTable *establishments, store::CodeLists &codeLists,
                     ui::TFormVyberCis *codePicker, TFormVyberNad *sourcePicker, store::Progress *progress,
                     QWidget *parent = nullptr);

    store::DbfTable *DbfCis5, *DbfCisX, *DbfCisV1, *DbfCis6, *DbfCisY;

    ui::DBEdit *DBEdit4 = nullptr;       // CisZar32, shaded
    QPushButton *SpeedButton3 = nullptr; // the source picker
    ui::DBEdit *DBEditCisVyd = nullptr;
    ui::RowsFrame *GroupBoxZL = nullptr; // " Údaje o znečišťující látce A "
    ui::DBEdit *DBEdit11 = nullptr;      // the shown slot's KodZL
    ui::DBLookupComboBox *DBLookupComboBox11 = nullptr;
    QPushButton *BitBtn2 = nullptr;      // "..." of the tree picker
    QLabel *LabelNazevZL = nullptr;      // the pollutant's name, in italics
    ui::DBEdit *DBEdit13 = nullptr;      // the shown slot's Mnozstvi
    QToolButton *SpeedButton1 = nullptr; // ">"
    QToolButton *SpeedButton2 = nullptr; // "<"
    ui::SlotPager *Pager = nullptr;

    // Shows pollutant slot n (1 ... 15); the texts shown are written into the slot shown until
    // now unless SkipSlotCommit was set, which the change clears.
    void SelectPollutantSlot(int n);
    void setSkipSlotCommit();
    int SlotNo() const;

    void Dbf1NewRecord() override;
    bool Dbf1BeforePost() override;
    // Leaving the amount: a zero is written "0.00", an amount above 999.999 is reported and
    // kept, one that is no number is reported and the focus goes back. False for no number.
    bool DBEdit13Exit();
    void DBEdit11Change();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void BitBtn2Click();

protected:
    void buildForm() override;
    void FormShow() override;
    void FormClose() override;

private:
    ui::TFormVyberCis *m_codePicker;
    TFormVyberNad *m_sourcePicker;
    store::DbfTable *m_establishments;
    QLabel *m_label32 = nullptr;
};

} // namespace sheets
