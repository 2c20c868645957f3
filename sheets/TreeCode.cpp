#include "TreeCode.h"

#include "ui/TFormVyberCis.h"

#include "store/DbfTable.h"

#include <QWidget>

namespace sheets {

bool pickTreeCode(QWidget *screen, ui::TFormVyberCis *picker, const TreeCodeUse &treeUse, store::DbfTable *table,
                  const QString &field, int take)
{
    if (!picker || !treeUse.list || !table)
        return false;
    if (!treeUse.keptTree)
        picker->setTreeMode(true);
    const QRect frame = screen->frameGeometry();
    ui::TFormVyberCis::Use use;
    use.list = treeUse.list;
    use.refill = !treeUse.keptTree;
    use.geometry = QRect(frame.left(), frame.top() + treeUse.top, frame.width(), treeUse.height);
    use.expand = treeUse.expand;
    const std::optional<QString> chosen = picker->pick(screen, use);
    if (!treeUse.keptTree)
        picker->setTreeMode(false);
    if (!chosen || (!table->isEditing() && !table->edit()))
        return false;
    return table->setValue(field, chosen->left(take));
}

} // namespace sheets
