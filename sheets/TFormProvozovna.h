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

    ui::DBEdit *DBEdit2; // IDF
    ui::DBEdit *DBEditNazev;
    ui::DBEdit *DBEditUlice;
    ui::DBEdit *DBEditCP;
    ui::DBEdit *DBEditCO;
    ui::DBEdit *DBEditObec;
    ui::DBEdit *DBEditPSC;
    ui::DBEdit *DBEditNUTS;
    ui::DBLookupComboBox *DBLookupComboBox2; // NUTS
    ui::DBEdit *DBEditZUJ;
    ui::DBEdit *DBEditUTJ;
    ui::CodeField SklPar4;
    ui::CodeField Skladba[5];
    ui::CodeField Stav;
    ui::DBComboBox *DBComboBoxZvlVelZdr;
    ui::DBEdit *DBEditTelFax;
    ui::DBEdit *DBEditEMail;
    ui::DBEdit *DBEditDatum;
    ui::DBEdit *DBEditJmeno;
    ui::CodeField OchranaDat;

    void Dbf1NewRecord();
    bool Dbf1BeforePost();
    void DBEdit2Exit();
    void DBLookupComboBox2CloseUp();
    void BitBtnSortClick();

private:
    store::Progress *m_progress;
};

} // namespace sheets
