#include "Database.h"

#include "Config.h"
#include "DbfFormat.h"
#include "FileIo.h"
#include "OperatorRules.h"
#include "Paths.h"
#include "Schemas.h"

#include <QDir>
#include <QFile>
#include <QVariant>

#include <cerrno>
#include <cstdio>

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
    return dataDir() + u'\\' + m_currentIC + QStringLiteral("-%1.dbf.").arg(n);
}

QString Database::OpenDatabase()
{
    paths::ensureDir(dataDir());
    QList<OpenFailure> failures;
    for (int n = 1; n <= kTables; ++n) {
        DbfTable &t = table(n);
        if (t.isOpen()) {
            m_available.at(std::size_t(n - 1)) = true;
            continue;
        }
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

void Database::CloseTables()
{
    for (int n = 1; n <= kTables; ++n)
        table(n).close();
}

void Database::DeleteDatabase()
{
    CloseTables();
    for (int n = 1; n <= kTables; ++n) {
        if (!table(n).fileName().isEmpty())
            paths::removeFile(table(n).fileName());
    }
    for (int n = 1; n <= kTables; ++n) {
        const QString name = table(n).fileName();
        if (name.size() >= 4)
            paths::removeFile(name.left(name.size() - 4) + QStringLiteral("dbt"));
    }
}

QString Database::newDatabaseDir() const
{
    return paths::inProgramDir(QStringLiteral("DataNova"));
}

QString Database::newTablePath(int n) const
{
    return paths::resolve(newDatabaseDir()) + u'/' + m_newIC + QStringLiteral("-%1.dbf").arg(n);
}

bool Database::beginNewDatabase(const QString &newIC, QString *error)
{
    CloseTables();
    m_newIC = newIC.left(10);
    const QString work = paths::resolve(newDatabaseDir());
    // What an interrupted run may have left there is no part of any database.
    QDir(work).removeRecursively();
    if (!QDir().mkpath(work)) {
        if (error)
            *error = QStringLiteral("Pracovní adresář \"%1\" pro novou databázi nelze vytvořit.").arg(work);
        return false;
    }
    return true;
}

bool Database::writeNewTable(int n, const QList<QByteArray> &records, QString *error)
{
    return DbfTable::writeTableFile(newTablePath(n), schemas::sheetFields(n), records, error);
}

void Database::abandonNewDatabase()
{
    CloseTables();
    QDir(paths::resolve(newDatabaseDir())).removeRecursively();
    m_newIC.clear();
    OpenDatabase();
}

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

    QStringList targets;
    for (int n = 1; n <= kTables; ++n) {
        const QString work = newTablePath(n);
        if (!QFile::exists(work))
            return fail(QStringLiteral("Tabulka \"%1\" nové databáze chybí.").arg(work));
        targets.append(paths::resolve(dataDir() + u'\\' + m_newIC + QStringLiteral("-%1.dbf").arg(n)));
    }
    QStringList previous;
    for (int n = 1; n <= kTables; ++n) {
        if (!table(n).fileName().isEmpty())
            previous.append(table(n).filePath());
    }
    for (const QString &path : targets + previous) {
        if (io::heldElsewhere(path))
            return fail(heldMessage(path));
    }

    // The number first: should anything below fail, the configuration still names a database
    // that exists, the previous one, which is then named again.
    const QString oldIC = m_currentIC;
    QString message;
    if (!config::writeCurrentIC(m_newIC, &message))
        return fail(message + QStringLiteral(" Databáze nebyla změněna."));

    for (int n = 1; n <= kTables; ++n) {
        const QString work = newTablePath(n);
        if (std::rename(QFile::encodeName(work).constData(), QFile::encodeName(targets.at(n - 1)).constData()) != 0) {
            const int err = errno;
            if (n == 1)
                config::writeCurrentIC(oldIC);
            return fail(QStringLiteral("Tabulku \"%1\" nové databáze nelze přesunout do \"%2\": %3.")
                            .arg(work, targets.at(n - 1), reasonText(err)));
        }
    }
    io::syncDirectory(paths::resolve(dataDir()));

    // The tables of the database opened last go, unless they were the ones just replaced.
    if (m_newIC != oldIC)
        DeleteDatabase();
    for (const QString &target : std::as_const(targets))
        paths::removeFile(target.left(target.size() - 3) + QStringLiteral("dbt"));
    QDir(paths::resolve(newDatabaseDir())).removeRecursively();
    m_currentIC = m_newIC;
    m_newIC.clear();
    const QString failures = OpenDatabase();
    if (!failures.isEmpty())
        return fail(failures);
    return true;
}

bool Database::CreateEmptyDatabase(const QString &newIC, QString *error)
{
    QString message;
    bool ok = beginNewDatabase(newIC, &message);
    if (ok) {
        // The one operator record, with the operator table's defaults and save rule.
        DbfTable operatorTable;
        operatorTable.setFileName(newTablePath(1));
        operatorTable.setSyncEachPost(false);
        operator_rules::attach(operatorTable);
        ok = writeNewTable(1, {}, &message);
        if (ok) {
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
