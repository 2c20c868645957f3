#pragma once

#include "ui/SheetFrame.h"

namespace store {
class CodeLists;
class Progress;
}

namespace ui {
class DBEdit;
class TFormVyberCis;
}

namespace sheets {

// Sheet E: table -6, one record per separator of an establishment, with its kind, stage, maker,
// year of commissioning, the main and two secondary pollutants it removes with their
// efficiencies, and its volume flow. The rules of this screen act only while it is shown.
class TFormOdlucovac : public ui::SheetFrame
{
    Q_OBJECT

public:
    TFormOdlucovac(store::DbfTable *table, store::DbfTable *establishments, store::CodeLists &codeLists,
                   ui::TFormVyberCis *picker, store::Progress *progress, QWidget *parent = nullptr);

    store::DbfTable *DbfCisU, *DbfCisV1, *DbfCis4;

    ui::DBEdit *DBEditCisOdl = nullptr;
    ui::DBEdit *DBEdit7 = nullptr; // RokDoProv
    ui::DBEdit *DBEditMax100[3] = {}; // UcPrHLat, UcProv1Lat, UcProv2Lat

    void Dbf1NewRecord() override;
    bool Dbf1BeforePost() override;
    void DBEdit7Exit();
    // The user changed the text of an efficiency edit.
    void DBEditMax100Change(ui::DBEdit *edit);
    void BitBtn4Click();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void buildForm() override;

private:
    void pickPollutant(const QString &field);
    void checkEfficiency(ui::DBEdit *edit);

    ui::TFormVyberCis *m_picker;
    store::DbfTable *m_establishments;
    bool m_yearReported = false; // the year's message was shown during the post being checked
};

} // namespace sheets
