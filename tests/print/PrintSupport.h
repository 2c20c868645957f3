#pragma once

#include "support/TestDir.h"

#include "print/Document.h"
#include "store/Database.h"

#include <QHash>

#include <gtest/gtest.h>

// An operator database of empty sheet tables in a fresh program directory, filled record by
// record by field name; the clock is fixed while it lives.
class PrintFixture : public ::testing::Test
{
protected:
    static inline const QString kIC = QStringLiteral("0012345678");

    void SetUp() override;
    void TearDown() override;

    // Appends a record to table -n with these values by field name.
    void add(int n, const QHash<QString, QString> &values);
    // Replaces the operator database by the built sample database.
    void useSample();

    TestDir dir;
    store::Database db;
};

// The text of a PDF file as pdftotext gives it, the layout kept.
QString pdfText(const QString &path);
int pdfPages(const QString &path);
// The document name that the file carries as its title.
QString pdfTitle(const QString &path);

// The page's boxes of a field, in building order.
QStringList fieldTexts(const print::Page &page, const QString &field);
