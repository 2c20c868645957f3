#pragma once

#include "ui/CodeField.h"
#include "ui/FormRows.h"
#include "ui/SheetFrame.h"

class QLabel;
class QPushButton;

namespace store {
class CodeLists;
class Progress;
}

namespace ui {
class DBComboBox;
class DBEdit;
class DBLookupComboBox;
class TFormVyberCis;
}

namespace sheets {

// Sheets B1 and B2: table -3, one record per device of an establishment, a combustion device
// (type "1") or a technological one (any other type). The layout, the labels, the code lists
// and the numbering ranges follow the type of the record shown. The rules of this screen act
// only while it is shown.
class TFormZarizeni : public ui::SheetFrame
{
    Q_OBJECT

public:
    TFormZarizeni(store::DbfTable *table, store::DbfTable *establishments, store::CodeLists &codeLists,
                  ui::TFormVyberCis *picker, store::Progress *progress, QWidget *parent = nullptr);

    // The code lists of the screen.
    store::DbfTable *DbfCisF1, *DbfCisF2, *DbfCisH1, *DbfCisH2, *DbfCisI1, *DbfCisI2, *DbfCisJ1, *DbfCisK1,
        *DbfCisK2, *DbfCisK3, *DbfCisL, *DbfCisM, *DbfCisN1, *DbfCisN2, *DbfCisN3, *DbfCisSPL;

    ui::DBEdit *DBEdit2;                     // IdfProv, read-only
    ui::DBLookupComboBox *DBLookupComboBox1; // IdfProv from the establishments
    ui::DBEdit *DBEdit43;                    // TypZar's code
    ui::DBLookupComboBox *DBLookupComboBox43; // TypZar from Cis-SPL
    ui::DBEdit *DBEdit3;                     // CisZar29
    ui::DBEdit *DBEditCisZar30;
    ui::DBEdit *DBEditCisZar31;
    ui::DBEdit *DBEdit4;                     // CisZar32
    ui::CodeField KatKatal, KatCOR, TechSpec;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3; // "..." of rows 33, 34, 35
    ui::DBEdit *DBEditTypOzn;
    ui::DBComboBox *DBComboBoxPSELCP;
    ui::DBEdit *DBEditDatKolSP;
    ui::DBEdit *DBEdit13; // ProvOdR
    ui::CodeField StavPrZar;
    ui::DBEdit *DBEdit37; // OdMes
    ui::DBEdit *DBEdit38; // DoMes
    ui::CodeField VyrRytDen, VyrRytTyd, VyrRytRok;
    ui::DBEdit *DBEdit18; // ProvHod
    ui::CodeField TypUniku;
    ui::DBEdit *DBEditFiltr[3];
    ui::DBEdit *DBEditMer[6];
    ui::DBEdit *DBEditVyd[3];
    ui::CodeField ZarVSer;
    ui::DBEdit *DBEditUcinnost;
    ui::CodeField KodMJ1; // DBEdit33 is its code edit
    ui::DBEdit *DBEdit34; // KapZar1
    ui::CodeField KodMJ2;
    ui::DBEdit *DBEditKapZar2;
    ui::DBEdit *DBEditVyuziti;
    ui::DBEdit *DBEditVyrTep;

    bool CheckDeviceNumber(ui::DBEdit *edit);
    bool CheckMonthOrder(ui::DBEdit *edit = nullptr);
    // The layout of a device type: "1" combustion, anything else technological.
    void applyLayout(const QString &typZar);
    QString layoutType() const { return m_layout; }

    void Dbf1NewRecord() override;
    bool Dbf1BeforePost() override;
    void DBEdit3Exit();
    void DBEdit4Exit();
    void DBEdit43Exit();
    void DBEdit43Change();
    void DBEdit13Exit();
    void DBEdit18Exit();
    void DBEdit37_38Change(ui::DBEdit *edit);
    void DBEdit37_38Exit(ui::DBEdit *edit);
    void DBEdit33Change();
    void DBEdit34Change();
    void DBEdit34Exit(ui::DBEdit *edit);
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    void buildForm() override;
    void FormShow() override;

private:
    bool editing() const;
    QString typZar() const;
    void pickCode(const ui::CodeField &field, int take, bool expandFirst);

    ui::TFormVyberCis *m_picker;
    store::DbfTable *m_establishments;
    QString m_layout;
    QLabel *m_label29, *m_label35, *m_label47a, *m_label48a, *m_label47b, *m_label48b;
    ui::FormRows::Row m_row30, m_row46, m_row49, m_row51, m_row37a, m_row37b;
    QLabel *m_explanation37a;
};

} // namespace sheets
