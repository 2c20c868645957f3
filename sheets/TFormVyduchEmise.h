#pragma once

#include "PollutantSheet.h"

namespace store {
class CodeLists;
class Progress;
}

namespace ui {
class DBLookupComboBox;
}

namespace sheets {

// Sheet F: table -7, one record per stack of a source of pollution, with its physical data and
// up to fifteen pollutants discharged through it, shown one slot at a time (A to O). The rules
// of this screen act only while it is shown.
class TFormVyduchEmise : public PollutantSheet
{
    Q_OBJECT

public:
    TFormVyduchEmise(store::DbfTable *table, store::DbfTable *establishments, store::CodeLists &codeLists,
                     ui::TFormVyberCis *codePicker, TFormVyberNad *sourcePicker, store::Progress *progress,
                     QWidget *parent = nullptr);

    store::DbfTable *DbfCis5, *DbfCisX, *DbfCisV1, *DbfCis6, *DbfCisY;

    ui::DBEdit *DBEditCisVyd = nullptr;
    ui::RowsFrame *GroupBoxZL = nullptr; // " Údaje o znečišťující látce A "
    ui::DBEdit *DBEdit11 = nullptr;      // the shown slot's KodZL
    ui::DBLookupComboBox *DBLookupComboBox11 = nullptr;
    ui::DBEdit *DBEdit13 = nullptr;      // the shown slot's Mnozstvi

    bool Dbf1BeforePost() override;
    // Leaving the amount: a zero is written "0.00", an amount above 999.999 is reported and
    // kept, one that is no number is reported and the focus goes back. False for no number.
    bool DBEdit13Exit();
    void DBEdit11Change();

protected:
    void buildForm() override;
};

} // namespace sheets
