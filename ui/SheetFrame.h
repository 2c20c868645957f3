#pragma once

#include "DBNavigator.h"
#include "TableModel.h"

#include <QDialog>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace store {
class DbfTable;
}

namespace ui {

class DBEdit;
class DBGrid;
class FormRows;

// The common frame of the sheet screens: the record's fields on the left in a scrolling panel
// under a top bar with the operator number, the read-only list "Seznam :" of all records on
// the right, and along the bottom the record navigator and the button "Seřadit" under the list.
// The frame opens 20 pixels from the screen's top left with its fields scrolled to the top, and
// closing it cancels what was not saved. Esc and Enter do not close it.
class SheetFrame : public QDialog
{
    Q_OBJECT

public:
    SheetFrame(store::DbfTable *table, const QList<TableModel::Column> &listColumns, QWidget *parent = nullptr);
    ~SheetFrame() override;

    store::DbfTable *Dbf1;
    // The operator number handed over by the menu before the screen is shown.
    QString CurrentIC;

    QWidget *fieldsPanel() const { return m_fields; }
    FormRows &rows() { return *m_rows; }
    QScrollArea *scrollArea() const { return m_scroll; }
    DBGrid *listGrid() const { return m_list; }
    DBNavigator *navigator() const { return m_navigator; }
    QPushButton *sortButton() const { return m_sort; }
    // The top bar's edit of IC.
    DBEdit *icEdit() const { return m_ic; }
    // Whether the screen is being shown (the rules of most sheets act only then).
    bool isShown() const { return isVisible(); }

protected:
    // The screen's own show and close steps, run after the frame's.
    virtual void FormShow() {}
    virtual void FormClose() {}
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *m_fields;
    QScrollArea *m_scroll;
    FormRows *m_rows;
    DBGrid *m_list;
    DBNavigator *m_navigator;
    QPushButton *m_sort;
    DBEdit *m_ic;
};

} // namespace ui
