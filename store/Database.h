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
    // one stays as it is) and updates the menu. Returns the tables that failed to open (a Czech
    // message each); a missing table is no failure.
    QStringList OpenDatabase();
    void CloseTables();
    // Closes the eight tables and deletes their files and any memo files of those names.
    void DeleteDatabase();

    // Replaces the current database by an empty one for the number: the tables of the database
    // opened last are deleted, the configuration names the number, table -1 gets its one
    // record, tables -2 ... -8 are created empty, and the database is opened. Returns false with
    // a Czech message when a step fails; the database is then opened as far as it exists.
    bool CreateEmptyDatabase(const QString &newIC, QString *error);

private:
    std::array<std::unique_ptr<DbfTable>, kTables> m_tables;
    std::array<bool, kTables> m_available {};
    QString m_currentIC;
};

} // namespace store
