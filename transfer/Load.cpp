#include "Load.h"

#include "Files.h"
#include "LoadNames.h"
#include "Questions.h"

#include "store/Czech.h"
#include "store/Database.h"
#include "store/DbfTable.h"
#include "store/Paths.h"
#include "store/Progress.h"

namespace transfer {

namespace {

// Writes a source value into a destination field; the value "000" (an unset number of the
// older versions) comes back empty.
void carry(store::DbfTable &dest, int index, const QString &value)
{
    dest.setValue(index, value);
    if (dest.value(index) == u"000")
        dest.setValue(index, QString());
}

// Puts a month that is no integer from 1 to 12 to the given month.
void mendMonth(store::DbfTable &dest, QStringView field, const QString &month)
{
    const std::optional<qint32> v = store::czech::parseInteger(dest.value(field));
    if (v && *v >= 1 && *v <= 12)
        return;
    if (!(dest.edit() && dest.setValue(field, month) && dest.post()))
        dest.cancel();
}

class RecordTransfer
{
public:
    RecordTransfer(store::DbfTable &dest, const SourceTable &source, int n, const LoadOptions &options,
                   const QString &currentIC, DeviceCategories &categories)
        : m_dest(dest)
        , m_source(source)
        , m_n(n)
        , m_options(options)
        , m_currentIC(currentIC)
        , m_categories(categories)
    {
        // Where each source field goes, worked out once for the table.
        for (const SourceTable::Field &f : source.fields()) {
            int target = -1;
            const bool skipped = options.withoutVariable && n >= 2 && n <= 7
                                 && load_names::isVariableField(n, f.name);
            if (!skipped) {
                const QString newName = load_names::newNameOf(f.name);
                target = dest.fieldIndex(newName.isEmpty() ? f.name.left(10) : newName);
                if (target < 0 && options.from2002 && n >= 3 && n <= 5) {
                    const QString old = load_names::name2002Of(n, f.name);
                    if (!old.isEmpty())
                        target = dest.fieldIndex(old);
                }
            }
            m_targets.append(target);
        }
        m_icIndex = dest.fieldIndex(u"IC");
        m_noteCategory = n == 3 && options.from2002 && source.fieldIndex(u"KAT117") >= 0;
        m_fuelType = n == 4 && options.from2002 && source.fieldIndex(u"CISZAR1") >= 0;
    }

    // Transfers one source record; false when its post failed and it was dropped.
    bool run(int record)
    {
        if (m_n == 1) {
            m_dest.first();
            if (!m_dest.edit())
                return false;
        } else if (!m_dest.append()) {
            return false;
        }

        if (m_noteCategory) {
            const DeviceCategory c = category(record);
            m_categories.append(c);
            m_dest.setValue(u"TypZar", c.combustion ? QStringLiteral("1") : QStringLiteral("2"));
        }
        for (int f = 0; f < m_targets.size(); ++f) {
            if (m_targets.at(f) >= 0)
                carry(m_dest, m_targets.at(f), m_source.value(record, f));
        }
        // The loaded records take the current operator number, whatever the source held.
        if (m_icIndex >= 0)
            m_dest.setValue(m_icIndex, m_currentIC);
        if (!m_dest.post()) {
            m_dest.cancel();
            return false;
        }

        if (m_n == 3 && !m_options.withoutVariable) {
            mendMonth(m_dest, u"OdMes", QStringLiteral("1"));
            mendMonth(m_dest, u"DoMes", QStringLiteral("12"));
        }
        if (m_fuelType)
            setFuelDeviceType();
        if (m_n == 1) {
            if (!(m_dest.edit() && m_dest.setValue(u"Rok", QStringLiteral("2005")) && m_dest.post()))
                m_dest.cancel();
        }
        return true;
    }

private:
    QString sourceValue(int record, QStringView name, bool *missing) const
    {
        const int index = m_source.fieldIndex(name);
        if (index < 0)
            *missing = true;
        return m_source.value(record, index);
    }

    DeviceCategory category(int record) const
    {
        bool missing = false;
        DeviceCategory c;
        c.establishment = sourceValue(record, u"IDFPROV", &missing).left(9);
        c.device = sourceValue(record, u"CISZAR", &missing).left(3);
        c.section = sourceValue(record, u"CISTLN", &missing).left(3);
        c.boiler = sourceValue(record, u"CISKOT", &missing).left(3);
        bool kat = false;
        c.combustion = !missing && isCombustionCategory(sourceValue(record, u"KAT117", &kat));
        return c;
    }

