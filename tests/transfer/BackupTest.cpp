/*
 * Runs the database backup inside a temporary program directory and checks the files it leaves,
 * the result it returns and the messages it shows. SetUp fills Data with sixteen tables and a work
 * file; most tests then call backup(), which copies Data into zaloha with scripted answers and
 * recorded progress, and compare bytes and texts. Free room is told by a function passed in, while
 * FullDiskAfter makes the writing itself fail for as long as it is in scope. The list
 * questions.asked grows with each message, so tests that run several backups clear it in between.
 */
#include "TransferSupport.h"

#include "support/RecordingProgress.h"
#include "support/TestDir.h"

#include "store/Database.h"
#include "store/FileIo.h"
#include "store/Journal.h"
#include "store/Paths.h"
#include "store/Schemas.h"
#include "transfer/Backup.h"
#include "transfer/Load.h"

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
            // Each of the sixteen tables gets a live record and one marked with "*", so a copy
            // that left deleted records out would not match its source byte for byte.
            for (int n = 1; n <= 8; ++n)
                writeRecords(data(QStringLiteral("%1-%2.dbf").arg(ic, QString::number(n))), store::schemas::sheetFields(n),
                             {{{QStringLiteral("IC"), ic}}, {{QStringLiteral("*"), QStringLiteral("*")}, {QStringLiteral("IC"), ic}}});
        }
        TestDir::writeBytes(data(QStringLiteral("Sumace.dbf")), QByteArray("work"));
    }

    QString data(const QString &name = QString()) const { return dir.file(QStringLiteral("Data/") + name); }
    QString target(const QString &name = QString()) const { return dir.file(QStringLiteral("zaloha/") + name); }

    // The default room is 1 << 40 bytes, about a million megabytes, so the question about free
    // room does not come up unless a test passes its own function. The target folder need not
    // exist beforehand.
    transfer::BackupResult backup(const transfer::FreeRoom &room = [](const QString &) { return qint64(1) << 40; })
    {
        return transfer::CopyDatabaseFiles(data(), target(), progress, questions, room);
    }

    // Hidden files are listed too, so a leftover work copy whose name starts with a dot shows up
    // in the comparisons. Subfolders are not listed.
    static QStringList files(const QString &directory)
    {
        return QDir(directory).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    }

    TestDir dir;
    RecordingProgress progress;
    ScriptedQuestions questions;
};

TEST_F(Backup, CopiesEveryTableOfBothOperatorsByteForByteAndNoWorkFile)
{
    // Together with Sumace.dbf from SetUp, these must all stay behind: a hidden file, a work
    // table, an unfinished copy, a file of another type and a table one folder lower.
    TestDir::writeBytes(data(QStringLiteral(".skryty")), "hidden");
    TestDir::writeBytes(data(QStringLiteral("BuffHlp.dbf")), "work");
    TestDir::writeBytes(data(QStringLiteral(".0000000123-2.dbf.tmp")), "work");
    TestDir::writeBytes(data(QStringLiteral("poznamka.txt")), "no table");
    QDir().mkpath(data(QStringLiteral("podadresar")));
    TestDir::writeBytes(data(QStringLiteral("podadresar/x.dbf")), "below");

    const transfer::BackupResult result = backup();
    EXPECT_FALSE(result.refused || result.cancelled);
    EXPECT_TRUE(result.missing.isEmpty());
    // Built by number and then by table, which is also the order of the names, so the same list
    // serves for the message, the sorted folder listing and result.copied.
    QStringList expected;
    for (const QString &ic : {QStringLiteral("0000000123"), QStringLiteral("0000000456")}) {
        for (int n = 1; n <= 8; ++n)
            expected.append(QStringLiteral("%1-%2.dbf").arg(ic).arg(n));
    }
    // The user is told where the backup went and what it holds.
    EXPECT_EQ(questions.texts(ScriptedQuestions::Information),
              QStringList({QStringLiteral("Záloha databáze je hotova.\nDo adresáře \"%1\" bylo zkopírováno 16 souborů:\n%2")
                               .arg(QDir::cleanPath(target()), expected.join(u'\n'))}));
    EXPECT_EQ(questions.asked.size(), 1);
    EXPECT_EQ(files(target()), expected);
    EXPECT_EQ(result.copied, expected);
    for (const QString &name : expected)
        EXPECT_EQ(TestDir::readBytes(target(name)), TestDir::readBytes(data(name))) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target(QStringLiteral("podadresar"))));

    EXPECT_EQ(progress.captions, QStringList({QStringLiteral("Probíhá kopírování databáze...")}));
    // The maximum is one less than the number of files, 15 for 16, and the bar has to end exactly
    // on it.
    EXPECT_EQ(progress.maximum, 15);
    EXPECT_EQ(progress.position(), 15);
    EXPECT_FALSE(progress.shown);
}

