#pragma once

#include "support/RecordingProgress.h"
#include "support/TestDir.h"

#include "store/CodeLists.h"
#include "store/Database.h"

#include <QHash>

#include <gtest/gtest.h>

// One record of a sheet table, by field name.
using Fields = QHash<QString, QString>;

// Writes table -n of the operator, each record by field name, with IC set to the operator's number.
void writeOperatorSheet(const QString &ic, int n, const QList<Fields> &records);

// An operator database in a fresh program directory with the built code lists: the tests write
// the sheet tables they need and open them.
class SummaryTest : public ::testing::Test
{
protected:
    static inline const QString kIC = QStringLiteral("0000000123");

    void SetUp() override
    {
        dir.installCodeLists();
        lists.assignFileNames();
    }

    // Writes the listed tables (the others stay missing) and opens the database.
    void openDatabase(const QHash<int, QList<Fields>> &tables)
    {
        for (auto it = tables.cbegin(); it != tables.cend(); ++it)
            writeOperatorSheet(kIC, it.key(), it.value());
        db.setCurrentIC(kIC);
        ASSERT_TRUE(db.OpenDatabase().isEmpty());
    }

    store::DbfTable &cisV1() { return *lists.table("TFormVyduchEmise", "DbfCisV1"); }
    store::DbfTable &cisO() { return *lists.table("TFormPaliva", "DbfCisO"); }

    TestDir dir;
    store::CodeLists lists;
    store::Database db;
    RecordingProgress progress;
};
