#include "Load.h"

#include "Backup.h"
#include "Files.h"
#include "LoadNames.h"
#include "Questions.h"

#include "store/Codepage.h"
#include "store/Czech.h"
#include "store/Database.h"
#include "store/DbfFormat.h"
#include "store/DbfTable.h"
#include "store/OperatorRules.h"
#include "store/Paths.h"
#include "store/Progress.h"
#include "store/Schemas.h"
#include "store/TableWriter.h"

#include <QFileInfo>
#include <QSet>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace transfer {

namespace {

// The records of a new sheet table -2 ... -8, built in memory and written whole. A value is
// stored as the table layer stores it: in code page 852 (as the source gives it), cut to the
// field's width and padded with spaces; read back trimmed at both ends.
class NewRecords
{
public:
    explicit NewRecords(const store::FieldDefs &fields)
        : m_fields(fields)
    {
        int offset = 1;
        for (const store::FieldDef &f : fields) {
            m_offsets.append(offset);
            offset += f.width;
        }
        m_length = offset;
        for (int i = 0; i < fields.size(); ++i) {
            const QString key = fields.at(i).name.toLower();
            if (!m_byName.contains(key))
                m_byName.insert(key, i);
        }
    }

    int fieldIndex(QStringView name) const { return m_byName.value(name.toString().toLower(), -1); }
    void begin() { m_record.fill(' ', m_length); }
    void set(int index, QByteArrayView bytes)
    {
        const int width = m_fields.at(index).width;
        char *field = m_record.data() + m_offsets.at(index);
        const qsizetype n = std::min<qsizetype>(bytes.size(), width);
        if (n > 0)
            std::memcpy(field, bytes.data(), size_t(n));
        std::memset(field + n, ' ', size_t(width - n));
    }
    void setText(int index, const QString &value) { set(index, QByteArrayView(store::codepage::toCp852(value))); }
    // What the field keeps of a value: cut to its width, without the blanks at its end.
    QByteArrayView takes(int index, QByteArrayView value) const
    {
        const qsizetype width = m_fields.at(index).width;
        return value.size() <= width ? value : store::dbf::trimmedView(value.data(), width);
    }
    // Puts what the field keeps of a value into a field still blank since begin().
    void putIntoBlank(int index, QByteArrayView kept)
    {
        if (!kept.isEmpty())
            std::memcpy(m_record.data() + m_offsets.at(index), kept.data(), size_t(kept.size()));
    }
    QByteArray bytes(int index) const
    {
        return store::dbf::trimmedField(m_record.constData() + m_offsets.at(index), m_fields.at(index).width);
    }
    QString value(int index) const { return store::codepage::fromCp852(bytes(index)); }
    QString value(QStringView name) const { return value(fieldIndex(name)); }
    const QByteArray &record() const { return m_record; }

private:
    const store::FieldDefs &m_fields;
    QList<int> m_offsets;
    QHash<QString, int> m_byName;
    int m_length = 1;
    QByteArray m_record; // the record being built
};

// Where each source field of table n goes: the index of the destination field, -1 for none.
template <typename Dest>
QList<int> fieldTargets(const Dest &dest, const SourceTable &source, int n, const LoadOptions &options)
{
    QList<int> targets;
    for (const SourceTable::Field &f : source.fields()) {
        int target = -1;
        const bool skipped = options.withoutVariable && n >= 2 && n <= 7 && load_names::isVariableField(n, f.name);
        if (!skipped) {
            const QString newName = load_names::newNameOf(f.name);
            target = dest.fieldIndex(newName.isEmpty() ? f.name.left(10) : newName);
            if (target < 0 && options.from2002 && n >= 3 && n <= 5) {
                const QString old = load_names::name2002Of(n, f.name);
                if (!old.isEmpty())
                    target = dest.fieldIndex(old);
            }
        }
        targets.append(target);
    }
    return targets;
}

QString sourceValue(const SourceTable &source, int record, QStringView name, bool *missing)
{
    const int index = source.fieldIndex(name);
    if (index < 0)
        *missing = true;
    return source.value(record, index);
}

DeviceCategory category(const SourceTable &source, int record)
{
    bool missing = false;
    DeviceCategory c;
    c.establishment = sourceValue(source, record, u"IDFPROV", &missing).left(9);
    c.device = sourceValue(source, record, u"CISZAR", &missing).left(3);
    c.section = sourceValue(source, record, u"CISTLN", &missing).left(3);
    c.boiler = sourceValue(source, record, u"CISKOT", &missing).left(3);
    bool kat = false;
    c.combustion = !missing && isCombustionCategory(sourceValue(source, record, u"KAT117", &kat));
    return c;
}

// Puts a month that is no integer from 1 to 12 to the given month.
void mendMonth(NewRecords &dest, int index, const QString &month)
{
    const std::optional<qint32> v = store::czech::parseInteger(dest.value(index));
    if (!(v && *v >= 1 && *v <= 12))
        dest.setText(index, month);
}

// A fuel record of an old table burns in a combustion device when a combustion device of its
// establishment has its boiler number.
void setFuelDeviceType(NewRecords &dest, const DeviceCategories &categories)
{
    const int type = dest.fieldIndex(u"TypZar");
    const int establishmentField = dest.fieldIndex(u"IdfProv");
    const int boilerField = dest.fieldIndex(u"CisKot");
    dest.setText(type, QStringLiteral("2"));
    const QString establishment = dest.value(establishmentField);
    const QString boiler = dest.value(boilerField);
    for (const DeviceCategory &c : categories) {
        if (c.combustion && c.establishment == establishment && c.boiler == boiler) {
            dest.setText(type, QStringLiteral("1"));
            break;
        }
    }
}

const QByteArray k000 = QByteArrayLiteral("000");

// Sheet tables -2 ... -8: every live source record becomes one new record, written as it is
// complete.
bool transferRecords(store::TableWriter &out, const SourceTable &source, int n, const LoadOptions &options,
                     const QString &currentIC, DeviceCategories &categories, const std::function<void()> &advance)
{
    const store::FieldDefs &fields = store::schemas::sheetFields(n);
    NewRecords dest(fields);
    const QList<int> targets = fieldTargets(dest, source, n, options);
    const int ic = dest.fieldIndex(u"IC");
    const bool noteCategory = n == 3 && options.from2002 && source.fieldIndex(u"KAT117") >= 0;
    const bool fuelType = n == 4 && options.from2002 && source.fieldIndex(u"CISZAR1") >= 0;
    const QByteArray currentICBytes = store::codepage::toCp852(currentIC);
    const int typeField = dest.fieldIndex(u"TypZar");
    const int fromMonth = dest.fieldIndex(u"OdMes");
    const int toMonth = dest.fieldIndex(u"DoMes");
    // The source fields whose text is their bytes go straight from the source's record to the
    // new one; the others through their conversion.
    struct Carried
    {
        int source, offset, width, target;
        bool plain;
    };
    QList<Carried> carried;
    QSet<int> filled;
    bool twice = false; // two source fields into one, the later one's value counting
    for (int f = 0; f < targets.size(); ++f) {
        if (targets.at(f) >= 0) {
            carried.append({f, source.fields().at(f).offset, source.fields().at(f).width, targets.at(f),
                            source.isPlainText(f)});
            twice = twice || filled.contains(targets.at(f));
            filled.insert(targets.at(f));
        }
    }
    for (int r = 0; r < source.recordTotal(); ++r) {
        if (source.isDeleted(r))
            continue;
        dest.begin();
        if (noteCategory) {
            const DeviceCategory c = category(source, r);
            categories.append(c);
            dest.setText(typeField, c.combustion ? QStringLiteral("1") : QStringLiteral("2"));
        }
        const char *record = source.recordBytes(r);
        for (const Carried &c : std::as_const(carried)) {
            const QByteArray converted = c.plain ? QByteArray() : source.valueBytes(r, c.source);
            const QByteArrayView value =
                c.plain ? store::dbf::trimmedView(record + c.offset, c.width) : QByteArrayView(converted);
            // The value "000" (an unset number of the older versions) comes back empty; so does
            // one whose first characters, all the field takes, are "000".
            QByteArrayView kept = dest.takes(c.target, value);
            if (kept.size() == 3 && kept == k000)
                kept = QByteArrayView();
            if (twice)
                dest.set(c.target, kept);
            else
                dest.putIntoBlank(c.target, kept);
        }
        // The loaded records take the current operator number, whatever the source held.
        if (ic >= 0)
            dest.set(ic, QByteArrayView(currentICBytes));
        if (n == 3 && !options.withoutVariable) {
            mendMonth(dest, fromMonth, QStringLiteral("1"));
            mendMonth(dest, toMonth, QStringLiteral("12"));
        }
        if (fuelType)
            setFuelDeviceType(dest, categories);
        if (!out.append(dest.record()))
            return false;
        advance();
    }
    return true;
}

// Table -1 goes through a table object with the operator table's rules, which act on every post:
// its one record takes the values of each source record in turn.
bool transferOperator(store::DbfTable &dest, const SourceTable *source, const LoadOptions &options,
                      const QString &currentIC, const std::function<void()> &advance)
{
    // The new database's operator record, as a new database has it.
    if (!(dest.open() && dest.edit() && dest.setValue(u"IC", currentIC) && dest.post()))
        return false;
    if (!source)
        return true;
    const QList<int> targets = fieldTargets(dest, *source, 1, options);
    const int ic = dest.fieldIndex(u"IC");
    // Each record sets every field it carries, so the one record ends as the last one leaves it:
    // only that one goes through the table.
    int last = -1;
    for (int r = 0; r < source->recordTotal(); ++r) {
        if (!source->isDeleted(r)) {
            last = r;
            advance();
        }
    }
    if (last >= 0) {
        const int r = last;
        if (!(dest.first() && dest.edit()))
            return false;
        for (int f = 0; f < targets.size(); ++f) {
            const int target = targets.at(f);
            if (target < 0)
                continue;
            dest.setValue(target, source->value(r, f));
            if (dest.value(target) == u"000")
                dest.setValue(target, QString());
        }
        if (ic >= 0)
            dest.setValue(ic, currentIC);
        if (!dest.post())
            return false;
        if (!(dest.edit() && dest.setValue(u"Rok", QStringLiteral("2005")) && dest.post()))
            return false;
    }
    return true;
}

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
    m_warnings.clear();
    for (auto &t : m_tables)
        t.reset();

