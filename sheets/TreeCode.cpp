/*
 * Lets the user choose a code in the picker's tree and writes the leading characters of the chosen
 * label into a field of the record. The table stays untouched until a label comes back.
 */
#include "TreeCode.h"

#include "ui/DBLookupComboBox.h"
#include "ui/TFormVyberCis.h"

#include "store/DbfTable.h"

#include <QWidget>

namespace sheets {

namespace {

// The drop-down of the field the picker chooses for (the "..." lies over it), or the screen.
const QWidget *calledFrom(const QWidget *screen, const QString &field)
{
    for (const ui::DBLookupComboBox *lookup : screen->findChildren<ui::DBLookupComboBox *>()) {
        if (lookup->field() == field && lookup->isVisible())
            return lookup;
    }
    return screen;
}

} // namespace

bool pickTreeCode(QWidget *screen, ui::TFormVyberCis *picker, const TreeCodeUse &treeUse, store::DbfTable *table,
                  const QString &field, int take)
{
    if (!picker || !treeUse.list || !table)
        return false;
    if (!treeUse.keptTree)
        picker->setTreeMode(true);
    ui::TFormVyberCis::Use use;
    use.list = treeUse.list;
    use.refill = !treeUse.keptTree;
    use.field = calledFrom(screen, field);
    use.height = treeUse.height;
    use.expand = treeUse.expand;
    const std::optional<QString> chosen = picker->pick(screen, use);
    // The tree mode is undone before the result is looked at, so a cancelled choice also leaves
    // the picker in grid mode.
    if (!treeUse.keptTree)
        picker->setTreeMode(false);
    if (!chosen || (!table->isEditing() && !table->edit()))
        return false;
    // With take 3, the label "101 Text" stores "101"; an empty label clears the field.
    return table->setValue(field, chosen->left(take));
}

} // namespace sheets
