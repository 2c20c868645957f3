#pragma once

#include "SourceTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace store {
class Database;
class Progress;
}

namespace transfer {

class Questions;

// The choices of the load ("Parametry převodu").
struct LoadOptions
{
    // Map the field names of 2002-or-older tables and derive the device type.
    bool from2002 = false;
    // "převod bez proměnných údajů": leave out the year-specific fields.
    bool withoutVariable = true;
};

// A device of a 2002-or-older devices table, noted while source table 3 is read; the fuel
// records of source table 4 take their device type from it.
struct DeviceCategory
{
    QString establishment; // IDFPROV, 9 characters
    QString device;        // CISZAR, 3 characters
    QString section;       // CISTLN
    QString boiler;        // CISKOT
    bool combustion = false;
};
// As many entries as the devices table has records.
using DeviceCategories = QList<DeviceCategory>;

// Whether the category KAT117 of an old devices table is a combustion category: its first ten
// characters read as an integer from 1 to 10399.
bool isCombustionCategory(const QString &kat117);

// The eight tables base + "-1.dbf" ... "-8.dbf" of a load, each one that exists read through
// and held in memory, so that the current database is deleted only once the whole set has been
// read, and the load takes exactly what was checked.
class SourceSet
{
public:
    // The base of the set that a chosen file belongs to: its path without the last six
    // characters ("-3.dbf"), so any file of the set gives the same base.
    static QString baseOf(const QString &chosenFile);
    static QString tablePath(const QString &base, int n);

    // Reads every existing table of the set. Refuses, with a Czech message, a set that holds a
    // table of the current database (the load would delete it before reading it) and a table
    // that cannot be read (not a table, a damaged or cut header, fewer records than declared).
    bool read(const QString &base, const store::Database &current, QString *error);
    // What read() found wrong in the headers of the tables it read, and read past.
    const QStringList &warnings() const { return m_warnings; }

    QString path(int n) const { return tablePath(m_base, n); }
    // nullptr when the set has no table n.
    const SourceTable *table(int n) const;
    // Lets the bytes of table n go; it stays in the set, without records.
    void release(int n);
    // The values that the load carries: fields times live records, over the tables present.
    qint64 valueCount() const;

private:
    QString m_base;
    QStringList m_warnings;
    std::array<std::optional<SourceTable>, 8> m_tables;
};

// Replaces the current database by the set, for the current operator number: a new database is
// built beside Data, each table written whole (table -1 through a table object with the operator
// table's rules, which act on every post), and takes the place of the current one only when all
// eight are complete. A missing source table is reported with an information message and its
// sheet table stays empty. On any failure the current database stays as it was, byte for byte,
// and error says what failed. Sets the progress window's maximum and advances it.
//
// Each source table's bytes are let go as soon as its records are carried (SourceSet::release),
// so that the load never holds the whole source beside the new database.
bool transferSourceSet(store::Database &db, SourceSet &set, const LoadOptions &options,
                       store::Progress &progress, Questions &questions, QString *error);

} // namespace transfer
