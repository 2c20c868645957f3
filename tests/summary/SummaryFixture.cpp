#include "SummaryFixture.h"

#include "store/Paths.h"
#include "store/Schemas.h"

void writeSheet(const QString &ic, int n, const QList<Fields> &records)
{
    store::DbfTable table;
    table.setFileName(store::paths::inProgramDir(QStringLiteral("Data\\%1-%2.dbf").arg(ic).arg(n)));
    table.setFieldDefs(store::schemas::sheetFields(n));
    ASSERT_TRUE(store::paths::ensureDir(store::paths::inProgramDir(QStringLiteral("Data"))));
    ASSERT_TRUE(table.create()) << table.errorString().toStdString();
    ASSERT_TRUE(table.open()) << table.errorString().toStdString();
    for (const Fields &record : records) {
        ASSERT_TRUE(table.append());
        table.setValue(u"IC", ic);
        for (auto it = record.cbegin(); it != record.cend(); ++it)
            ASSERT_TRUE(table.setValue(it.key(), it.value())) << it.key().toStdString();
        ASSERT_TRUE(table.post()) << table.errorString().toStdString();
    }
    table.close();
}
