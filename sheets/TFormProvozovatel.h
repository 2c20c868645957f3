#pragma once

#include <QDialog>

namespace store {
class DbfTable;
}

namespace ui {
class DBEdit;
class DBNavigator;
class UnsavedEdit;
}

namespace sheets {

// Sheet A, the operator: the one record of table -1. Its table rules (the receiving
// department's e-mail, the version and the year) act on every new record and every save, also
// while this screen is hidden; they belong to the table (store::operator_rules). Closing it with
// an edit in progress asks whether to save it (ui::UnsavedEdit).
class TFormProvozovatel : public QDialog
{
    Q_OBJECT

public:
    TFormProvozovatel(store::DbfTable *table, QWidget *parent = nullptr);

    store::DbfTable *Dbf1;
    ui::DBEdit *DBEditIC = nullptr;
    ui::DBEdit *DBEditNazev = nullptr;
    ui::DBEdit *DBEditOKEC = nullptr;
    ui::DBEdit *DBEditUlice = nullptr;
    ui::DBEdit *DBEditCP = nullptr;
    ui::DBEdit *DBEditCO = nullptr;
    ui::DBEdit *DBEditObec = nullptr;
    ui::DBEdit *DBEditPSC = nullptr;
    ui::DBEdit *DBEditEMail = nullptr;
    ui::DBEdit *DBEditRok = nullptr;
    ui::DBNavigator *DBNavigator1 = nullptr;

    // Makes the controls if they are not made yet (they are made when first shown).
    void ensureBuilt();
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ui::UnsavedEdit *m_unsaved;
};

} // namespace sheets
