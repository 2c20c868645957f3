#include "Database.h"

#include "Config.h"
#include "OperatorRules.h"
#include "Paths.h"
#include "Schemas.h"

#include <QVariant>

namespace store {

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

QStringList Database::OpenDatabase()
{
    paths::ensureDir(dataDir());
    QStringList failures;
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
                failures.append(t.errorString());
        }
        m_available.at(std::size_t(n - 1)) = available;
    }
    if (onMenuUpdate)
        onMenuUpdate();
    return failures;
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

bool Database::CreateEmptyDatabase(const QString &newIC, QString *error)
{
    DeleteDatabase();
    setCurrentIC(newIC);
    QString message;
    bool ok = config::writeCurrentIC(m_currentIC, &message);
    paths::ensureDir(dataDir());

    const QString base = dataDir() + u'\\' + m_currentIC;
    for (int n = 1; ok && n <= kTables; ++n) {
        DbfTable &t = table(n);
        t.setFileName(base + QStringLiteral("-%1.dbf").arg(n));
        t.setFieldDefs(schemas::sheetFields(n));
        ok = t.create();
        if (ok && n == 1) {
            // The one operator record, with the operator table's defaults and save rule.
            ok = t.open() && t.edit() && t.setValue(u"IC", m_currentIC) && t.post();
            if (!ok)
                t.cancel();
            t.close();
        }
        if (!ok)
            message = t.errorString();
    }
    for (int n = 1; n <= kTables; ++n)
        paths::removeFile(base + QStringLiteral("-%1.dbt").arg(n));

    const QStringList failures = OpenDatabase();
    if (ok && !failures.isEmpty()) {
        ok = false;
        message = failures.join(u'\n');
    }
    if (!ok && error)
        *error = message;
    return ok;
}

} // namespace store