    // A fuel record of an old table burns in a combustion device when a combustion device of its
    // establishment has its boiler number.
    void setFuelDeviceType()
    {
        if (!m_dest.edit()) {
            m_dest.cancel();
            return;
        }
        m_dest.setValue(u"TypZar", QStringLiteral("2"));
        const QString establishment = m_dest.value(u"IdfProv");
        const QString boiler = m_dest.value(u"CisKot");
        for (const DeviceCategory &c : std::as_const(m_categories)) {
            if (c.combustion && c.establishment == establishment && c.boiler == boiler) {
                m_dest.setValue(u"TypZar", QStringLiteral("1"));
                break;
            }
        }
        if (!m_dest.post())
            m_dest.cancel();
    }

    store::DbfTable &m_dest;
    const SourceTable &m_source;
    const int m_n;
    const LoadOptions &m_options;
    const QString m_currentIC;
    DeviceCategories &m_categories;
    QList<int> m_targets; // destination field of each source field, -1 for none
    int m_icIndex = -1;
    bool m_noteCategory = false;
    bool m_fuelType = false;
};

} // namespace

bool isCombustionCategory(const QString &kat117)
{
    const std::optional<qint32> v = store::czech::parseInteger(kat117.left(10));
    return v && *v >= 1 && *v < 10400;
}

QString SourceSet::baseOf(const QString &chosenFile)
{
    return chosenFile.left(std::max<qsizetype>(chosenFile.size() - 6, 0));
}

QString SourceSet::tablePath(const QString &base, int n)
{
    return base + QStringLiteral("-%1.dbf").arg(n);
}

bool SourceSet::read(const QString &base, const store::Database &current, QString *error)
{
    m_base = base;
    for (auto &t : m_tables)
        t.reset();

    QList<int> present;
    for (int n = 1; n <= 8; ++n) {
        if (store::paths::fileExists(tablePath(base, n)))
            present.append(n);
    }
    // Loading deletes the current database first: a set that holds one of its tables would be
    // gone before it is read.
    for (int n : std::as_const(present)) {
        const QString source = store::paths::resolve(tablePath(base, n));
        for (int m = 1; m <= 8; ++m) {
            const QString name = current.table(m).fileName();
            const QString own = store::paths::resolve(name.isEmpty() ? current.tablePath(m) : name);
            if (files::sameFile(source, own)) {
                if (error)
                    *error = QStringLiteral("Soubor \"%1\" je tabulkou právě otevřené databáze. Databázi nelze "
                                            "načíst samu do sebe, načtení ji nejprve smaže. Vyberte zálohu "
                                            "nebo databázi uloženou v jiném adresáři.")
                                 .arg(tablePath(base, n));
                return false;
            }
        }
    }
    for (int n : std::as_const(present)) {
        SourceTable table;
        QString reason;
        if (!table.read(store::paths::resolve(tablePath(base, n)), &reason)) {
            if (error)
                *error = reason + QStringLiteral("\nDatabáze nebyla načtena, současná databáze zůstala beze změny.");
            for (auto &t : m_tables)
                t.reset();
            return false;
        }
        m_tables.at(std::size_t(n - 1)) = std::move(table);
    }
    return true;
}

const SourceTable *SourceSet::table(int n) const
{
    if (n < 1 || n > 8 || !m_tables.at(std::size_t(n - 1)))
        return nullptr;
    return &*m_tables.at(std::size_t(n - 1));
}

qint64 SourceSet::valueCount() const
{
    qint64 total = 0;
    for (const auto &t : m_tables) {
        if (t)
            total += qint64(t->fieldCount()) * t->liveRecordCount();
    }
    return total;
}

void transferSourceSet(store::Database &db, const SourceSet &set, const LoadOptions &options,
                       store::Progress &progress, Questions &questions)
{
    // The gauge counts the values carried, so that it moves evenly over the whole load.
    const qint64 total = set.valueCount();
    const int scale = total > std::numeric_limits<int>::max() ? int(total / std::numeric_limits<int>::max() + 1) : 1;
    progress.setMaximum(int(total / scale));
    qint64 done = 0;

    DeviceCategories categories;
    for (int n = 1; n <= 8; ++n) {
        const SourceTable *source = set.table(n);
        if (!source) {
            questions.information(QStringLiteral("Tabulka \"%1\" neexistuje.").arg(set.path(n)));
            continue;
        }
        store::DbfTable &dest = db.table(n);
        // The screens' controls follow the table again once the table is filled.
        dest.disableControls();
        RecordTransfer transfer(dest, *source, n, options, db.currentIC(), categories);
        for (int r = 0; r < source->recordTotal(); ++r) {
            if (source->isDeleted(r))
                continue;
            transfer.run(r);
            done += source->fieldCount();
            progress.setPosition(int(done / scale));
        }
        dest.first();
        dest.enableControls();
    }
    progress.setPosition(int(total / scale));
}

} // namespace transfer
