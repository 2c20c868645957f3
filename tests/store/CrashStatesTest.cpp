// Every state that a kill or a power cut can leave of the program's files during a post, a
// delete, a sort, a load, a new database and a backup, each opened by the program's start: no
// record reported saved may be missing, no table invalid, no database mixed of two.
//
// The steps are recorded through the program's file layer (FileLog); a kill keeps every step
// made, a power cut what was synced and any part of the rest, file by file (see FileLog.h).

#include "store/Config.h"
#include "store/Database.h"
#include "store/DbfTable.h"
#include "store/Paths.h"
#include "store/Recovery.h"
#include "store/Schemas.h"
#include "store/Sort.h"
#include "transfer/Backup.h"
#include "transfer/Load.h"

#include "support/FileLog.h"
#include "support/RecordingProgress.h"
#include "support/Records.h"
#include "support/TestDir.h"
#include "transfer/TransferSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

using namespace store;

namespace {

const QString kOld = QStringLiteral("0000000123");
const QString kNew = QStringLiteral("0000000456");

using Tables = std::array<QList<QByteArray>, 8>;

// What the program's start finds and opens.
struct Started
{
    QStringList messages; // what the start told the user
    QString error;        // a switch it could not finish
    QString ic;           // the number the configuration names
    QString openFailures;
    QStringList warnings;  // damaged headers
    QStringList questions; // offers to remove records that never finished
    Tables tables;         // the live records of the eight tables, as they open
    std::array<bool, 8> open {};
};

QList<QByteArray> liveRecords(const DbfTable &t)
{
    QList<QByteArray> records;
    for (int row = 0; row < t.recordCount(); ++row)
        records.append(t.rowBytes(row).toByteArray());
    return records;
}

// The start of the program on the directory: recovery, the configuration, the database.
Started startUp(const QString &root)
{
    Started s;
    paths::setProgramDir(root);
    DbfTable::setWarningHandler([&s](const QString &w) { s.warnings.append(w); });
    DbfTable::setRepairHandler([&s](const QString &q) {
        s.questions.append(q);
        return false;
    });
    const recovery::Report report = recovery::atStart();
    s.messages = report.messages;
    s.error = report.error;
    if (s.error.isEmpty()) {
        const config::ReadResult config = config::readCurrentIC();
        s.ic = config.currentIC;
        Database db;
        db.setCurrentIC(s.ic);
        s.openFailures = db.OpenDatabase();
        for (int n = 1; n <= 8; ++n) {
            s.open[std::size_t(n - 1)] = db.table(n).isOpen();
            if (db.table(n).isOpen())
                s.tables[std::size_t(n - 1)] = liveRecords(db.table(n));
        }
        db.CloseTables();
    }
    DbfTable::setWarningHandler({});
    DbfTable::setRepairHandler({});
    return s;
}

// A database of eight small tables whose records carry the label.
void writeDatabase(const QString &root, const QString &ic, const QString &label)
{
    const QString data = root + QStringLiteral("Data/") + ic;
    writeSheet(data + QStringLiteral("-1.dbf"), 1, {{{QStringLiteral("IC"), ic}, {QStringLiteral("Nazev"), label}}});
    writeSheet(data + QStringLiteral("-2.dbf"), 2,
               {{{QStringLiteral("IC"), ic}, {QStringLiteral("IDF"), QStringLiteral("333333331")}, {QStringLiteral("Nazev"), label}},
                {{QStringLiteral("IC"), ic}, {QStringLiteral("IDF"), QStringLiteral("111111111")}, {QStringLiteral("Nazev"), label}},
                {{QStringLiteral("IC"), ic}, {QStringLiteral("IDF"), QStringLiteral("222222221")}, {QStringLiteral("Nazev"), label}}});
    for (int n = 3; n <= 8; ++n) {
        writeSheet(data + QStringLiteral("-%1.dbf").arg(n), n,
                   {{{QStringLiteral("IC"), ic}, {QStringLiteral("IdfProv"), QStringLiteral("111111111")}},
                    {{QStringLiteral("IC"), ic}, {QStringLiteral("IdfProv"), QStringLiteral("222222221")}}});
    }
}

// A program directory with the database kOld, current, and the work files a stopped run of an
// older version could leave.
QString prepareProgramDir(const QTemporaryDir &dir)
{
    const QString root = dir.path() + u'/';
    paths::setProgramDir(root);
    writeDatabase(root, kOld, QStringLiteral("stará"));
    config::writeCurrentIC(kOld);
    return root;
}

QString describe(const Tables &t)
{
    QStringList sizes;
    for (const auto &records : t)
        sizes.append(QString::number(records.size()));
    return sizes.join(u' ');
}

// Checks a state found at start against what may be there; an empty text when it is sound.
using Check = std::function<QString(const Started &s, const QStringList &marks, const QString &root)>;

// What every start must find: no table damaged, the database named open whole, no work folder
// of the switch left.
QString soundStart(const Started &s, const QString &root)
{
    if (!s.error.isEmpty())
        return QStringLiteral("the start could not finish: ") + s.error;
    if (!s.warnings.isEmpty())
        return QStringLiteral("a damaged table: ") + s.warnings.join(u'\n');
    if (!s.openFailures.isEmpty())
        return QStringLiteral("tables fail to open: ") + s.openFailures;
    for (int n = 1; n <= 8; ++n) {
        if (!s.open[std::size_t(n - 1)])
            return QStringLiteral("table -%1 of %2 is missing").arg(n).arg(s.ic);
    }
    if (QFileInfo::exists(root + QStringLiteral("DataNova")))
        return QStringLiteral("DataNova is left");
    for (const QString &work : {QStringLiteral("Data/BuffHlp.dbf"), QStringLiteral("Data/Sumace.dbf"),
                                QStringLiteral("TEMP/Struktura.dbf")}) {
        if (QFileInfo::exists(root + work))
            return work + QStringLiteral(" is left");
    }
    return QString();
}

struct Explored
{
    qsizetype states = 0;
    QStringList failures;
};

Explored explore(const FileLog &log, const Check &check)
{
    EXPECT_EQ(log.foreignFiles, 0);
    Explored result;
    const QList<FileLog::State> states = log.powerCutStates();
    result.states = states.size();
    QTemporaryDir crash;
    const QString root = crash.path() + u'/';
    for (const FileLog::State &state : states) {
        FileLog::materialize(state.tree, root);
        const Started s = startUp(root);
        QString failure = soundStart(s, root);
        if (failure.isEmpty())
            failure = check(s, state.marks, root);
        if (!failure.isEmpty() && result.failures.size() < 5) {
            const FileLog::Op &op = log.ops().at(std::max(0, state.point - 1));
            result.failures.append(QStringLiteral("after step %1 (kind %2, %3 %4), marks [%5]: %6")
                                       .arg(state.point)
                                       .arg(int(op.kind))
                                       .arg(op.path, op.to, state.marks.join(u','), failure));
        }
    }
    return result;
}

void report(const char *operation, const Explored &explored)
{
    std::cout << "[ crash    ] " << operation << ": " << explored.states << " states" << std::endl;
    EXPECT_GT(explored.states, 1) << operation;
    EXPECT_TRUE(explored.failures.isEmpty()) << operation << ":\n" << explored.failures.join(u'\n').toStdString();
}

// The tables of a database as they open, in a directory of its own.
Tables tablesOf(const QString &root)
{
    return startUp(root).tables;
}

class CrashStates : public ::testing::Test
{
protected:
    void SetUp() override { root = prepareProgramDir(dir); }
    void TearDown() override { paths::setProgramDir(QString()); }

