#pragma once

#include "DbfTable.h"

#include <QObject>
#include <array>
#include <functional>
#include <memory>

namespace store {

// The current operator database: the eight sheet table objects, one per sheet, shared by every
// screen, report, sum and transfer, and the operations on the set of them.
class Database : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTables = 8;

    explicit Database(QObject *parent = nullptr);
    ~Database() override;

    // n = 1 ... 8: the table object of table -n.
    DbfTable &table(int n) { return *m_tables.at(std::size_t(n - 1)); }
    const DbfTable &table(int n) const { return *m_tables.at(std::size_t(n - 1)); }

    QString currentIC() const { return m_currentIC; }
    void setCurrentIC(const QString &ic) { m_currentIC = ic.left(10); }

    // Whether table -n was found by the last OpenDatabase.
    bool available(int n) const { return m_available.at(std::size_t(n - 1)); }
    bool allAvailable() const;

    // Called at the end of OpenDatabase; the main window updates its menu from available().
    std::function<void()> onMenuUpdate;

    // The path of table -n as OpenDatabase gives it: "Data\<IČ>-<n>.dbf." under the program
    // directory.
    QString tablePath(int n) const;
    QString dataDir() const;

    // Points the table objects at the current database, opens those whose file exists (an open
    // one stays as it is) and updates the menu. Returns one Czech message for the tables that
    // failed to open, empty when none did; a missing table is no failure.
    QString OpenDatabase();
    void CloseTables();
    // Closes the eight tables and deletes their files and any memo files of those names.
    void DeleteDatabase();

    // Replaces the current database by an empty one for the number: table -1 with its one
    // record and tables -2 ... -8 empty are made as a new database (below), which then takes the
    // place of the database opened last. Returns false with a Czech message when a step fails;
    // the previous database and number then stay as they were.
    bool CreateEmptyDatabase(const QString &newIC, QString *error);

    // A new database is written whole in the work folder beside Data, table by table, and takes
    // the place of the current one only when all eight tables are complete. Until then nothing
    // in Data or in the configuration changes.
    // Closes the tables and makes the work folder empty for the new database of the number;
    // refused while a switch that could not be finished waits for the next start.
    bool beginNewDatabase(const QString &newIC, QString *error);
    // Where table -n of the new database is written (for a table object that fills it).
    QString newTablePath(int n) const;
    // Writes table -n of the new database with these records (each with its deletion mark).
    bool writeNewTable(int n, const QList<QByteArray> &records, QString *error);
    // Puts the eight new tables in the place of the database opened last, makes the number the
    // current one (in the configuration, once the tables are in place), deletes the previous
    // tables of another number and opens the database. The change is one step: a journal of it is
    // written first, and a start after a run stopped part-way finishes it (recovery::atStart).
    // Refused, with nothing changed, while another program holds a table that this would
    // delete or replace.
    bool installNewDatabase(QString *error);
    // Gives up the new database: the work folder is removed, the previous database reopened.
    void abandonNewDatabase();
    QString newDatabaseDir() const;
    // The journal of a switch to a new database, in its work folder.
    static QString switchJournalPath();
    // Removes the journal and the work folder of a switch that is complete.
    static void finishSwitch();

private:
    std::array<std::unique_ptr<DbfTable>, kTables> m_tables;
    std::array<bool, kTables> m_available {};
    QString m_currentIC;
    QString m_newIC; // the number of the database being made
    bool m_newIsEmpty = false; // a new empty database, not a load

};

} // namespace store
