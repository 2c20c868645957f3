#pragma once

#include "Document.h"

#include <QDateTime>

namespace summary {
struct CheckResult;
}

namespace print {

// The findings of "Kontrola údajů" as a printed list: on every page a head with the operator
// number, the moment of the check and the page number, the column headings, and one ruled row
// per finding; the counts under the last row. An empty list prints one page saying so.
Document FindingsReport(const summary::CheckResult &result, const QString &ic, const QDateTime &checkedAt);

} // namespace print
