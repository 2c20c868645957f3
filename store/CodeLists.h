#pragma once

#include "DbfTable.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace store {

// The code-list table objects of the screens (číselníky, read-only tables in Ciselniky). Each
// screen owns the objects named in this registry; one file may serve several objects.
class CodeLists
{
public:
    struct Entry
    {
        const char *screen; // the screen that owns the object, e.g. "TFormProvozovna"
        const char *object; // the object's name, e.g. "DbfCisA"
        const char *file;   // the file under Ciselniky, e.g. "Cis-A.DBF"
    };
    static const QList<Entry> &entries();
    // The distinct files named by the registry.
    static QStringList files();

    CodeLists();
    ~CodeLists();

    // The table object of a screen, or nullptr.
    DbfTable *table(const char *screen, const char *object) const;
    // Every table object of a screen, in the registry's order (what the menu opens with it).
    QList<DbfTable *> tablesOf(QStringView screen) const;

    // Gives every object its file name: the program directory, "Ciselniky\" and the file.
    void assignFileNames();

    // Opens the objects in the order given; on the first failure closes again those this call
    // opened and returns false with the table's message.
    static bool openAll(const QList<DbfTable *> &tables, QString *error);
    static void closeAll(const QList<DbfTable *> &tables);

private:
    std::vector<std::unique_ptr<DbfTable>> m_tables; // in the order of entries()
};

} // namespace store
