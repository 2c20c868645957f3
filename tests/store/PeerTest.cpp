// Tables written by our layer, read back by another program: Python's dbfread.

#include "store/Schemas.h"

#include "support/TestDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

using namespace store;

namespace {

// The script prints one JSON object, which is parsed straight from standard output. If Python
// cannot run it, the test is marked failed and an empty object comes back, so the caller's size
// check stops the test before it indexes anything.
QJsonObject readWithDbfread(const QString &path)
{
    QProcess python;
    // After -c the path arrives as sys.argv[1]. json.dumps writes non-ASCII letters as escapes, so
    // the console encoding of the Python process has no say in how "Žár" comes back.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json, sys\n"
                                 "from dbfread import DBF\n"
                                 "t = DBF(sys.argv[1], encoding='cp852', char_decode_errors='strict')\n"
                                 "print(json.dumps({'fields': t.field_names,\n"
                                 "                  'records': [list(r.values()) for r in t]}))\n"),
                  path});
    // waitForFinished is also false when the program could not be started, so the exit code is
    // read only after a real finish.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << "dbfread failed: " << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

TEST(Peer, DbfreadReadsOurTables)
{
    TestDir dir;
    const QString path = dir.file(QStringLiteral("0000000123-4.dbf"));
    DbfTable t;
    t.setFileName(path);
    t.setFieldDefs(schemas::sheetFields(4));
    ASSERT_TRUE(t.create());
    ASSERT_TRUE(t.open());
    const QStringList fuels = {QStringLiteral("101"), QStringLiteral("301"), QStringLiteral("201")};
    for (const QString &fuel : fuels) {
        ASSERT_TRUE(t.append());
        t.setValue(u"IC", QStringLiteral("0000000123"));
        t.setValue(u"IdfProv", QStringLiteral("123456781"));
        t.setValue(u"DruhPal", fuel);
        t.setValue(u"Spotreba01", QStringLiteral("12.5"));
        t.setValue(u"CisZ29_12", QStringLiteral("Žár"));
        ASSERT_TRUE(t.post());
    }
    // Record 2 holds "301". dbfread leaves deleted records out when it iterates, so two of the
    // three come back and index 1 below is the third one written, "201".
    ASSERT_TRUE(t.goToRecNo(2));
    ASSERT_TRUE(t.deleteRecord());

    // Read while the table is still open, as another program may.
    const QJsonObject read = readWithDbfread(path);
    const QJsonArray fields = read.value(QStringLiteral("fields")).toArray();
    ASSERT_EQ(fields.size(), 135);
    for (int i = 0; i < 135; ++i)
        EXPECT_EQ(fields.at(i).toString(), schemas::sheetFields(4).at(i).name);
    const QJsonArray records = read.value(QStringLiteral("records")).toArray();
    ASSERT_EQ(records.size(), 2);
    // Values come in field order, so 16 is the position of DruhPal, 18 that of Spotreba01 and 134,
    // the last, that of CisZ29_12. Position 3 was not set and reads as empty.
    EXPECT_EQ(records.at(0).toArray().at(16).toString(), QStringLiteral("101"));
    EXPECT_EQ(records.at(1).toArray().at(16).toString(), QStringLiteral("201"));
    EXPECT_EQ(records.at(0).toArray().at(18).toString(), QStringLiteral("12.5"));
    EXPECT_EQ(records.at(1).toArray().at(134).toString(), QStringLiteral("Žár"));
    EXPECT_EQ(records.at(0).toArray().at(3).toString(), QString());
}

} // namespace
