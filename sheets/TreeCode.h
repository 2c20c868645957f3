#pragma once

#include <QString>

class QWidget;

namespace store {
class DbfTable;
}

namespace ui {
class TFormVyberCis;
}

namespace sheets {

// The "..." beside a code of the raw-materials and separators sheets: the code picker in its
// tree mode, filled anew from the code list, placed at the screen's left edge `top` pixels below
// its top, as wide as the screen and 300 pixels high, with the node at `expand` (-1: none)
// opened. On OK the record goes into editing and the field takes the first `take` characters of
// the chosen label (nothing when a group heading was chosen). The picker goes back to its grid
// mode whatever the result. False when nothing was chosen.
bool pickTreeCode(QWidget *screen, ui::TFormVyberCis *picker, store::DbfTable *list, store::DbfTable *table,
                  const QString &field, int take, int top = 247, int expand = -1);

} // namespace sheets
