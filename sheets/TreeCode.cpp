#include "TreeCode.h"

#include "ui/TFormVyberCis.h"

#include "store/DbfTable.h"

#include <QWidget>

namespace sheets {

bool pickTreeCode(QWidget *screen, ui::TFormVyberCis *picker, store::DbfTable *list, store::DbfTable *table,
                  const QString &field, int take, int top, int expand)
{
    if (!picker || !list || !table)
        return false;
    picker->setTreeMode(true);
    const QRect frame = screen->frameGeometry();
    ui::TFormVyberCis::Use use;
    use.list = list;
    use.geometry = QRect(frame.left(), frame.top() + top, frame.width(), 300);
    use.expand = expand;
    const std::optional<QString> chosen = picker->pick(screen, use);
    picker->setTreeMode(false);
    if (!chosen || (!table->isEditing() && !table->edit()))
        return false;
    return table->setValue(field, chosen->left(take));
}

} // namespace sheets
