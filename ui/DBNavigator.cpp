/*
 * Builds a row of tool buttons that step through, insert into, delete from and save a table, all
 * described by one static list of captions, hints and keys. Every requested button shares one
 * QAction with its key, so a click and a key press both end in act(), which calls the table and
 * shows its error text on failure. The table's signals lead to updateButtons(), which works out
 * what is enabled from whether the table is open, being edited, empty or at an end. The
 * constructor fills m_items once, and the lookups and updates then read it.
 */
#include "DBNavigator.h"

#include "Dialogs.h"
#include "Keys.h"

#include "store/DbfTable.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>

namespace ui {

namespace {

struct ButtonText
{
    DBNavigator::Button button;
    const char *name;
    QString glyph;
    QString hint;
    // A function rather than a stored sequence: the constructor calls it for each navigator it
    // builds.
    QKeySequence (*key)();
};

// The order here is the left-to-right order of the buttons, whatever order the caller combines the
// flags in.
const QList<ButtonText> &buttonTexts()
{
    static const QList<ButtonText> texts = {
        {DBNavigator::First, "NavFirst", QStringLiteral("|◀"), QStringLiteral("První záznam"), &keys::firstRecord},
        {DBNavigator::Prior, "NavPrior", QStringLiteral("◀"), QStringLiteral("Předchozí záznam"), &keys::priorRecord},
        {DBNavigator::Next, "NavNext", QStringLiteral("▶"), QStringLiteral("Další záznam"), &keys::nextRecord},
        {DBNavigator::Last, "NavLast", QStringLiteral("▶|"), QStringLiteral("Poslední záznam"), &keys::lastRecord},
        {DBNavigator::Insert, "NavInsert", QStringLiteral("+"), QStringLiteral("Vložit záznam"), &keys::newRecord},
        {DBNavigator::Delete, "NavDelete", QStringLiteral("−"), QStringLiteral("Odstranit záznam"), &keys::deleteRecord},
        {DBNavigator::Post, "NavPost", QStringLiteral("✔"), QStringLiteral("Uložit změny"), &keys::saveRecord},
        {DBNavigator::Cancel, "NavCancel", QStringLiteral("✖"), QStringLiteral("Zrušit změny"), &keys::cancelEdit},
    };
    return texts;
}

} // namespace

// A null table is accepted: nothing is connected and updateButtons() disables every action.
DBNavigator::DBNavigator(store::DbfTable *table, Buttons buttons, QWidget *parent)
    : QWidget(parent)
    , m_table(table)
{
    setObjectName(QStringLiteral("DBNavigator1"));
    // Clicks leave the focus where it is; a screen can still move it here on purpose.
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Navigátor záznamů"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (const ButtonText &t : buttonTexts()) {
        if (!buttons.testFlag(t.button))
            continue;
        QAction *a = keys::makeAction(this, t.hint, t.key());
        a->setObjectName(QString::fromLatin1(t.name) + QStringLiteral("Action"));
        // QToolButton shows an action's icon text as its caption, so the glyph goes here and the
        // hint stays separate.
        a->setIconText(t.glyph);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, bt = t.button] { act(bt); });
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(t.name));
        // From here the button follows the action's enabled state, which is why updateButtons()
        // touches only actions.
        b->setDefaultAction(a);
        b->setAccessibleName(t.hint);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(34, 28);
        layout->addWidget(b);
        m_items.append({t.button, a, b});
    }
    if (m_table) {
        connect(m_table, &store::DbfTable::stateChanged, this, &DBNavigator::updateButtons);
        connect(m_table, &store::DbfTable::dataSetChanged, this, &DBNavigator::updateButtons);
        connect(m_table, &store::DbfTable::afterScroll, this, &DBNavigator::updateButtons);
    }
    // The signals report later changes only, so the starting state is set here.
    updateButtons();
}

// Null when that button was not among those requested; action() behaves the same.
QToolButton *DBNavigator::button(Button b) const
{
    for (const Item &i : m_items) {
        if (i.button == b)
            return i.widget;
    }
    return nullptr;
}

QAction *DBNavigator::action(Button b) const
{
    for (const Item &i : m_items) {
        if (i.button == b)
            return i.action;
    }
    return nullptr;
}

// ok stays true for Cancel, whose call gives no result to check, so only the other operations can
// lead to the error box.
void DBNavigator::act(Button b)
{
    if (!m_table)
        return;
    bool ok = true;
    switch (b) {
    case First:
        ok = m_table->first();
        break;
    case Prior:
        ok = m_table->prior();
        break;
    case Next:
        ok = m_table->next();
        break;
    case Last:
        ok = m_table->last();
        break;
    case Insert:
        ok = m_table->insert();
        break;
    case Delete:
        // Any answer but Ok leaves before the table is touched, so the buttons need no update
        // either.
        if (Dialogs::message(this, QStringLiteral("Odstranit záznam?"), MsgIcon::Confirmation,
                             MsgButtons::OkCancel)
            != MsgResult::Ok)
            return;
        ok = m_table->deleteRecord();
        break;
    case Post:
        ok = m_table->post();
        break;
    case Cancel:
        m_table->cancel();
        break;
    }
    // An abandoned post has shown its own message; a failure of the table shows the table's.
    if (!ok && !m_table->errorString().isEmpty())
        Dialogs::error(this, m_table->errorString());
    // Reached after a failed call too, so the buttons match whatever state the table was left in.
    updateButtons();
}

void DBNavigator::updateButtons()
{
    // The null test comes first, and editing and any both include open, so a missing or closed
    // table is not asked for its row.
    const bool open = m_table && m_table->isOpen();
    const bool editing = open && m_table->isEditing();
    const bool any = open && m_table->recordCount() > 0;
    for (const Item &item : std::as_const(m_items)) {
        bool enabled = open;
        switch (item.button) {
        case First:
        case Prior:
            enabled = any && (editing || m_table->row() > 0);
            break;
        case Next:
        case Last:
            // With 5 records and row 4 current, 4 < 4 is false, so Next and Last are off unless
            // the record is being edited; editing keeps all four moves enabled at either end.
            enabled = any && (editing || m_table->row() < m_table->recordCount() - 1);
            break;
        case Insert:
            // Needs no existing record, so an empty table can get its first one.
            enabled = open && !editing;
            break;
        case Delete:
            enabled = any && !editing;
            break;
        case Post:
        case Cancel:
            enabled = editing;
            break;
        }
        item.action->setEnabled(enabled);
    }
}

} // namespace ui
