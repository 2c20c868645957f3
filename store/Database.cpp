/*
 * Keeps the eight tables of one database, whose number is part of each file name, and can exchange
 * the whole set for another. OpenDatabase points the table objects at the current number's files
 * and notes in m_available which of them opened. An exchange runs beginNewDatabase, writeNewTable
 * for the eight tables, then installNewDatabase, which writes a journal before it touches the
 * tables in Data; abandonNewDatabase is the way back. The journal's existence is the state these
 * methods share: while it is there, OpenDatabase opens no table, no new database is begun and the
 * work folder is kept.
 */
#include "Database.h"

#include "Config.h"
#include "DbfFormat.h"
#include "FileIo.h"
#include "Journal.h"
#include "OperatorRules.h"
#include "Paths.h"
#include "Schemas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <cerrno>
#include <sys/stat.h>

namespace store {

namespace {

struct OpenFailure
{
    QString name; // file name of the table
    QString message;
    int code = 0;
};

bool isAccessDenied(int code)
{
    return code == EACCES || code == EPERM || code == EROFS;
}

// One message for the tables that did not open: the eight tables of a database locked by another
// program, or on a read-only disk, are one fault, not eight.
QString failureMessage(const QString &ic, const QString &dataDir, const QList<OpenFailure> &failures)
{
    // Example: tables -1 and -2 both locked give one sentence naming the two; if -1 is locked and
    // -2 is refused by its permissions, neither flag survives the loop and the two messages stand
    // one under the other.
    if (failures.isEmpty())
        return QString();
    if (failures.size() == 1)
        return failures.first().message;
    QStringList names;
    bool allLocked = true;
    bool allDenied = true;
    for (const OpenFailure &f : failures) {
        names.append(f.name);
        allLocked = allLocked && f.code == EWOULDBLOCK;
        // The codes must also be equal, since the message gives one reason, that of the first
        // table.
        allDenied = allDenied && isAccessDenied(f.code) && f.code == failures.first().code;
    }
    if (allLocked) {
        return QStringLiteral("Databázi %1 právě používá jiný program (tabulky %2). Zavřete jej a akci "
                              "opakujte; do té doby nejsou tyto listy k dispozici.")
            .arg(ic, names.join(QStringLiteral(", ")));
    }
    if (allDenied) {
        return QStringLiteral("Tabulky databáze %1 (%2) nelze otevřít pro zápis: %3. Zkontrolujte, zda "
                              "adresář \"%4\" a jeho soubory nejsou jen pro čtení.")
            .arg(ic, names.join(QStringLiteral(", ")), reasonText(failures.first().code), dataDir);
    }
    QStringList lines;
    for (const OpenFailure &f : failures)
        lines.append(f.message);
    return QStringLiteral("Některé tabulky databáze %1 nelze otevřít:\n%2").arg(ic, lines.join(u'\n'));
}

QString heldMessage(const QString &path)
{
    return QStringLiteral("Tabulku \"%1\" právě používá jiný program. Databáze nebyla změněna; zavřete ten "
                          "program a akci opakujte.")
        .arg(path);
}

} // namespace

Database::Database(QObject *parent)
    : QObject(parent)
{
    for (int n = 1; n <= kTables; ++n) {
        // The unique_ptr and the QObject parent both own the table: the array is destroyed before
        // the QObject base, and a dying child leaves its parent's list, so it is deleted once.
        auto table = std::make_unique<DbfTable>(this);
        table->setObjectName(QStringLiteral("Dbf1"));
        table->setProperty("sheetTable", n);
        table->setFieldDefs(schemas::sheetFields(n));
        m_tables.at(std::size_t(n - 1)) = std::move(table);
    }
    operator_rules::attach(table(1));
}

Database::~Database()
{
    CloseTables();
}

bool Database::allAvailable() const
{
    for (bool a : m_available) {
        if (!a)
            return false;
    }
    return true;
}

QString Database::dataDir() const
{
    return paths::inProgramDir(QStringLiteral("Data"));
}

QString Database::tablePath(int n) const
{
    // The trailing dot is part of the name given to the table object: DeleteDatabase counts on it
    // when it cuts four characters to get the memo file's name.
    return dataDir() + u'\\' + m_currentIC + QStringLiteral("-%1.dbf.").arg(n);
}

QString Database::OpenDatabase()
{
    // Until a switch to a new database is finished, the tables in Data may belong to two
    // databases: none is opened.
    if (QFileInfo::exists(switchJournalPath())) {
        m_available.fill(false);
        if (onMenuUpdate)
            onMenuUpdate();
        return QStringLiteral("Přechod na novou databázi nebyl dokončen, databázi proto nelze otevřít. Spusťte "
                              "program znovu, přechod se při spuštění dokončí.");
    }
    paths::ensureDir(dataDir());
    QList<OpenFailure> failures;
    for (int n = 1; n <= kTables; ++n) {
        DbfTable &t = table(n);
        // A table still open keeps its old file even when the current number has changed, so a
        // change of number needs CloseTables first.
        if (t.isOpen()) {
            m_available.at(std::size_t(n - 1)) = true;
            continue;
        }
        // The name is set even when there is no file: DeleteDatabase and installNewDatabase take
        // from it which files belong to the database opened last.
        t.setFileName(tablePath(n));
        bool available = false;
        if (t.exists()) {
            available = t.open();
            if (!available)
                failures.append({paths::fileNameOf(t.filePath()), t.errorString(), t.errorCode()});
        }
        m_available.at(std::size_t(n - 1)) = available;
    }
    if (onMenuUpdate)
        onMenuUpdate();
    return failureMessage(m_currentIC, paths::resolve(dataDir()), failures);
}

// A record still being edited is dropped, not posted: DbfTable::close clears the edit buffer.
void Database::CloseTables()
{
    for (int n = 1; n <= kTables; ++n)
        table(n).close();
}

void Database::DeleteDatabase()
{
    CloseTables();
    // The names come from the table objects, not from tablePath(), so the files deleted are those
    // pointed at last, even if the current number was changed since.
    for (int n = 1; n <= kTables; ++n) {
        if (!table(n).fileName().isEmpty())
            paths::removeFile(table(n).fileName());
    }
    for (int n = 1; n <= kTables; ++n) {
        const QString name = table(n).fileName();
        // "123-4.dbf." loses its last four characters, "dbf.", and becomes "123-4.dbt"; the length
        // test keeps the cut within the name.
        if (name.size() >= 4)
            paths::removeFile(name.left(name.size() - 4) + QStringLiteral("dbt"));
    }
}

QString Database::newDatabaseDir() const
{
    return paths::inProgramDir(QStringLiteral("DataNova"));
}

QString Database::switchJournalPath()
{
    // The journal lies inside the work folder, so removing that folder removes it too;
    // beginNewDatabase and abandonNewDatabase look for it before they clear the folder.
    return paths::resolve(paths::inProgramDir(QStringLiteral("DataNova\\Prechod.txt")));
}

QString Database::newTablePath(int n) const
{
    return paths::resolve(newDatabaseDir()) + u'/' + m_newIC + QStringLiteral("-%1.dbf").arg(n);
}

bool Database::beginNewDatabase(const QString &newIC, QString *error)
{
    CloseTables();
    // A switch that could not be finished is finished first, by the next start: its work
    // folder holds what Data still lacks.
    if (QFileInfo::exists(switchJournalPath())) {
        if (error)
            *error = QStringLiteral("Předchozí přechod na novou databázi nebyl dokončen. Spusťte program znovu, přechod "
                                    "se při spuštění dokončí; databáze nebyla změněna.");
        return false;
    }
    m_newIC = newIC.left(10);
    m_newIsEmpty = false;
    const QString work = paths::resolve(newDatabaseDir());
    // What an interrupted run may have left there is no part of any database.
    io::removeTree(work);
    if (!io::makeDirectory(work)) {
        const int err = errno;
        if (error)
            *error = QStringLiteral("Pracovní adresář \"%1\" pro novou databázi nelze vytvořit: %2.").arg(work, reasonText(err));
        return false;
    }
    io::syncDirectory(paths::programDir());
    return true;
}

bool Database::writeNewTable(int n, const QList<QByteArray> &records, QString *error)
{
    return DbfTable::writeTableFile(newTablePath(n), schemas::sheetFields(n), records, error);
}

void Database::abandonNewDatabase()
{
    CloseTables();
    // A switch whose journal is written is no longer given up: the next start finishes it.
    if (!QFileInfo::exists(switchJournalPath()))
        io::removeTree(paths::resolve(newDatabaseDir()));
    m_newIC.clear();
    OpenDatabase();
}

// Runs in three parts: checks that change no table, the list of steps, then the journal and its
// execution. A failure before the journal is written leaves the tables in Data as they were, and
// the caller may still give up the new database.
bool Database::installNewDatabase(QString *error)
{
    const auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    CloseTables();
    if (!paths::ensureDir(dataDir()))
        return fail(QStringLiteral("Adresář \"%1\" nelze vytvořit.").arg(paths::resolve(dataDir())));
    const QString data = paths::resolve(dataDir());
    const QString work = paths::resolve(newDatabaseDir());
    const QString program = paths::programDir();
    // The journal names its files from the program directory.
    const auto relative = [&program](const QString &path) {
        return path.startsWith(program) ? path.mid(program.size()) : path;
    };

    journal::Journal change;
    change.kind = m_newIsEmpty ? QStringLiteral("nova") : QStringLiteral("nacteni");
    change.note = m_newIC;
    QStringList targets;
    // The eight sources are checked before the first rename, or a set could be exchanged in part.
    for (int n = 1; n <= kTables; ++n) {
        const QString source = newTablePath(n);
        if (!QFile::exists(source))
            return fail(QStringLiteral("Tabulka \"%1\" nové databáze chybí.").arg(source));
        targets.append(paths::resolve(dataDir() + u'\\' + m_newIC + QStringLiteral("-%1.dbf").arg(n)));
        change.steps.append({journal::Step::Rename, relative(source), relative(targets.last())});
    }
    // The tables move by rename, which cannot cross from one disk to another.
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(work).constData(), &a) == 0 && ::stat(QFile::encodeName(data).constData(), &b) == 0
        && a.st_dev != b.st_dev) {
        return fail(QStringLiteral("Adresář \"%1\" leží na jiném disku než adresář programu \"%2\"; novou databázi "
                                   "do něj nelze přesunout. Databáze nebyla změněna.")
                        .arg(data, program));
    }
    QStringList previous;
    for (int n = 1; n <= kTables; ++n) {
        if (!table(n).fileName().isEmpty())
            previous.append(table(n).filePath());
    }
    // The program's own locks were given up by CloseTables above, so a lock met here belongs to
    // another holder. With an unchanged number, targets and previous may name the same files,
    // which are then looked at twice.
    for (const QString &path : targets + previous) {
        if (io::heldElsewhere(path))
            return fail(heldMessage(path));
        const QFileInfo existing(path);
        if (existing.exists() && !existing.isFile()) {
            return fail(QStringLiteral("Místo tabulky \"%1\" je adresář nebo jiný soubor, který tabulkou nahradit nelze. "
                                       "Databáze nebyla změněna.")
                            .arg(path));
        }
    }

    // The configuration names the new number only once its tables are in place; the tables of
    // the database opened last go after it, unless they were the ones just replaced.
    const QString oldIC = m_currentIC;
    // Changing from 111 to 222, with the eight table objects named, gives 33 steps: 8 renames,
    // this one, and 8 times 3 removals (old table, old memo file, memo file under the new name).
    // With the number unchanged there are 16: 8 renames and 8 memo files.
    if (m_newIC != oldIC)
        change.steps.append({journal::Step::Config, m_newIC, QString()});
    for (int n = 1; n <= kTables; ++n) {
        const QString name = table(n).fileName();
        if (m_newIC != oldIC && !name.isEmpty()) {
            const QString path = table(n).filePath();
            change.steps.append({journal::Step::Remove, relative(path), QString()});
            change.steps.append({journal::Step::Remove, relative(path.left(path.size() - 3) + QStringLiteral("dbt")), QString()});
        }
        const QString &target = targets.at(n - 1);
        change.steps.append({journal::Step::Remove, relative(target.left(target.size() - 3) + QStringLiteral("dbt")), QString()});
    }

    // From the journal on, the change is made whole: should the program stop part-way, the next
    // start carries the journal out again.
    QString message;
    if (!journal::write(switchJournalPath(), change, &message))
        return fail(message + QStringLiteral(" Databáze nebyla změněna."));
    if (!journal::carryOut(program, change.steps, &message)) {
        return fail(message + QStringLiteral(" Přechod na novou databázi se dokončí při příštím spuštění "
                                             "programu."));
    }
    // Must come before OpenDatabase, which opens nothing while the journal exists.
    finishSwitch();
    m_currentIC = m_newIC;
    m_newIC.clear();
    const QString failures = OpenDatabase();
    // The switch is complete by now: false reports tables that did not open, and m_newIC is
    // already empty, so CreateEmptyDatabase does not try to go back.
    if (!failures.isEmpty())
        return fail(failures);
    return true;
}

