/*
 * Turns records given by field name into a sheet table in the program's Data directory.
 */
#include "SummaryFixture.h"

#include "support/Records.h"

#include "store/Paths.h"

#include <gtest/gtest.h>

void writeOperatorSheet(const QString &ic, int n, const QList<Fields> &records)
{
    QList<FieldValues> byName;
    for (const Fields &fields : records) {
        // IC comes first, ahead of the fields from the hash, whose order is arbitrary; each value
        // therefore travels with its name.
        FieldValues values = {{QStringLiteral("IC"), ic}};
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            values.append({it.key(), it.value()});
        byName.append(values);
    }
    ASSERT_TRUE(store::paths::ensureDir(store::paths::inProgramDir(QStringLiteral("Data"))));
    writeSheet(store::paths::inProgramDir(QStringLiteral("Data/%1-%2.dbf").arg(ic).arg(n)), n, byName);
}