    QTemporaryDir dir;
    QString root;
};

TEST_F(CrashStates, Post)
{
    const Tables before = tablesOf(root);
    QList<QByteArray> posted;
    {
        FileLog log(root); // before the tables are opened, to know their files
        Database db;
        db.setCurrentIC(kOld);
        ASSERT_TRUE(db.OpenDatabase().isEmpty());
        DbfTable &t = db.table(2);
        for (const char *idf : {"444444441", "555555551"}) {
            ASSERT_TRUE(t.append() && t.setValue(u"IDF", QString::fromLatin1(idf)) && t.post());
            posted.append(t.rowBytes(t.row()).toByteArray());
            log.mark(QStringLiteral("post"));
        }
        // A change of a record in place, and the close that writes the header.
        ASSERT_TRUE(t.first() && t.edit() && t.setValue(u"Nazev", QStringLiteral("změněno")) && t.post());
        const QByteArray changed = t.rowBytes(0).toByteArray();
        log.mark(QStringLiteral("edit"));
        db.CloseTables();
        log.stop();
        report("post", explore(log, [&](const Started &s, const QStringList &marks, const QString &) {
            for (int n = 1; n <= 8; ++n) {
                if (n != 2 && s.tables[std::size_t(n - 1)] != before[std::size_t(n - 1)])
                    return QStringLiteral("table -%1 changed").arg(n);
            }
            QList<QByteArray> records = s.tables[1];
            const qsizetype saved = marks.count(QStringLiteral("post"));
            if (records.size() < before[1].size() + saved)
                return QStringLiteral("a record reported saved is missing (%1 records)").arg(records.size());
            if (records.size() > before[1].size() + posted.size())
                return QStringLiteral("a record that was never posted is shown");
            if (records.first() == changed)
                records.first() = before[1].first(); // the change, whole or not at all
            else if (marks.contains(QStringLiteral("edit")))
                return QStringLiteral("the change reported saved is missing");
            if (records != before[1] + posted.mid(0, records.size() - before[1].size()))
                return QStringLiteral("the records are not those posted");
            return QString();
        }));
    }
}

TEST_F(CrashStates, Delete)
{
    const Tables before = tablesOf(root);
    FileLog log(root);
    Database db;
    db.setCurrentIC(kOld);
    ASSERT_TRUE(db.OpenDatabase().isEmpty());
    ASSERT_TRUE(db.table(3).first() && db.table(3).deleteRecord());
    log.mark(QStringLiteral("deleted"));
    db.CloseTables();
    log.stop();
    report("delete", explore(log, [&](const Started &s, const QStringList &marks, const QString &) {
        const QList<QByteArray> &records = s.tables[2];
        if (records == before[2] && !marks.contains(QStringLiteral("deleted")))
            return QString();
        if (records == before[2].mid(1))
            return QString();
        return QStringLiteral("table -3 holds %1 records").arg(records.size());
    }));
}

TEST_F(CrashStates, SortAndAPostAfterIt)
{
    const Tables before = tablesOf(root);
    QList<QByteArray> sorted = {before[1].at(1), before[1].at(2), before[1].at(0)}; // by IDF
    FileLog log(root);
    Database db;
    db.setCurrentIC(kOld);
    ASSERT_TRUE(db.OpenDatabase().isEmpty());
    DbfTable &t = db.table(2);
    ASSERT_EQ(SortTable(t, QStringLiteral("IDF"), NoKey, NoKey, nullptr), QString());
    log.mark(QStringLiteral("sorted"));
    ASSERT_TRUE(t.append() && t.setValue(u"IDF", QStringLiteral("999999991")) && t.post());
    const QByteArray posted = t.rowBytes(t.row()).toByteArray();
    log.mark(QStringLiteral("post"));
    db.CloseTables();
    log.stop();
    report("sort", explore(log, [&](const Started &s, const QStringList &marks, const QString &) {
        QList<QByteArray> records = s.tables[1];
        if (!records.isEmpty() && records.last() == posted)
            records.removeLast();
        else if (marks.contains(QStringLiteral("post")))
            return QStringLiteral("the record posted after the sort is missing");
        if (records != before[1] && records != sorted)
            return QStringLiteral("table -2 holds other records (%1)").arg(records.size());
        return QString();
    }));
}

// A switch to another database: the start finds the old one or the new one, whole, and named
// by the configuration, and says which when the switch was stopped.
Check switchCheck(const QString &oldIC, const Tables &oldTables, const QString &newIC, const Tables &newTables)
{
    return [=](const Started &s, const QStringList &marks, const QString &root) {
        const bool isOld = s.ic == oldIC && s.tables == oldTables;
        const bool isNew = s.ic == newIC && s.tables == newTables;
        if (!isOld && !isNew)
            return QStringLiteral("a mixed database: %1 with tables %2").arg(s.ic, describe(s.tables));
        if (!isNew && marks.contains(QStringLiteral("done")))
            return QStringLiteral("the new database reported done is not there");
        for (const QString &m : s.messages) {
            if (!m.contains(s.ic))
                return QStringLiteral("the start does not say which database is open: ") + m;
        }
        if (oldIC != newIC) {
            // The database that is not current is gone or never came.
            const QString other = isOld ? newIC : oldIC;
            for (int n = 1; n <= 8; ++n) {
                if (QFileInfo::exists(root + QStringLiteral("Data/%1-%2.dbf").arg(other).arg(n)))
                    return QStringLiteral("table -%1 of %2 is left").arg(n).arg(other);
            }
        }
        return QString();
    };
}

TEST_F(CrashStates, Load)
{
    // A backup of another database in a folder of the program directory.
    QTemporaryDir source;
    const QString sourceRoot = source.path() + u'/';
    writeDatabase(sourceRoot, QStringLiteral("0000000999"), QStringLiteral("zdroj"));
    paths::setProgramDir(root);
    QDir().rename(sourceRoot + QStringLiteral("Data"), root + QStringLiteral("zaloha"));

    const Tables before = tablesOf(root);
    Database db;
    db.setCurrentIC(kOld);
    ASSERT_TRUE(db.OpenDatabase().isEmpty());
    transfer::SourceSet set;
    QString error;
    ASSERT_TRUE(set.read(root + QStringLiteral("zaloha/0000000999"), db, &error)) << error.toStdString();
    RecordingProgress progress;
    ScriptedQuestions questions;
    transfer::LoadOptions options;
    options.withoutVariable = false;
    FileLog log(root);
    ASSERT_TRUE(transfer::transferSourceSet(db, set, options, progress, questions, &error)) << error.toStdString();
    log.mark(QStringLiteral("done"));
    db.CloseTables();
    log.stop();
    const Tables after = tablesOf(root);
    ASSERT_NE(after, before);
    report("load", explore(log, switchCheck(kOld, before, kOld, after)));
}

TEST_F(CrashStates, NewDatabase)
{
    const Tables before = tablesOf(root);
    Database db;
    db.setCurrentIC(kOld);
    ASSERT_TRUE(db.OpenDatabase().isEmpty());
    FileLog log(root);
    QString error;
    ASSERT_TRUE(db.CreateEmptyDatabase(kNew, &error)) << error.toStdString();
    log.mark(QStringLiteral("done"));
    db.CloseTables();
    log.stop();
    const Tables after = tablesOf(root);
    report("new database", explore(log, switchCheck(kOld, before, kNew, after)));
}

TEST_F(CrashStates, Backup)
{
    // A previous backup of other contents in the folder.
    QTemporaryDir previous;
    writeDatabase(previous.path() + u'/', kOld, QStringLiteral("předchozí"));
    paths::setProgramDir(root);
    QDir().rename(previous.path() + QStringLiteral("/Data"), root + QStringLiteral("zaloha"));
    const QString folder = root + QStringLiteral("zaloha");
    const auto backupTables = [](const QString &at) {
        Tables t;
        for (int n = 1; n <= 8; ++n) {
            DbfTable table;
            table.setFileName(at + QStringLiteral("/%1-%2.dbf").arg(kOld).arg(n));
            table.setReadOnly(true);
            if (table.open())
                t[std::size_t(n - 1)] = liveRecords(table);
        }
        return t;
    };
    const Tables old = backupTables(folder);
    const Tables data = tablesOf(root);

    FileLog log(root);
    RecordingProgress progress;
    ScriptedQuestions questions;
    const transfer::BackupResult result = transfer::CopyDatabaseFiles(root + QStringLiteral("Data"), folder, progress,
                                                                      questions, [](const QString &) { return qint64(1) << 40; });
    ASSERT_EQ(result.copied.size(), 8);
    log.mark(QStringLiteral("done"));
    log.stop();
    ASSERT_NE(backupTables(folder), old);

    report("backup", explore(log, [&](const Started &s, const QStringList &marks, const QString &at) {
        if (s.tables != data)
            return QStringLiteral("the database changed");
        // What a load from the folder or the next backup into it does first.
        QString error;
        if (!transfer::finishInterruptedBackup(at + QStringLiteral("zaloha"), &error))
            return QStringLiteral("the backup cannot be finished: ") + error;
        const Tables found = backupTables(at + QStringLiteral("zaloha"));
        if (found == data)
            return QString();
        if (found == old && !marks.contains(QStringLiteral("done")))
            return QString();
        return QStringLiteral("the backup holds tables of two databases: %1").arg(describe(found));
    }));
}

// A real kill at each rename of a load and of a new database: a child process does the work and
// ends itself right after the rename, as a kill would; the start finds the old database or the
// new one and says which.
class Killed : public CrashStates
{
protected:
    // Runs the work in a child process ended after the given step; false when the child did
    // not end there.
    static bool runKilledAfter(const QString &root, int step, const std::function<void()> &work)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            FileLog log(root);
            int steps = 0;
            log.afterOp = [&](const FileLog::Op &) {
                if (++steps == step)
                    ::_exit(0);
            };
            work();
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    void killAtEveryRename(const QString &newIC, const std::function<void(Database &)> &work)
    {
        const Tables before = tablesOf(root);
        // The steps of the whole work, once, on a copy.
        QTemporaryDir dry;
        const QString dryRoot = dry.path() + u'/';
        FileLog::materialize(FileLog::readTree(root), dryRoot);
        QList<int> renames;
        Tables after;
        {
            paths::setProgramDir(dryRoot);
            Database db;
            db.setCurrentIC(kOld);
            db.OpenDatabase();
            FileLog log(dryRoot);
            work(db);
            db.CloseTables();
            log.stop();
            for (int i = 0; i < log.ops().size(); ++i) {
                if (log.ops().at(i).kind == FileLog::Op::Rename)
                    renames.append(i + 1);
            }
            after = tablesOf(dryRoot);
        }
        ASSERT_GE(renames.size(), 9);
        const FileLog::Tree initial = FileLog::readTree(root);
        const Check check = switchCheck(kOld, before, newIC, after);
        int finished = 0;
        int undone = 0;
        for (int step : renames) {
            QTemporaryDir run;
            const QString runRoot = run.path() + u'/';
            FileLog::materialize(initial, runRoot);
            paths::setProgramDir(runRoot);
            ASSERT_TRUE(runKilledAfter(runRoot, step, [&] {
                Database db;
                db.setCurrentIC(kOld);
                db.OpenDatabase();
                work(db);
            })) << step;
            const Started s = startUp(runRoot);
            QString failure = soundStart(s, runRoot);
            if (failure.isEmpty())
                failure = check(s, {}, runRoot);
            EXPECT_TRUE(failure.isEmpty()) << "killed after step " << step << ": " << failure.toStdString();
            // Every stop at a rename is said, with the database then open.
            ASSERT_EQ(s.messages.size(), 1) << "killed after step " << step;
            if (s.tables == after && s.ic == newIC) {
                EXPECT_TRUE(s.messages.first().contains(QStringLiteral("dokončeno: otevřena je"))) << s.messages.first().toStdString();
                ++finished;
            } else {
                EXPECT_TRUE(s.messages.first().contains(QStringLiteral("otevřena je původní databáze ") + kOld))
                    << s.messages.first().toStdString();
                ++undone;
            }
        }
        std::cout << "[ crash    ] killed at " << renames.size() << " renames: " << finished << " finished, " << undone
                  << " undone" << std::endl;
        EXPECT_GT(finished, 0);
        EXPECT_GT(undone, 0);
    }
};

TEST_F(Killed, AtEveryRenameOfALoadTheStartFindsTheOldOrTheNewDatabase)
{
    QTemporaryDir source;
    writeDatabase(source.path() + u'/', QStringLiteral("0000000999"), QStringLiteral("zdroj"));
    const QString base = source.path() + QStringLiteral("/Data/0000000999");
    paths::setProgramDir(root);
    killAtEveryRename(kOld, [&](Database &db) {
        transfer::SourceSet set;
        QString error;
        ASSERT_TRUE(set.read(base, db, &error));
        RecordingProgress progress;
        ScriptedQuestions questions;
        ASSERT_TRUE(transfer::transferSourceSet(db, set, transfer::LoadOptions(), progress, questions, &error));
    });
}

TEST_F(Killed, AtEveryRenameOfANewDatabaseTheStartFindsTheOldOrTheNewDatabase)
{
    killAtEveryRename(kNew, [&](Database &db) {
        QString error;
        ASSERT_TRUE(db.CreateEmptyDatabase(kNew, &error)) << error.toStdString();
    });
}

} // namespace
