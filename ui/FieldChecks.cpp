#include "FieldChecks.h"

#include "DBEdit.h"
#include "Dialogs.h"
#include "TFormProgres.h"

#include "store/DbfTable.h"
#include "store/Proc.h"
#include "store/Sort.h"

#include <optional>

namespace ui {

bool CheckIdf(DBEdit *edit)
{
    const QStringList messages = store::CheckIdf(edit->storedText());
    for (const QString &m : messages) {
        Dialogs::beep();
        Dialogs::message(edit, m, MsgIcon::Error);
        edit->setFocus(Qt::OtherFocusReason);
    }
    return messages.isEmpty();
}

void PadThreeDigits(DBEdit *edit)
{
    store::DbfTable *table = edit->table();
    if (!table || !table->isOpen())
        return;
    if (!table->isEditing() && !table->edit())
        return;
    const QString padded = store::PadThreeDigits(table->value(edit->field()));
    if (!padded.isEmpty())
        table->setValue(edit->field(), padded);
}

bool CheckDateExit(DBEdit *edit)
{
    const QString message = store::CheckDateExit(edit->text());
    if (message.isEmpty())
        return true;
    Dialogs::message(edit, message, MsgIcon::Error);
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

bool SortTable(QWidget *parent, store::DbfTable *table, const QString &key1, const QString &key2,
               const QString &key3, store::Progress *progress)
{
    if (!table)
        return false;
    // The record being edited is saved first; a save the screen's check refuses ends the sort
    // here, the record still in editing: the check has told the user why.
    if (table->isEditing() && !table->post())
        return false;
    // A sort of the sheet's tens or thousands of records is over before its progress window
    // would tell anything; a long one shows it.
    std::optional<LateProgress> late;
    if (progress)
        late.emplace(*progress);
    const QString error = store::SortTable(*table, key1, key2, key3, late ? &*late : nullptr);
    if (!error.isEmpty())
        Dialogs::error(parent, error);
    return error.isEmpty();
}

} // namespace ui
