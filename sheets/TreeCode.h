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

// How the code picker opens for the "..." beside a code: under the code's drop-down, as wide as
// the screen.
struct TreeCodeUse
{
    store::DbfTable *list = nullptr;
    int height = 300;
    int expand = -1;  // the node opened (-1: none)
    // The screen filled the tree when it was shown and keeps the picker in its tree mode until
    // it closes; otherwise the tree is filled anew and the picker goes back to its grid mode.
    bool keptTree = false;
};

// The "..." beside a code of a sheet: the code picker in its tree mode, placed under the field's
// drop-down from the screen's left edge. On OK the record goes into editing and the field takes the first `take` characters
// of the chosen label (nothing when a group heading was chosen, which clears the code). False
// when nothing was chosen.
bool pickTreeCode(QWidget *screen, ui::TFormVyberCis *picker, const TreeCodeUse &use, store::DbfTable *table,
                  const QString &field, int take);

} // namespace sheets
