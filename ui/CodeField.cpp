/*
 * Builds the two controls of a coded field, the edit and the drop-down, bound to the same field of
 * the same table.
 */
#include "CodeField.h"

#include "DBEdit.h"
#include "DBLookupComboBox.h"
#include "Widths.h"

#include "store/DbfTable.h"

namespace ui {

CodeField makeCodeField(store::DbfTable *table, const QString &field, store::DbfTable *list,
                        const QString &name, const CodeFieldOptions &options)
{
    // Neither control gets a parent here, so the caller has to place both in a window.
    CodeField f;
    f.code = new DBEdit(table, field);
    f.code->setObjectName(QStringLiteral("DBEdit") + name);
    f.code->setShaded(true);
    // A code 2 wide gets room for three zeros plus 16 pixels; a width of 0 still gets two zeros.
    const int width = table ? table->fieldWidth(table->fieldIndex(field)) : 2;
    // Room for the code's characters (digits mostly) and one more, with the frame.
    f.code->setFixedWidth(f.code->fontMetrics().horizontalAdvance(QString(std::max(width, 1) + 1, u'0')) + 16);
    f.lookup = new DBLookupComboBox;
    f.lookup->setObjectName(QStringLiteral("DBLookupComboBox") + name);
    f.lookup->setListSource(list, options.keyField, options.listFields, options.displayField);
    f.lookup->bind(table, field);
    f.lookup->setDropDownRows(options.rows);
    f.lookup->setPreferredWidth(options.lookupWidth, shrunkWidth(options.lookupWidth));
    return f;
}

} // namespace ui
