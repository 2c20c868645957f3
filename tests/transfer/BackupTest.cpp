#include "TransferSupport.h"

#include "support/RecordingProgress.h"
#include "support/TestDir.h"

#include "store/Schemas.h"
#include "transfer/Backup.h"

#include <QDir>
#include <QFile>

#include "support/Faults.h"

#include <gtest/gtest.h>

namespace {

const QString kNoRoom = QStringLiteral("Nedostatek místa na cílovém disku ! Pokud se jedná o disketu, vložte další.");

class Backup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two operators' databases, one of them with a deleted record, and a work file.
        for (const QString &ic : {QStringLiteral("0000000123"), QStringLiteral("0000000456")}) {
            for (int n = 1; n <= 8; ++n)
                writeRecords(data(QStringLiteral("%1-%2.dbf").arg(ic, QString::number(n))), store::schemas::sheetFields(n),
                             {{{QStringLiteral("IC"), ic}}, {{QStringLiteral("*"), QStringLiteral("*")}, {QStringLiteral("IC"), ic}}});
        }
        TestDir::writeBytes(data(QStringLiteral("Sumace.dbf")), QByteArray("work"));
    }

    QString data(const QString &name = QString()) const { return dir.file(QStringLiteral("Data/") + name); }
    QString target(const QString &name = QString()) const { return dir.file(QStringLiteral("zaloha/") + name); }

    transfer::BackupResult backup(const transfer::FreeRoom &room = [](const QString &) { return qint64(1) << 40; })
    {
        return transfer::CopyDatabaseFiles(data(), target(), progress, questions, room);
    }

    static QStringList files(const QString &directory)
    {
        return QDir(directory).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    }

    TestDir dir;
    RecordingProgress progress;
    ScriptedQuestions questions;
};

TEST_F(Backup, CopiesEveryFileOfBothOperatorsByteForByte)
{
    TestDir::writeBytes(data(QStringLiteral(".skryty")), "hidden");
    QDir().mkpath(data(QStringLiteral("podadresar")));
    TestDir::writeBytes(data(QStringLiteral("podadresar/x.dbf")), "below");

    const transfer::BackupResult result = backup();
    EXPECT_FALSE(result.refused || result.cancelled);
    EXPECT_TRUE(result.missing.isEmpty());
    QStringList expected = files(data());
    expected.removeAll(QStringLiteral(".skryty"));
    EXPECT_EQ(expected.size(), 17);
    // The user is told where the backup went and what it holds.
    EXPECT_EQ(questions.texts(ScriptedQuestions::Information),
              QStringList({QStringLiteral("Záloha databáze je hotova.\nDo adresáře \"%1\" bylo zkopírováno 17 souborů:\n%2")
                               .arg(QDir::cleanPath(target()), expected.join(u'\n'))}));
    EXPECT_EQ(questions.asked.size(), 1);
    EXPECT_EQ(files(target()), expected);
    EXPECT_EQ(result.copied, expected);
    for (const QString &name : expected)
        EXPECT_EQ(TestDir::readBytes(target(name)), TestDir::readBytes(data(name))) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target(QStringLiteral("podadresar"))));

    EXPECT_EQ(progress.captions, QStringList({QStringLiteral("Probíhá kopírování databáze...")}));
    EXPECT_EQ(progress.maximum, 16);
    EXPECT_EQ(progress.position(), 16);
    EXPECT_FALSE(progress.shown);
}

// The message's words follow the count, and a long list of files is cut.
TEST_F(Backup, TheMessageNamesTheFolderAndTheFilesCopied)
{
    const struct
    {
        int files;
        const char *counted;
        int listed;
        const char *more;
    } cases[] = {
        {1, "byl zkopírován 1 soubor", 1, nullptr},
        {3, "byly zkopírovány 3 soubory", 3, nullptr},
        {20, "bylo zkopírováno 20 souborů", 20, nullptr},
        {21, "bylo zkopírováno 21 souborů", 19, "… a 2 další soubory"},
        {26, "bylo zkopírováno 26 souborů", 19, "… a 7 dalších souborů"},
    };
    for (const auto &c : cases) {
        QDir(data()).removeRecursively();
        QDir(target()).removeRecursively();
        QStringList names;
        for (int i = 0; i < c.files; ++i) {
            names.append(QStringLiteral("%1-1.dbf").arg(i, 10, 10, QLatin1Char('0')));
            TestDir::writeBytes(data(names.last()), "x");
        }
        questions.asked.clear();
        backup();
        QStringList lines = names.mid(0, c.listed);
        if (c.more)
            lines.append(QString::fromUtf8(c.more));
        EXPECT_EQ(questions.texts(ScriptedQuestions::Information),
                  QStringList({QStringLiteral("Záloha databáze je hotova.\nDo adresáře \"%1\" %2:\n%3")
                                   .arg(QDir::cleanPath(target()), QString::fromUtf8(c.counted), lines.join(u'\n'))}))
            << c.files;
    }
}

TEST_F(Backup, ReplacesAnOlderBackupsFilesAndKeepsTheOthers)
{
    TestDir::writeBytes(target(QStringLiteral("0000000123-1.dbf")), "older backup");
    TestDir::writeBytes(target(QStringLiteral("poznamka.txt")), "kept");
    backup();
    EXPECT_EQ(TestDir::readBytes(target(QStringLiteral("0000000123-1.dbf"))),
              TestDir::readBytes(data(QStringLiteral("0000000123-1.dbf"))));
    EXPECT_EQ(TestDir::readBytes(target(QStringLiteral("poznamka.txt"))), QByteArray("kept"));
}

