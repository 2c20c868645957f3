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

// Sheet G: table -8, one record per one-off measurement at a source of pollution, with the
// emission limit, the measured concentration, the mass flow and the specific production
// emission of up to six pollutants, shown one slot at a time. The rules of this screen act only
// while it is shown.
class TFormMereni : public PollutantSheet
{
    Q_OBJECT

public:
    TFormMereni(store::DbfTable *table, store::DbfTable *establishments, store::CodeLists &codeLists,
                ui::TFormVyberCis *codePicker, TFormVyberNad *sourcePicker, store::Progress *progress,
                QWidget *parent = nullptr);

    store::DbfTable *DbfCisV2, *DbfCisW, *DbfCisX1, *DbfCisY1, *DbfCisZ1, *DbfCisAA, *DbfCisAB;

    ui::RowsFrame *GroupBoxZL = nullptr; // " Naměřené hodnoty "
    QLabel *LabelZL = nullptr;           // "Znečišťující látka 1"
    ui::DBEdit *DBEditKodZL = nullptr;   // the shown slot's KodZL
    ui::DBLookupComboBox *DBLookupComboBoxKodZL = nullptr;

    bool Dbf1BeforePost() override;
    void DBEditKodZLChange();

protected:
    void buildForm() override;
};

} // namespace sheets
