#pragma once

#include "DBNavigator.h"
#include "TableModel.h"

#include <QDialog>
#include <QPointer>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace store {
class DbfTable;
class Progress;
}

namespace ui {

class DBEdit;
class DBGrid;
class DBLookupComboBox;
class FormRows;
class UnsavedEdit;

// The common frame of the sheet screens: the record's fields on the left in a scrolling panel
// under a top bar with the operator number, the read-only list "Seznam :" of all records on
// the right, and along the bottom the record navigator and the button "Seřadit" under the list.
// The frame opens 20 pixels from the screen's top left with its fields scrolled to the top and
// keeps the control with the focus in view. Closing it with an edit in progress asks whether to
// save it (ui::UnsavedEdit); Esc cancels an edit, and a second Esc closes the sheet. Enter does
// not close it.
class SheetFrame : public QDialog
{
    Q_OBJECT

public:
    SheetFrame(store::DbfTable *table, const QList<TableModel::Column> &listColumns, QWidget *parent = nullptr);
    ~SheetFrame() override;

    store::DbfTable *Dbf1;
    // The operator number handed over by the menu before the screen is shown.
    QString CurrentIC;

    // Makes the controls if they are not made yet (they are made when first shown).
    void ensureBuilt();
    bool isBuilt() const { return m_built; }

    QWidget *fieldsPanel() { ensureBuilt(); return m_fields; }
    FormRows &rows() { ensureBuilt(); return *m_rows; }
    QScrollArea *scrollArea() { ensureBuilt(); return m_scroll; }
    DBGrid *listGrid() { ensureBuilt(); return m_list; }
    DBNavigator *navigator() { ensureBuilt(); return m_navigator; }
    QPushButton *sortButton() { ensureBuilt(); return m_sort; }
    // The top bar's edit of IC.
    DBEdit *icEdit() { ensureBuilt(); return m_ic; }
    // Whether the screen is being shown (the rules of most sheets act only then).
    bool isShown() const { return isVisible(); }

    // The table's rules as a screen gives them. Once attachTableRules() has run, the table's
    // new-record and before-post handlers call these, only while the screen is shown: records
    // written by other parts of the program (the load) pass unchecked.
    virtual void Dbf1NewRecord() {}
    virtual bool Dbf1BeforePost() { return true; }

    // The establishment of sheets B to G: the identifier IdfProv, shaded and masked, over the
    // drop-down of the establishments (IDF and Nazev). Leaving both runs DBEdit2Exit.
    struct EstablishmentRow
    {
        DBEdit *edit = nullptr;             // DBEdit2
        DBLookupComboBox *lookup = nullptr; // DBLookupComboBox1
    };
    EstablishmentRow addEstablishmentRow(store::DbfTable *establishments);
    EstablishmentRow establishmentRow() const { return m_establishment; }
    // When the focus has left both controls of the establishment: CheckIdf on the identifier.
    virtual void DBEdit2Exit();
    // Whether the focus is in one of the widgets.
    static bool focusIn(std::initializer_list<const QWidget *> widgets);

    // The keys of "Seřadit" (store::NoKey for none): the button then sorts the table by them.
    struct SortKeys
    {
        QString key1 = {}, key2 = {}, key3 = {};
    };
    void setSortKeys(const SortKeys &keys, store::Progress *progress);
    const SortKeys &sortKeys() const { return m_sortKeys; }
    virtual void BitBtnSortClick();

protected:
    // The screen's own controls, made in the frame's scrolling panel.
    virtual void buildForm() {}
    // The screen's own show and close steps, run after the frame's.
    virtual void FormShow() {}
    virtual void FormClose() {}
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;
    void attachTableRules();

private:
    void focusFirstControl();
    QList<TableModel::Column> m_listColumns;
    bool m_built = false;
    QWidget *m_fields = nullptr;
    QScrollArea *m_scroll = nullptr;
    FormRows *m_rows = nullptr;
    DBGrid *m_list = nullptr;
    DBNavigator *m_navigator = nullptr;
    QPushButton *m_sort = nullptr;
    DBEdit *m_ic = nullptr;
    EstablishmentRow m_establishment;
    SortKeys m_sortKeys;
    store::Progress *m_sortProgress = nullptr;
    UnsavedEdit *m_unsaved = nullptr;
    QObject *m_refusedClicks = nullptr;
    QPointer<QWidget> m_focusBeforePost;
};

} // namespace ui