TEST_F(Backup, AsksForRoomInAlphabeticalOrderUntilTheUserGivesUp)
{
    QDir(data()).removeRecursively();
    for (const char *name : {"c.dat", "a.dat", "D.dat"})
        TestDir::writeBytes(data(QLatin1String(name)), QByteArray(300, 'x')); // needs 256 bytes
    TestDir::writeBytes(data(QStringLiteral("B.dat")), QByteArray(100, 'x')); // needs none

    // Room for "a.dat"; none for "B.dat", which needs none; then twice too little for "c.dat"
    // until the user makes room; then too little for "D.dat", and the user gives up.
    QList<qint64> room = {256, 0, 255, 10, 256, 100};
    const auto scripted = [&room](const QString &) { return room.isEmpty() ? 0 : room.takeFirst(); };
    questions.answers = {true, true, false};
    const transfer::BackupResult result = backup(scripted);

    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.copied, QStringList({QStringLiteral("a.dat"), QStringLiteral("B.dat"), QStringLiteral("c.dat")}));
    EXPECT_EQ(files(target()), result.copied);
    EXPECT_EQ(questions.texts(ScriptedQuestions::WarningOkCancel), QStringList({kNoRoom, kNoRoom, kNoRoom}));
    EXPECT_EQ(questions.asked.size(), 3);
    EXPECT_FALSE(progress.shown);
}

TEST_F(Backup, RefusesTheDataDirectoryItself)
{
    QMap<QString, QByteArray> before;
    for (const QString &name : files(data()))
        before.insert(name, TestDir::readBytes(data(name)));
    ASSERT_TRUE(QFile::link(data(), dir.file(QStringLiteral("odkaz"))));

    for (const QString &chosen : {data(), dir.file(QStringLiteral("DATA")), dir.file(QStringLiteral("odkaz"))}) {
        questions.asked.clear();
        const transfer::BackupResult result =
            transfer::CopyDatabaseFiles(data(), chosen, progress, questions, transfer::freeRoomOnDrive);
        EXPECT_TRUE(result.refused) << chosen.toStdString();
        EXPECT_TRUE(result.copied.isEmpty());
        ASSERT_EQ(questions.asked.size(), 1);
        EXPECT_EQ(questions.asked.first().kind, ScriptedQuestions::Error);
        EXPECT_TRUE(questions.asked.first().text.contains(QStringLiteral("adresář s daty programu")))
            << questions.asked.first().text.toStdString();
    }
    QMap<QString, QByteArray> after;
    for (const QString &name : files(data()))
        after.insert(name, TestDir::readBytes(data(name)));
    EXPECT_EQ(after, before);
    EXPECT_EQ(progress.showCalls, 0);
}

TEST_F(Backup, ATargetThatCannotBeMadeIsReportedOnce)
{
    TestDir::writeBytes(dir.file(QStringLiteral("soubor")), "x");
    const transfer::BackupResult result = transfer::CopyDatabaseFiles(
        data(), dir.file(QStringLiteral("soubor/zaloha")), progress, questions, transfer::freeRoomOnDrive);
    EXPECT_TRUE(result.refused);
    ASSERT_EQ(questions.asked.size(), 1);
    EXPECT_EQ(questions.asked.first().kind, ScriptedQuestions::Error);
    EXPECT_TRUE(questions.asked.first().text.contains(QStringLiteral("nelze vytvořit"))) << questions.asked.first().text.toStdString();
}

TEST_F(Backup, ReportsEveryFileMissingFromAPartialBackup)
{
    // A folder in the way of two of the files: they cannot be written, the others are.
    QDir().mkpath(target(QStringLiteral("0000000123-3.dbf/obsah")));
    QDir().mkpath(target(QStringLiteral("0000000456-7.dbf/obsah")));
    const transfer::BackupResult result = backup();

    EXPECT_EQ(result.missing, QStringList({QStringLiteral("0000000123-3.dbf"), QStringLiteral("0000000456-7.dbf")}));
    EXPECT_EQ(result.copied.size(), 15);
    EXPECT_EQ(TestDir::readBytes(target(QStringLiteral("0000000456-8.dbf"))),
              TestDir::readBytes(data(QStringLiteral("0000000456-8.dbf"))));
    ASSERT_EQ(questions.asked.size(), 1);
    const QString message = questions.asked.first().text;
    EXPECT_EQ(questions.asked.first().kind, ScriptedQuestions::Error);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Záloha není úplná."))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("\n0000000123-3.dbf\n0000000456-7.dbf\n"))) << message.toStdString();
    // No half-written copy is left beside the files.
    for (const QString &name : files(target()))
        EXPECT_FALSE(name.endsWith(QStringLiteral(".tmp"))) << name.toStdString();
}

TEST_F(Backup, ABackupThatCopiedNothingSaysSoAndWhyOnce)
{
    QString message;
    {
        // The target takes no byte: a full or write-protected disk.
        const FullDiskAfter full(0);
        const transfer::BackupResult result = backup();
        EXPECT_TRUE(result.copied.isEmpty());
        EXPECT_EQ(result.missing.size(), 17);
    }
    ASSERT_EQ(questions.asked.size(), 1);
    message = questions.asked.first().text;
    EXPECT_TRUE(message.startsWith(QStringLiteral("Záloha nebyla vytvořena"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("žádný soubor")));
    EXPECT_TRUE(message.contains(QStringLiteral("Důvod: na disku není dost místa.")));
    EXPECT_LE(message.count(u'\n'), 2) << message.toStdString();
}

} // namespace
