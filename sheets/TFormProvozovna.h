#pragma once

#include "ui/CodeField.h"
#include "ui/SheetFrame.h"

namespace store {
class CodeLists;
class Progress;
}

namespace ui {
class DBComboBox;
class DBEdit;
class DBLookupComboBox;
}

namespace sheets {

// Sheet A, the establishments (provozovny): table -2, one record per establishment with its
// identifier ČKÚ_IČP_R, address, regional codes, composition, state and contacts. The rules of
// this screen act only while it is shown.
class TFormProvozovna : public ui::SheetFrame
{
    Q_OBJECT

public:
    TFormProvozovna(store::DbfTable *table, store::CodeLists &codeLists, store::Progress *progress,
                    QWidget *parent = nullptr);

    store::DbfTable *DbfCisA;
    store::DbfTable *DbfCisD;
    store::DbfTable *DbfCisJ;
    store::DbfTable *DbfCisZ;
    store::DbfTable *DbfCisP4;

    ui::DBEdit *DBEdit2 = nullptr; // IDF
    ui::DBEdit *DBEditNazev = nullptr;
    ui::DBEdit *DBEditUlice = nullptr;
    ui::DBEdit *DBEditCP = nullptr;
    ui::DBEdit *DBEditCO = nullptr;
    ui::DBEdit *DBEditObec = nullptr;
    ui::DBEdit *DBEditPSC = nullptr;
    ui::DBEdit *DBEditNUTS = nullptr;
    ui::DBLookupComboBox *DBLookupComboBox2 = nullptr; // NUTS
    ui::DBEdit *DBEditZUJ = nullptr;
    ui::DBEdit *DBEditUTJ = nullptr;
    ui::CodeField SklPar4;
    ui::CodeField Skladba[5];
    ui::CodeField Stav;
    ui::DBComboBox *DBComboBoxZvlVelZdr = nullptr;
    ui::DBEdit *DBEditTelFax = nullptr;
    ui::DBEdit *DBEditEMail = nullptr;
    ui::DBEdit *DBEditDatum = nullptr;
    ui::DBEdit *DBEditJmeno = nullptr;
    ui::CodeField OchranaDat;

    void Dbf1NewRecord() override;
    bool Dbf1BeforePost() override;
    void DBEdit2Exit() override;
    void DBLookupComboBox2CloseUp(bool chosen);

protected:
    void buildForm() override;
    void FormShow() override;
    void FormClose() override;
};

} // namespace sheets
