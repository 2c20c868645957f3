#pragma once

#include "store/Database.h"

#include <QString>

// A database of the given number of records in each of the eight tables, made by the generator
// of the sample database in the directory (which becomes the program directory) and opened.
// False with a message on stderr when it cannot be made.
bool makeLargeDatabase(const QString &directory, int records, store::Database &db);