    // A backup that a stopped run left with its copies made but not yet in place is finished
    // first, or the set would mix the previous backup with the new one.
    const QString folder = store::paths::directoryOf(store::paths::resolve(tablePath(base, 1)));
    if (QFileInfo::exists(backupJournalPath(folder))) {
        QString reason;
        if (!finishInterruptedBackup(folder, &reason)) {
            if (error)
                *error = QStringLiteral("Záloha v adresáři \"%1\" nebyla dokončena (ukládání zálohy bylo přerušeno) a "
                                        "dokončit ji nelze: %2\nDatabáze nebyla načtena, současná databáze zůstala "
                                        "beze změny.")
                             .arg(folder, reason);
            return false;
        }
        m_warnings.append(QStringLiteral("Ukládání zálohy do adresáře \"%1\" bylo přerušeno, když už byly všechny "
                                         "kopie zapsány; záloha byla nyní dokončena a načte se celá.")
                              .arg(folder));
    }

    QList<int> present;
    for (int n = 1; n <= 8; ++n) {
        if (store::paths::fileExists(tablePath(base, n)))
            present.append(n);
    }
    // A file that belongs to no set (the configuration file, say) would leave an empty database.
    if (present.isEmpty()) {
        if (error)
            *error = QStringLiteral("Vybraný soubor nepatří k žádné databázi: tabulky \"%1\" až \"%2\" neexistují. "
                                    "Vyberte jednu z osmi tabulek databáze nebo její zálohy. Současná databáze "
                                    "zůstala beze změny.")
                         .arg(tablePath(base, 1), tablePath(base, 8));
        return false;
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
        m_warnings += table.warnings();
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

void SourceSet::release(int n)
{
    if (n >= 1 && n <= 8 && m_tables.at(std::size_t(n - 1)))
        m_tables.at(std::size_t(n - 1))->release();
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

bool transferSourceSet(store::Database &db, SourceSet &set, const LoadOptions &options,
                       store::Progress &progress, Questions &questions, QString *error)
{
    // The gauge counts the values carried, so that it moves evenly over the whole load.
    const qint64 total = set.valueCount();
    const int scale = total > std::numeric_limits<int>::max() ? int(total / std::numeric_limits<int>::max() + 1) : 1;
    progress.setMaximum(int(total / scale));
    std::atomic<qint64> done = 0;
    int shownPercent = -1;
    // The gauge shows a percentage: it is told only when that changes, not at every record.
    const auto showDone = [&] {
        const qint64 now = done.load(std::memory_order_relaxed);
        const int percent = total > 0 ? int(now * 100 / total) : 0;
        if (percent != shownPercent) {
            shownPercent = percent;
            progress.setPosition(int(now / scale));
        }
    };
    const auto missing = [&](int n) {
        const QString path = store::paths::resolve(set.path(n));
        questions.information(QFileInfo(path).isDir()
                                  ? QStringLiteral("Místo tabulky \"%1\" je adresář stejného jména; tabulka "
                                                   "-%2 zůstane prázdná.")
                                        .arg(path)
                                        .arg(n)
                                  : QStringLiteral("Tabulka \"%1\" neexistuje.").arg(set.path(n)));
    };

    QString message;
    const QString currentIC = db.currentIC();
    bool ok = db.beginNewDatabase(currentIC, &message);
    if (ok) {
        const SourceTable *source = set.table(1);
        if (!source)
            missing(1);
        const int fields = source ? source->fieldCount() : 0;
        store::DbfTable dest;
        dest.setFileName(db.newTablePath(1));
        dest.setSyncEachPost(false); // synced once, when it is closed
        store::operator_rules::attach(dest);
        ok = db.writeNewTable(1, {}, &message) && transferOperator(dest, source, options, currentIC, [&] {
                 done += fields;
                 showDone();
             });
        if (!dest.close())
            ok = false;
        if (!ok && message.isEmpty())
            message = dest.errorString();
        set.release(1);
    }

    // Tables -2 to -8 depend on nothing but their sources (the fuels of a 2002 database on the
    // devices' categories, so those two go together): each is carried on a thread of its own,
    // written whole beside the others, while this thread shows the progress.
    struct Carry
    {
        QList<int> tables;
        QString path[9];
        QString message;
        bool ok = true;
    };
    std::vector<Carry> carries;
    if (ok) {
        for (int n = 2; n <= 8; ++n) {
            if (!set.table(n))
                missing(n);
            if (n == 4 && options.from2002)
                carries.back().tables.append(n);
            else
                carries.push_back({{n}, {}, QString(), true});
            carries.back().path[n] = db.newTablePath(n);
        }
        int running = int(carries.size());
        std::mutex mutex;
        std::condition_variable finished;
        std::vector<std::thread> threads;
        for (Carry &carry : carries) {
            threads.emplace_back([&, c = &carry] {
                DeviceCategories categories;
                for (int n : std::as_const(c->tables)) {
                    const SourceTable *source = set.table(n);
                    const int fields = source ? source->fieldCount() : 0;
                    store::TableWriter out;
                    c->ok = c->ok && out.open(c->path[n], store::schemas::sheetFields(n), &c->message)
                            && (!source
                                || transferRecords(out, *source, n, options, currentIC, categories,
                                                   [&] { done.fetch_add(fields, std::memory_order_relaxed); }))
                            && out.commit(&c->message);
                    if (!c->ok && c->message.isEmpty())
                        c->message = out.errorString(); // a record that could not be written
                    set.release(n);
                }
                const std::lock_guard<std::mutex> lock(mutex);
                --running;
                finished.notify_one();
            });
        }
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (!finished.wait_for(lock, std::chrono::milliseconds(20), [&] { return running == 0; })) {
                lock.unlock();
                showDone();
                lock.lock();
            }
        }
        for (std::thread &t : threads)
            t.join();
        for (const Carry &carry : carries) {
            if (ok && !carry.ok) {
                ok = false;
                message = carry.message;
            }
        }
    }
    ok = ok && db.installNewDatabase(&message);
    if (!ok) {
        db.abandonNewDatabase();
        if (error)
            *error = QStringLiteral("Databázi se nepodařilo načíst: %1\nSoučasná databáze zůstala beze změny.").arg(message);
        return false;
    }
    progress.setPosition(int(total / scale));
    return true;
}

} // namespace transfer
