/*
 * Points the program's directory, a setting shared by the whole process, at a temporary folder for
 * a test's lifetime, and builds fixtures there: raw files, copied code lists and DBF tables. The
 * constructor sets the path and the destructor clears it, so two objects alive at once would
 * overwrite each other's setting.
 */
#include "TestDir.h"

#include "store/Codepage.h"
#include "store/Paths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TestDir::TestDir()
{
    store::paths::setProgramDir(m_dir.path());
}

TestDir::~TestDir()
{
    store::paths::setProgramDir(QString());
}

QString TestDir::path() const
{
    return m_dir.path() + u'/';
}

QString TestDir::file(const QString &relative) const
{
    return path() + relative;
}

QByteArray TestDir::readBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so two missing files compare as equal.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void TestDir::writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(store::paths::directoryOf(path));
    QFile f(path);
    // A failed ASSERT leaves this function only; the calling test runs on, with the failure
    // recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

void TestDir::installCodeLists() const
{
    const QDir built(QStringLiteral(VELT_PROGRAM_DIR "/Ciselniky"));
    QDir().mkpath(file(QStringLiteral("Ciselniky")));
    for (const QString &name : built.entryList({QStringLiteral("*.DBF")}, QDir::Files))
        QFile::copy(built.filePath(name), file(QStringLiteral("Ciselniky/") + name));
}

QString writeTable(const QString &path, const store::FieldDefs &fields,
                   const QList<QStringList> &records)
{
    QList<QByteArray> raw;
    for (QStringList values : records) {
        // A DBF record starts with its deletion mark, a blank when live. Dropping the "*" lines
        // the remaining values up with the fields.
        QByteArray r(1, ' ');
        if (values.value(0) == u"*") {
            r[0] = '*';
            values.removeFirst();
        }
        // Values missing at the end become blanks and long ones are cut, so every record has the
        // same length.
        for (int i = 0; i < fields.size(); ++i)
            r.append(store::codepage::toCp852(values.value(i)).leftJustified(fields.at(i).width, ' ', true));
        raw.append(r);
    }
    QDir().mkpath(store::paths::directoryOf(path));
    QString error;
    EXPECT_TRUE(store::DbfTable::writeTableFile(path, fields, raw, &error)) << error.toStdString();
    return path;
}
