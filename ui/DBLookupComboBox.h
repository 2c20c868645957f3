#pragma once

#include "store/DbfTable.h"

#include "TableModel.h"

#include "FieldLink.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>

class QTableView;

namespace ui {

// A drop-down bound to a field of a table and filled from a list table (a code list, or the
// establishments): the key column is what the field stores, the list columns are shown side by
// side when the list drops down, and the closed box shows one column of the row whose key the
// field holds (empty when the list has no such row). Choosing a row stores its key and moves
// the list table to that row. The code cannot be typed. On the closed box Up, Down, PgUp, PgDown,
// Home and End move between entries and skip the group headings (rows without a code); typing
// finds the row whose shown text (any column shown) begins with what was typed, in the closed
// box and in the open list alike.
class DBLookupComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DBLookupComboBox(QWidget *parent = nullptr);

    // Binds to a field; the box is as wide as the field, whatever its list holds.
    void bind(store::DbfTable *table, const QString &field);
    // keyField: the stored column; listFields: the columns shown; displayField: the column of
    // the closed box.
    void setListSource(store::DbfTable *list, const QString &keyField, const QStringList &listFields,
                       const QString &displayField);
    void setListTable(store::DbfTable *list); // the same columns from another list
    store::DbfTable *listTable() const { return m_model->table(); }
    void setDropDownRows(int rows) { setMaxVisibleItems(rows); }

    store::DbfTable *table() const { return m_link->table(); }
    QString field() const { return m_link->field(); }
    // The key of the shown row, or empty.
    QString shownKey() const;

    void showPopup() override;
    void hidePopup() override;

    // The row after current (or from it, for a longer text) whose shown text begins with the
    // text typed so far; -1 when none. Headings are found only in the open list.
    int typeAhead(const QString &typed, int current, bool headings);

signals:
    void dropDown();   // before the list drops down
    void closedUp(bool chosen); // after it closed; chosen: a row was chosen and stored
    void exited();
    void entered();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    void refresh();
    void choose(int row);
    void hideExtraColumns();
    void placePopup();
    bool isHeading(int row) const;
    int keyColumn() const { return int(m_model->columns().size()) - 1; }

    FieldLink *m_link;
    TableModel *m_model;
    QTableView *m_view = nullptr;
    int m_listColumns = 0;
    bool m_refreshing = false;
    bool m_chosen = false;
    QString m_search;
    QElapsedTimer m_typed;
};

} // namespace ui
