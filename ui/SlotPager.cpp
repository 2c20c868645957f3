/*
 * Pages one set of bound controls through the numbered fields of a record. The add() overloads
 * pair each control with a field pattern, and select() makes every slot change: it stores the
 * texts still shown, binds each control to its pattern with the new slot's suffix, then emits
 * slotShown. next(), prior() and restart() go through select(), and the paging buttons trigger
 * next() and prior().
 */
#include "SlotPager.h"

#include "DBEdit.h"
#include "DBLookupComboBox.h"
#include "Keys.h"
#include "ScreenRows.h"

#include "store/DbfTable.h"

#include <QAction>
#include <QToolButton>

namespace ui {

SlotPager::SlotPager(store::DbfTable *table, int count, Suffix suffix, QObject *parent)
    : QObject(parent)
    , m_table(table)
    , m_count(count)
    , m_suffix(suffix)
{
}

void SlotPager::add(DBEdit *edit, const QString &pattern)
{
    m_edits.append({edit, pattern});
}

void SlotPager::add(DBLookupComboBox *lookup, const QString &pattern)
{
    m_lookups.append({lookup, pattern});
}

void SlotPager::add(const BuiltRow &row, const QString &pattern)
{
    if (row.edit)
        add(row.edit, pattern);
    if (row.lookup)
        add(row.lookup, pattern);
}

QString SlotPager::suffix(int slot) const
{
    // Slot 3 becomes "03" with TwoDigits and "3" with Plain; slot 12 is "12" in both.
    return m_suffix == Suffix::TwoDigits ? QStringLiteral("%1").arg(slot, 2, 10, QLatin1Char('0')) : QString::number(slot);
}

QString SlotPager::field(const QString &pattern) const
{
    return pattern.arg(suffix(m_slot));
}

// Builds each candidate name instead of parsing the field, so the suffix must match exactly: with
// TwoDigits, "Spotreba%1" finds "spotreba03" as slot 3 but does not find "Spotreba3".
int SlotPager::slotOf(const QString &field) const
{
    QStringList patterns;
    for (const auto &[edit, pattern] : m_edits)
        patterns.append(pattern);
    for (const auto &[lookup, pattern] : m_lookups)
        patterns.append(pattern);
    for (const QString &pattern : std::as_const(patterns))
        for (int n = 1; n <= m_count; ++n)
            if (pattern.arg(suffix(n)).compare(field, Qt::CaseInsensitive) == 0)
                return n;
    return 0;
}

void SlotPager::commitShown()
{
    if (!m_table || !m_table->isOpen())
        return;
    for (const auto &[edit, pattern] : std::as_const(m_edits)) {
        if (!edit || edit->table() != m_table)
            continue;
        const int index = m_table->fieldIndex(edit->field());
        if (index < 0)
            continue;
        const QString shown = edit->storedText();
        // Not being edited, the shown texts are the stored values and nothing starts editing.
        if (shown == m_table->value(index))
            continue;
        // Editing starts only at the first text that differs, so paging through unchanged slots
        // leaves the record alone. If editing is refused, nothing is written.
        if (!m_table->isEditing() && !m_table->edit())
            return;
        m_table->setValue(index, shown);
    }
}

void SlotPager::select(int n)
{
    n = std::clamp(n, 1, m_count);
    // The skip flag is used up by this one change. The write-back has to precede the rebinding
    // below, because it reads each edit's current field and text.
    if (m_skipCommit)
        m_skipCommit = false;
    else
        commitShown();
    // Set before the signal, so that slot() and field() already answer for the new slot in its
    // handlers.
    m_slot = n;
    for (const auto &[edit, pattern] : std::as_const(m_edits)) {
        if (edit)
            edit->bind(m_table, pattern.arg(suffix(n)));
    }
    for (const auto &[lookup, pattern] : std::as_const(m_lookups)) {
        if (lookup)
            lookup->bind(m_table, pattern.arg(suffix(n)));
    }
    emit slotShown(n);
}

void SlotPager::restart()
{
    setSkipCommit();
    select(1);
}

void SlotPager::next()
{
    if (beforePaging)
        beforePaging();
    if (m_slot < m_count)
        select(m_slot + 1);
}

void SlotPager::prior()
{
    if (beforePaging)
        beforePaging();
    if (m_slot > 1)
        select(m_slot - 1);
}

QToolButton *SlotPager::pagingButton(const QString &text, const QString &hint, const QKeySequence &key,
                                     void (SlotPager::*page)(), QWidget *parent)
{
    // The button and its key are one action: the key pages with the same write-back, from
    // wherever the focus is in the window, while the button is shown.
    auto *b = new QToolButton(parent);
    QAction *a = keys::makeAction(b, hint, key);
    // A tool button takes its caption from its default action's icon text, here "<" or ">".
    a->setIconText(text);
    connect(a, &QAction::triggered, this, page);
    b->setDefaultAction(a);
    b->setAccessibleName(hint);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(false);
    return b;
}

QToolButton *SlotPager::priorButton(const QString &hint, QWidget *parent)
{
    return pagingButton(QStringLiteral("<"), hint, keys::priorSlot(), &SlotPager::prior, parent);
}

QToolButton *SlotPager::nextButton(const QString &hint, QWidget *parent)
{
    return pagingButton(QStringLiteral(">"), hint, keys::nextSlot(), &SlotPager::next, parent);
}

} // namespace ui
