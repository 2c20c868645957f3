#pragma once

#include <QString>
#include <QStringList>

namespace store {
class DbfTable;
}

namespace ui {

class DBEdit;
class DBLookupComboBox;

// A coded field as the sheets show it: the stored code in a narrow read-only edit beside a
// drop-down of its code list that lists the code and its text and shows the text when closed.
struct CodeField
{
    DBEdit *code;
    DBLookupComboBox *lookup;
};

struct CodeFieldOptions
{
    QString keyField = QStringLiteral("KOD");
    QStringList listFields = {QStringLiteral("KOD"), QStringLiteral("TEXT")};
    QString displayField = QStringLiteral("TEXT");
    int rows = 20;
    int lookupWidth = 320;
};

CodeField makeCodeField(store::DbfTable *table, const QString &field, store::DbfTable *list,
                        const QString &name, const CodeFieldOptions &options = {});

} // namespace ui
