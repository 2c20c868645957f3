#pragma once

#include <QString>
#include <QStringList>

// What the start does before it reads the configuration: it finishes a switch to a new database
// that a stopped run left half done, or gives up one that was not yet decided, and removes the
// work files that only the program makes (sort, sums and structure work tables and their hidden
// work copies).
namespace store::recovery {

struct Report
{
    // What the user is told, in Czech: which database is open after an interrupted switch.
    QStringList messages;
    // A switch that could not be finished; the database must not be opened until it is, since
    // its tables may belong to two databases.
    QString error;
};

Report atStart();

} // namespace store::recovery