void Database::finishSwitch()
{
    // The journal goes first: stopped after this, the program leaves just a work folder that no
    // switch needs, which beginNewDatabase clears.
    journal::remove(switchJournalPath());
    io::removeTree(paths::resolve(paths::inProgramDir(QStringLiteral("DataNova"))));
    io::syncDirectory(paths::programDir());
}

bool Database::CreateEmptyDatabase(const QString &newIC, QString *error)
{
    QString message;
    bool ok = beginNewDatabase(newIC, &message);
    // Set after beginNewDatabase, which resets it; installNewDatabase takes the journal's kind
    // from it.
    m_newIsEmpty = true;
    if (ok) {
        // The one operator record, with the operator table's defaults and save rule.
        DbfTable operatorTable;
        // A table object of its own fills the file, so the eight shared ones keep their names,
        // from which installNewDatabase learns what to remove.
        operatorTable.setFileName(newTablePath(1));
        operatorTable.setSyncEachPost(false);
        operator_rules::attach(operatorTable);
        ok = writeNewTable(1, {}, &message);
        if (ok) {
            // On a table without records edit() turns into append(), which calls the hook for a
            // new record; post() then calls the one before saving. The fields come from the header
            // just written.
            ok = operatorTable.open() && operatorTable.edit() && operatorTable.setValue(u"IC", m_newIC)
                 && operatorTable.post();
            if (!operatorTable.close()) // writes the header and syncs the file
                ok = false;
            if (!ok)
                message = operatorTable.errorString();
        }
        for (int n = 2; ok && n <= kTables; ++n)
            ok = writeNewTable(n, {}, &message);
        if (!ok)
            message += QStringLiteral(" Dosavadní databáze zůstala beze změny.");
    }
    ok = ok && installNewDatabase(&message);
    if (!ok) {
        if (!m_newIC.isEmpty())
            abandonNewDatabase();
        if (error)
            *error = message;
    }
    return ok;
}

} // namespace store
