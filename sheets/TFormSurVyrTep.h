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

class DeviceSlots;
class TFormVyberNad;

// Sheet D: table -5, one record per source of technological devices, with its twelve device
// slots, the raw materials or wastes it consumed and the product (or farm animals) it made in
// the year. The rules of this screen act only while it is shown.
class TFormSurVyrTep : public ui::SheetFrame
{
    Q_OBJECT

public:
    TFormSurVyrTep(store::DbfTable *table, store::DbfTable *establishments, store::CodeLists &codeLists,
                   TFormVyberNad *devicePicker, ui::TFormVyberCis *codePicker, store::Progress *progress,
                   QWidget *parent = nullptr);

    store::DbfTable *DbfCisP, *DbfCisR, *DbfCisS, *DbfCisT1;

    DeviceSlots *Slots = nullptr;     // row 29 with "Výběr"
    ui::DBEdit *DBEdit4 = nullptr;    // CisZar32
    ui::DBEdit *DBEditKodVyr = nullptr;

    void SelectDeviceSlot(int n);
    void Dbf1NewRecord() override;
    bool Dbf1BeforePost() override;
    void DBEditTriNulyExit();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();

protected:
    void buildForm() override;
    void FormShow() override;

private:
    void pickCode(store::DbfTable *list, const QString &field);

    TFormVyberNad *m_devicePicker;
    ui::TFormVyberCis *m_codePicker;
    store::DbfTable *m_establishments;
};

} // namespace sheets
