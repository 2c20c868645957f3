#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QKeySequence;
class QToolButton;
class QWidget;

namespace store {
class DbfTable;
}

namespace ui {

class DBEdit;
class DBLookupComboBox;
struct BuiltRow;

// Shows one of a record's repeated slots (the months of a fuel, the pollutants of a stack)
// through one set of bound controls. Each control is registered with its field pattern
// ("Spotreba%1", "KodZL%1"); showing slot n rebinds every control to its pattern with n's
// suffix. Before the controls leave a slot, the texts shown in its edits are written into the
// fields they show, so that a value typed but not stored is kept when the slot changes by a
// paging button, which takes no focus; setSkipCommit() makes the next change skip that (a new
// record, whose shown texts belong to the record before).
class SlotPager : public QObject
{
    Q_OBJECT

public:
    enum class Suffix {
        Plain,     // 1 ... 15
        TwoDigits, // 01 ... 12
    };

    SlotPager(store::DbfTable *table, int count, Suffix suffix = Suffix::Plain, QObject *parent = nullptr);

    void add(DBEdit *edit, const QString &pattern);
    void add(DBLookupComboBox *lookup, const QString &pattern);
    // A built row's edit and drop-down.
    void add(const BuiltRow &row, const QString &pattern);

    int slot() const { return m_slot; }
    int count() const { return m_count; }
    QString suffix(int slot) const;
    // The field of a pattern in the slot shown.
    QString field(const QString &pattern) const;
    // The slot in which one of the controls shows the field (letter case aside), 0 for none.
    int slotOf(const QString &field) const;

    void setSkipCommit() { m_skipCommit = true; }
    bool skipsCommit() const { return m_skipCommit; }

    // Shows slot n (1 ... count): writes the shown texts back unless skipped, rebinds the
    // controls, and tells slotShown(n).
    void select(int n);
    // The first slot for a new record or a screen opened: nothing is written back.
    void restart();
    // ">" and "<": the next or previous slot; at the ends nothing changes.
    void next();
    void prior();

    // The paging buttons "<" and ">", with their hints, taking no focus; Ctrl+PgUp and
    // Ctrl+PgDown press them (the hints say so).
    QToolButton *priorButton(const QString &hint, QWidget *parent = nullptr);
    QToolButton *nextButton(const QString &hint, QWidget *parent = nullptr);
    // Run when a paging button is pressed, before the slot changes (the fuels move the focus
    // into the first monthly edit, so that the edit being left runs its exit handler).
    std::function<void()> beforePaging;

signals:
    void slotShown(int slot);

private:
    void commitShown();
    QToolButton *pagingButton(const QString &text, const QString &hint, const QKeySequence &key,
                              void (SlotPager::*page)(), QWidget *parent);

    QPointer<store::DbfTable> m_table;
    int m_count;
    Suffix m_suffix;
    int m_slot = 1;
    bool m_skipCommit = false;
    QList<QPair<QPointer<DBEdit>, QString>> m_edits;
    QList<QPair<QPointer<DBLookupComboBox>, QString>> m_lookups;
};

} // namespace ui
