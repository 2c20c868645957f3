#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace store {
class DbfTable;
}

namespace ui {

// The edit in progress of a sheet's record: while the record being edited holds changes the
// window's title is marked ("A. Provozovny*"), and closing the window asks "Uložit změny?"
// instead of dropping what was typed (a record put into editing unchanged is left silently): Ano saves (a save that a check refuses keeps the window open, the
// record in editing), Ne drops the edit, Storno keeps the window open.
class UnsavedEdit : public QObject
{
    Q_OBJECT

public:
    UnsavedEdit(QWidget *window, store::DbfTable *table);

    // Follows what is typed into the window's edits (call once its controls are made): a text
    // typed and not yet stored is a change too.
    void watchEdits();
    // Whether the window may close; the record is then no longer being edited.
    bool closing();
    static const QString kQuestion;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showMark();
    bool hasChanges() const;

    QWidget *m_window;
    QPointer<store::DbfTable> m_table;
};

} // namespace ui
