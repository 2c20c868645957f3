/*
 * Builds a sheet's printed document from its table, stamping it with the operator's year and the
 * clock's time at each build.
 */
#include "TList.h"

#include "store/Clock.h"
#include "store/DbfTable.h"

namespace print {

PrintContext currentContext(const store::DbfTable &operatorTable)
{
    // Without a current operator record the year keeps its default; the time is still set.
    PrintContext context;
    if (operatorTable.isOpen() && operatorTable.recNo() > 0)
        context.year = operatorTable.value(u"Rok");
    context.printedAt = store::Clock::now();
    return context;
}

SheetReport::SheetReport(const store::DbfTable &table, const store::DbfTable &operatorTable)
    : m_table(table)
    , m_operator(operatorTable)
{
}

Document SheetReport::build() const
{
    return layout.build(m_table, currentContext(m_operator));
}

} // namespace print
