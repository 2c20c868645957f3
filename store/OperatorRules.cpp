/*
 * Fills fields of the operator's record from the settings, through two handlers that attach puts
 * on the table. A save leaves the year alone.
 */
#include "OperatorRules.h"

#include "DbfTable.h"
#include "Settings.h"

namespace store::operator_rules {

void Dbf1NewRecord(DbfTable &table)
{
    table.setValue(u"EMail", settings::receivingDepartmentEmail());
    table.setValue(u"Verze", settings::programVersion());
    table.setValue(u"Rok", settings::defaultRecordYear());
}

bool Dbf1BeforePost(DbfTable &table)
{
    table.setValue(u"EMail", settings::receivingDepartmentEmail());
    table.setValue(u"Verze", settings::programVersion());
    return true;
}

void attach(DbfTable &table)
{
    // The handlers refer to this very table object, so it must outlive them.
    table.onNewRecord = [&table] { Dbf1NewRecord(table); };
    table.onBeforePost = [&table] { return Dbf1BeforePost(table); };
}

} // namespace store::operator_rules
