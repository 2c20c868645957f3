#pragma once

#include <QString>
#include <QStringList>

// The field names that a load converts: the year-specific ("variable") fields that the load
// without variable data leaves out, the new names of fields of older versions, and the names of
// the 2002-or-older tables.
namespace transfer::load_names {

// The variable fields of table -n (n = 1 ... 8), spelled as the load compares them: exactly,
// letter case included, with the source field's own name.
const QStringList &variableFields(int n);
bool isVariableField(int n, const QString &sourceName);

// The field of this version that an older field name is carried into; empty when the name is
// no older field name. Exact comparison.
QString newNameOf(const QString &sourceName);

// The field of table -n (3, 4 or 5) that a field of a 2002-or-older table is carried into;
// empty when there is none. Letter case ignored, as for every field name.
QString name2002Of(int n, const QString &sourceName);

} // namespace transfer::load_names
