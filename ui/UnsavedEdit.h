#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace store {
class DbfTable;
}

namespace ui {

// The edit in progress of a sheet's record: while the table is being edited the window's title
// is marked ("A. Provozovny*"), and closing the window asks "Uložit změny?" instead of
// dropping what was typed: Ano saves (a save that a check refuses keeps the window open, the
// record in editing), Ne drops the edit, Storno keeps the window open.
class UnsavedEdit : public QObject
{
    Q_OBJECT

public:
    UnsavedEdit(QWidget *window, store::DbfTable *table);

    // Whether the window may close; the record is then no longer being edited.
    bool closing();
    static const QString kQuestion;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showMark();

    QWidget *m_window;
    QPointer<store::DbfTable> m_table;
};

} // namespace ui
