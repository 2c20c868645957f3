#pragma once

#include <QDialog>

namespace store {
class DbfTable;
}

namespace ui {
class DBEdit;
class DBNavigator;
}

namespace sheets {

// Sheet A, the operator: the one record of table -1. Its table rules (the receiving
// department's e-mail, the version and the year) act on every new record and every save, also
// while this screen is hidden; they belong to the table (store::operator_rules).
class TFormProvozovatel : public QDialog
{
    Q_OBJECT

public:
    TFormProvozovatel(store::DbfTable *table, QWidget *parent = nullptr);

    store::DbfTable *Dbf1;
    ui::DBEdit *DBEditIC;
    ui::DBEdit *DBEditNazev;
    ui::DBEdit *DBEditOKEC;
    ui::DBEdit *DBEditUlice;
    ui::DBEdit *DBEditCP;
    ui::DBEdit *DBEditCO;
    ui::DBEdit *DBEditObec;
    ui::DBEdit *DBEditPSC;
    ui::DBEdit *DBEditEMail;
    ui::DBEdit *DBEditRok;
    ui::DBNavigator *DBNavigator1;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace sheets
