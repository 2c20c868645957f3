#pragma once

#include "QtPrinters.h"
#include "store/DbfTable.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh program directory for one test: the program's paths point into it while it lives.
class TestDir
{
public:
    TestDir();
    ~TestDir();

    QString path() const;                      // with a trailing '/'
    QString file(const QString &relative) const;

    static QByteArray readBytes(const QString &path);
    static void writeBytes(const QString &path, const QByteArray &bytes);

    // Copies the built code lists into Ciselniky of this directory.
    void installCodeLists() const;

private:
    QTemporaryDir m_dir;
};

// Writes a table with these fields and records (each a list of values in field order; a record
// whose first value is "*" followed by the values is written as deleted). Returns its path.
QString writeTable(const QString &path, const store::FieldDefs &fields,
                   const QList<QStringList> &records);