// The message's words follow the count, and a long list of files is cut.
TEST_F(Backup, TheMessageNamesTheFolderAndTheFilesCopied)
{
    // The Czech wording has three forms: for 1, for 2 to 4 and for 5 or more. The list takes at
    // most 20 lines: 20 files are all named, while 21 give 19 names and a closing line for the
    // other 2, and 26 leave 7. The closing line therefore never has to speak of a single file.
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
        // The tables from SetUp and those of the case before would otherwise be counted as well.
        QDir(data()).removeRecursively();
        QDir(target()).removeRecursively();
        QStringList names;
        for (int i = 0; i < c.files; ++i) {
            // Padding to ten digits makes the alphabetical order equal to the numeric one, so the
            // first c.listed names are those the message is expected to show.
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

// The copies replace the previous backup only once all of them are made: a full disk leaves
// the previous backup whole, not some of its tables deleted or replaced.
TEST_F(Backup, OnAFullDiskThePreviousBackupStaysWhole)
{
    backup();
    QMap<QString, QByteArray> previous;
    for (const QString &name : files(target()))
        previous.insert(name, TestDir::readBytes(target(name)));
    // Every source table grows by 500 bytes, so a single new table reaching the target would
    // differ from the previous backup.
    for (const QString &name : files(data()))
        TestDir::writeBytes(data(name), TestDir::readBytes(data(name)) + QByteArray(500, 'n'));

    // backup() still reports plenty of free room, so the shortage is met only while writing. The
    // three amounts let it strike at different points of the copying.
    for (const qint64 room : {0, 3000, 15000}) {
        questions.asked.clear();
        {
            const FullDiskAfter full(room);
            const transfer::BackupResult result = backup();
            EXPECT_TRUE(result.copied.isEmpty()) << room;
        }
        // Hidden files are included: the maps are equal only if no work copy or other file was
        // left beside the tables.
        QMap<QString, QByteArray> now;
        for (const QString &name : QDir(target()).entryList(QDir::Files | QDir::Hidden))
            now.insert(name, TestDir::readBytes(target(name)));
        EXPECT_EQ(now, previous) << room;
        ASSERT_EQ(questions.asked.size(), 1);
        EXPECT_TRUE(questions.asked.first().text.contains(QStringLiteral("není dost místa")))
            << questions.asked.first().text.toStdString();
    }
}

// A backup stopped after its copies were made, before all took their places, is finished by
// a load from its folder, which then reads the whole new backup.
TEST_F(Backup, AnInterruptedBackupIsFinishedBeforeALoadReadsIt)
{
    backup();
    // Sets up by hand the state after a stop. The journal lists eight renames, of which the first
    // three are already done: tables 1 to 3 are new and have no work file left, tables 4 to 8 are
    // still old with the new copy beside them. Finishing must therefore accept a step whose source
    // file is gone.
    store::journal::Journal change;
    for (int n = 1; n <= 8; ++n) {
        const QString name = QStringLiteral("0000000123-%1.dbf").arg(n);
        const QString work = store::io::workNameBeside(target(name));
        writeRecords(work, store::schemas::sheetFields(n), {{{QStringLiteral("IC"), QStringLiteral("0000000777")}}});
        // The steps hold bare file names without a folder; here both names belong to the target
        // folder.
        change.steps.append({store::journal::Step::Rename, store::paths::fileNameOf(work), name});
        if (n <= 3) { // these took their places before the stop
            ASSERT_TRUE(store::io::renamePath(work, target(name)));
        }
    }
    QString error;
    ASSERT_TRUE(store::journal::write(transfer::backupJournalPath(target()), change, &error));

    store::Database db;
    transfer::SourceSet set;
    // The set is named by what its files have in common, the path up to the number, without
    // "-1.dbf" and the like.
    ASSERT_TRUE(set.read(target(QStringLiteral("0000000123")), db, &error)) << error.toStdString();
    // Finishing the backup does not fail the load; the user learns of it from a single warning.
    ASSERT_EQ(set.warnings().size(), 1);
    EXPECT_TRUE(set.warnings().first().contains(QStringLiteral("bylo přerušeno"))) << set.warnings().first().toStdString();
    // Only the new copies carry 0000000777, so a table left from the old backup would show
    // 0000000123 here.
    for (int n = 1; n <= 8; ++n) {
        ASSERT_NE(set.table(n), nullptr);
        EXPECT_EQ(set.table(n)->value(0, set.table(n)->fieldIndex(u"IC")), QStringLiteral("0000000777")) << n;
    }
    EXPECT_FALSE(QFileInfo::exists(transfer::backupJournalPath(target())));
    for (const QString &name : QDir(target()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(name.endsWith(QStringLiteral(".tmp"))) << name.toStdString();
}

TEST_F(Backup, ReplacesAnOlderBackupsFilesAndKeepsTheOthers)
{
    // The older file is no valid table, so this also shows that replacing a file does not depend
    // on reading it.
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
    // The capitals matter: sorted by character code, B.dbf and D.dbf would come before a.dbf, and
    // the room values scripted below would meet the wrong files.
    for (const char *name : {"c.dbf", "a.dbf", "D.dbf"})
        TestDir::writeBytes(data(QLatin1String(name)), QByteArray(300, 'x')); // needs 256 bytes
    TestDir::writeBytes(data(QStringLiteral("B.dbf")), QByteArray(100, 'x')); // needs none
    TestDir::writeBytes(target(QStringLiteral("a.dbf")), "previous backup");

    // Room for "a.dbf"; none for "B.dbf", which needs none; then twice too little for "c.dbf"
    // until the user makes room; then too little for "D.dbf", and the user gives up.
    QList<qint64> room = {256, 0, 255, 10, 256, 100};
    // Each call takes the next value. 256 is just enough for a.dbf; 255 and 10 fail c.dbf and use
    // up the two true answers before 256 lets it through; 100 for D.dbf meets the false one. Once
    // the list is used up the room is 0, so a needless extra check does not pass unnoticed for a
    // file that needs room.
    const auto scripted = [&room](const QString &) { return room.isEmpty() ? 0 : room.takeFirst(); };
    questions.answers = {true, true, false};
    const transfer::BackupResult result = backup(scripted);

    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(questions.texts(ScriptedQuestions::WarningOkCancel), QStringList({kNoRoom, kNoRoom, kNoRoom}));
    EXPECT_EQ(questions.asked.size(), 3);
    EXPECT_FALSE(progress.shown);
    // Given up, the backup replaced nothing: the previous one stays as it was, with no copy left.
    EXPECT_TRUE(result.copied.isEmpty());
    // By the time the user gives up, a.dbf, B.dbf and c.dbf have had their turn, yet none of them
    // may show in the target, not even as a hidden work copy.
    EXPECT_EQ(QDir(target()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("a.dbf")}));
    EXPECT_EQ(TestDir::readBytes(target(QStringLiteral("a.dbf"))), QByteArray("previous backup"));
}

TEST_F(Backup, RefusesTheDataDirectoryItself)
{
    QMap<QString, QByteArray> before;
    for (const QString &name : files(data()))
        before.insert(name, TestDir::readBytes(data(name)));
    ASSERT_TRUE(QFile::link(data(), dir.file(QStringLiteral("odkaz"))));

    // Three ways to name the same directory: its own path, a spelling that differs only in case,
    // and a symbolic link. A plain comparison of the paths would miss the last two, and the backup
    // would then write over its own source.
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
    // The refusal comes before the progress window is first shown.
    EXPECT_EQ(progress.showCalls, 0);
}

TEST_F(Backup, ATargetThatCannotBeMadeIsReportedOnce)
{
    // A plain file stands where the parent folder would have to be, so the target cannot be
    // created whatever rights the user has.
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

    // A table that cannot be put in place does not stop the others: 16 less 2 makes 14, and
    // 0000000456-8.dbf, which comes after both obstacles, is copied. A full disk is treated
    // otherwise and replaces nothing.
    EXPECT_EQ(result.missing, QStringList({QStringLiteral("0000000123-3.dbf"), QStringLiteral("0000000456-7.dbf")}));
    EXPECT_EQ(result.copied.size(), 14);
    EXPECT_EQ(TestDir::readBytes(target(QStringLiteral("0000000456-8.dbf"))),
              TestDir::readBytes(data(QStringLiteral("0000000456-8.dbf"))));
    ASSERT_EQ(questions.asked.size(), 1);
    const QString message = questions.asked.first().text;
    EXPECT_EQ(questions.asked.first().kind, ScriptedQuestions::Error);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Záloha není úplná."))) << message.toStdString();
    // The line breaks around the names check that the two stand on lines of their own, next to
    // each other and in order.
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
        // All sixteen tables count as missing from the new backup, since not one was copied.
        EXPECT_EQ(result.missing.size(), 16);
    }
    ASSERT_EQ(questions.asked.size(), 1);
    message = questions.asked.first().text;
    EXPECT_TRUE(message.startsWith(QStringLiteral("Záloha nebyla vytvořena"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("žádný soubor")));
    EXPECT_TRUE(message.contains(QStringLiteral("Důvod: na disku není dost místa.")));
    // Naming the sixteen files would take more than two line breaks, so this holds the message to
    // one reason for all of them.
    EXPECT_LE(message.count(u'\n'), 2) << message.toStdString();
}

} // namespace
