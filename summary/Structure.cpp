#include "Structure.h"

#include "Summary.h"

#include "store/CodeLists.h"
#include "store/Codepage.h"
#include "store/Database.h"
#include "store/DbfFormat.h"
#include "store/ExchangeOrder.h"
#include "store/Paths.h"
#include "store/TableWriter.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

namespace summary {

namespace {

// The fields of the work table, in file order.
enum Field {
    Uroven1IDF, ListPol1, Uroven1, Uroven2IDF, ListPol2, Uroven2, Uroven3IDF, ListPol3, Uroven3,
    Uroven4IDF, ListPol4, Uroven4, Uroven, UrPor, OK, FieldCount
};

const QString kWorkFile = QStringLiteral("TEMP\\Struktura.dbf");

// A field of a table: where its bytes lie in a record.
struct FieldRef
{
    int offset = -1;
    int width = 0;
};

FieldRef fieldRef(const store::DbfTable &table, QStringView name)
{
    const int index = table.fieldIndex(name);
    return {table.fieldOffset(index), table.fieldWidth(index)};
}

// A field's value as its bytes in code page 852, trimmed. The work table is built from these
// bytes directly: reading them as text and writing them again would give the same bytes.
inline QByteArrayView valueBytes(QByteArrayView record, FieldRef f)
{
    if (f.offset < 0 || record.isEmpty())
        return QByteArrayView();
    return store::dbf::trimmedView(record.data() + f.offset, f.width);
}

QByteArray cp852(const QString &text)
{
    return store::codepage::toCp852(text);
}

// The records of the work table, kept short: of each record the texts of its fields up to
// Uroven3 (cut to their widths, as the table's fields hold them) one after the other, their
// lengths, its level and its OK mark. The fields after Uroven3 are never filled but Ur_Por, "0"
// in every record. A record's bytes in the table are made only when it is written.
class WorkRecords
{
public:
    static constexpr int TextFields = Uroven3 + 1;

    WorkRecords()
    {
        int offset = 1;
        for (int f = 0; f < FieldCount; ++f) {
            m_field[f] = {offset, StructureFields().at(f).width};
            offset += m_field[f].width;
        }
        m_length = offset;
    }

    int count() const { return int(m_records.size()); }
    int length() const { return m_length; }

    // Begins a record of this level with its establishment; the other fields stay empty until
    // set, each after the ones before it.
    void begin(char level, QByteArrayView idf, QByteArrayView ref1)
    {
        m_records.push_back({quint32(m_used), {}, level, ' '});
        m_next = 0;
        set(Uroven1IDF, {}, idf);
        set(ListPol1, ref1);
    }
    // A field of the record begun last, after those set before: the two parts one after the
    // other, cut to the width.
    void set(Field f, QByteArrayView first, QByteArrayView second = {})
    {
        Q_ASSERT(f >= m_next && f < TextFields);
        const qsizetype a = std::min<qsizetype>(first.size(), m_field[f].width);
        const qsizetype b = std::min<qsizetype>(second.size(), m_field[f].width - a);
        if (m_capacity < m_used + std::size_t(a + b))
            grow(std::max<std::size_t>(m_capacity * 2, 1 << 20));
        if (a > 0) // an empty view may hold no pointer at all
            std::memcpy(m_text.get() + m_used, first.data(), std::size_t(a));
        if (b > 0)
            std::memcpy(m_text.get() + m_used + std::size_t(a), second.data(), std::size_t(b));
        m_used += std::size_t(a + b);
        m_records.back().length[f] = quint8(a + b);
        m_next = f + 1;
    }

    // The field's value as the table gives it: without the blanks at its ends.
    QByteArrayView value(int r, Field f) const
    {
        const Record &record = m_records[std::size_t(r)];
        if (f == Uroven)
            return QByteArrayView(&record.level, 1);
        if (f >= TextFields)
            return QByteArrayView();
        const char *text = m_text.get() + record.text;
        for (int before = 0; before < f; ++before)
            text += record.length[before];
        return store::dbf::trimmedView(text, record.length[f]);
    }

    void setOk(int r, char ok) { m_records[std::size_t(r)].ok = ok; }

    // The record's bytes as the table holds them, into bytes (length() of them).
    void recordBytes(int r, char *bytes) const
    {
        const Record &record = m_records[std::size_t(r)];
        std::memset(bytes, ' ', size_t(m_length));
        const char *text = m_text.get() + record.text;
        for (int f = 0; f < TextFields; ++f) {
            if (record.length[f] > 0)
                std::memcpy(bytes + m_field[f].offset, text, record.length[f]);
            text += record.length[f];
        }
        bytes[m_field[Uroven].offset] = record.level;
        bytes[m_field[UrPor].offset] = '0';
        bytes[m_field[OK].offset] = record.ok;
    }

    void reserve(qsizetype records)
    {
        m_records.reserve(std::size_t(records));
        grow(std::size_t(records) * 48);
    }

    // The records of another after these.
    void append(const WorkRecords &other)
    {
        if (m_capacity < m_used + other.m_used)
            grow(std::max(m_capacity * 2, m_used + other.m_used));
        if (other.m_used > 0)
            std::memcpy(m_text.get() + m_used, other.m_text.get(), other.m_used);
        for (Record r : other.m_records) {
            r.text += quint32(m_used);
            m_records.push_back(r);
        }
        m_used += other.m_used;
    }

private:
    struct Record
    {
        quint32 text; // where its first field's text begins
        quint8 length[TextFields];
        char level, ok;
    };

    // realloc() moves a large block by remapping it, without copying; what is not yet used is
    // never touched.
    void grow(std::size_t capacity)
    {
        if (capacity <= m_capacity)
            return;
        char *text = static_cast<char *>(std::realloc(m_text.get(), capacity));
        if (!text)
            throw std::bad_alloc();
        (void)m_text.release();
        m_text.reset(text);
        m_capacity = capacity;
    }

    std::vector<Record> m_records;
    std::unique_ptr<char, decltype(&std::free)> m_text{nullptr, &std::free}; // filled up to m_used
    std::size_t m_used = 0, m_capacity = 0;
    FieldRef m_field[FieldCount];
    int m_length = 0;
    int m_next = 0;
};

// A code list's rows by code, as LocateValue finds them (the first row with the code; group
// headings, with an empty code, never), with the bytes of the values read for a code.
class CodeRows
{
public:
    CodeRows(const store::DbfTable &list, QStringView keyField)
        : m_list(list)
        , m_key(fieldRef(list, keyField))
    {
        for (int r = 0; r < list.recordCount(); ++r) {
            const QByteArrayView code = valueBytes(list.rowBytes(r), m_key);
            const QByteArray key(code.data(), code.size());
            if (!key.isEmpty() && !m_rows.contains(key))
                m_rows.insert(key, r);
        }
    }
    // The row of the code, or -1.
    int row(QByteArrayView code) const
    {
        return m_rows.value(QByteArray::fromRawData(code.data(), code.size()), -1);
    }
    QByteArrayView value(int row, FieldRef f) const { return valueBytes(m_list.rowBytes(row), f); }

private:
    const store::DbfTable &m_list;
    FieldRef m_key;
    QHash<QByteArray, int> m_rows;
};

// Appends the records of the sheet tables in the order of the build.
void collectRecords(store::Database &db, const store::DbfTable &pollutants, const store::DbfTable &fuels,
                    WorkRecords *work)
{
    const auto rows = [&](int n) { return db.table(n).recordCount(); };
    const auto row = [&](int n, int r) { return db.table(n).rowBytes(r); };
    const auto ref = [&](int n, const QString &name) { return fieldRef(db.table(n), name); };
    const auto slotRef = [&](int n, const char *name, int slot) {
        return fieldRef(db.table(n), QLatin1String(name) + QString::number(slot));
    };

    // The device slots of the fuel and raw material records: a slot counts when its number is
    // neither empty nor "000"; the line names the device by the hidden copy CisZ29_n.
    struct DeviceSlot
    {
        FieldRef number, device;
    };
    const auto deviceSlots = [&](int n) {
        std::array<DeviceSlot, 12> deviceFields;
        for (int s = 1; s <= 12; ++s)
            deviceFields[std::size_t(s - 1)] = {slotRef(n, "CisZarX", s), slotRef(n, "CisZ29_", s)};
        return deviceFields;
    };
    const auto counts = [](QByteArrayView number) { return !number.isEmpty() && number != "000"; };

    // Each table's records are made on a thread of their own and put one after the other in the
    // order of the build.
    const std::function<void(WorkRecords *)> parts[] = {
        [&](WorkRecords *work) {
            const FieldRef idf2 = ref(2, QStringLiteral("IDF")), name2 = ref(2, QStringLiteral("Nazev"));
            const QByteArray a8 = "A/8", a9 = "A/9 : ";
            for (int r = 0; r < rows(2); ++r) {
                work->begin('1', valueBytes(row(2, r), idf2), a8);
                work->set(Uroven1, a9, valueBytes(row(2, r), name2));
            }
        },
        [&](WorkRecords *work) {
            const CodeRows pollutantRows(pollutants, u"KOD");
            const FieldRef pollutantText = fieldRef(pollutants, u"TEXT");
            const QByteArray noPollutant = cp852(QStringLiteral("kód ZL nenalezen")), stackText = cp852(QStringLiteral("výduch"));
            const FieldRef idf7 = ref(7, QStringLiteral("IdfProv")), stack7 = ref(7, QStringLiteral("CisVyd"));
            FieldRef pollutant7[15];
            for (int n = 1; n <= 15; ++n)
                pollutant7[n - 1] = slotRef(7, "KodZL", n);
            for (int r = 0; r < rows(7); ++r) {
                const QByteArrayView record = row(7, r), idf = valueBytes(record, idf7), stack = valueBytes(record, stack7);
                work->begin('2', idf, "F/8");
                work->set(Uroven2IDF, "V_", stack);
                work->set(ListPol2, "F/45");
                work->set(Uroven2, stackText);
                for (const FieldRef &slot : pollutant7) {
                    const QByteArrayView code = valueBytes(record, slot);
                    if (code.isEmpty())
                        continue;
                    const int found = pollutantRows.row(code);
                    work->begin('3', idf, "F/8");
                    work->set(Uroven2IDF, "V_", stack);
                    work->set(ListPol2, "F/45");
                    work->set(Uroven3IDF, code);
                    work->set(ListPol3, "F/71");
                    work->set(Uroven3, found >= 0 ? pollutantRows.value(found, pollutantText) : QByteArrayView(noPollutant));
                }
            }
        },
        [&](WorkRecords *work) {
            const FieldRef idf6 = ref(6, QStringLiteral("IdfProv")), separator6 = ref(6, QStringLiteral("CisOdl")),
                           type6 = ref(6, QStringLiteral("VyrTypVel"));
            for (int r = 0; r < rows(6); ++r) {
                const QByteArrayView record = row(6, r);
                work->begin('2', valueBytes(record, idf6), "E/8");
                work->set(Uroven2IDF, "O_", valueBytes(record, separator6));
                work->set(ListPol2, "E/43");
                work->set(Uroven2, "E/69 : ", valueBytes(record, type6));
            }
        },
        [&](WorkRecords *work) {
            const QByteArray measurementText = cp852(QStringLiteral("G/84 - druh měření : "));
            const FieldRef idf8 = ref(8, QStringLiteral("IdfProv")), device8 = ref(8, QStringLiteral("CisZar29")),
                           number8 = ref(8, QStringLiteral("EvCMer")), kind8 = ref(8, QStringLiteral("DruhMer"));
            for (int r = 0; r < rows(8); ++r) {
                const QByteArrayView record = row(8, r);
                work->begin('3', valueBytes(record, idf8), "G/8");
                work->set(Uroven2IDF, "Z_", valueBytes(record, device8));
                work->set(ListPol2, "G/29");
                work->set(Uroven3IDF, valueBytes(record, number8));
                work->set(ListPol3, "G/44");
                work->set(Uroven3, measurementText, valueBytes(record, kind8));
            }
        },
        [&](WorkRecords *work) {
            const FieldRef idf3 = ref(3, QStringLiteral("IdfProv")), device3 = ref(3, QStringLiteral("CisZar29")),
                           type3 = ref(3, QStringLiteral("TypOzn"));
            for (int r = 0; r < rows(3); ++r) {
                const QByteArrayView record = row(3, r);
                work->begin('2', valueBytes(record, idf3), "B/8");
                work->set(Uroven2IDF, "Z_", valueBytes(record, device3));
                work->set(ListPol2, "B/29");
                work->set(Uroven2, "B/36 : ", valueBytes(record, type3));
            }
        },
        [&](WorkRecords *work) {
            const CodeRows fuelRows(fuels, u"KOD");
            const FieldRef fuelShort = fieldRef(fuels, u"ZKRAT"), fuelText = fieldRef(fuels, u"TEXT");
            const QByteArray noFuel = cp852(QStringLiteral("kód paliva nenalezen"));
            const FieldRef idf4 = ref(4, QStringLiteral("IdfProv")), fuel4 = ref(4, QStringLiteral("DruhPal"));
            const std::array<DeviceSlot, 12> slots4 = deviceSlots(4);
            QByteArray fuelName;
            for (int r = 0; r < rows(4); ++r) {
                const QByteArrayView record = row(4, r), idf = valueBytes(record, idf4), fuel = valueBytes(record, fuel4);
                bool named = false;
                for (const DeviceSlot &slot : slots4) {
                    if (!counts(valueBytes(record, slot.number)))
                        continue;
                    if (!named) {
                        const int found = fuelRows.row(fuel);
                        fuelName = found < 0 ? noFuel
                                             : fuelRows.value(found, fuelShort).toByteArray() + ' '
                                                   + fuelRows.value(found, fuelText).toByteArray();
                        named = true;
                    }
                    work->begin('3', idf, "C/8");
                    work->set(Uroven2IDF, "Z_", valueBytes(record, slot.device));
                    work->set(ListPol2, "C/(29)");
                    work->set(Uroven3IDF, fuel);
                    work->set(ListPol3, "C/52");
                    work->set(Uroven3, fuelName);
                }
            }
        },
        [&](WorkRecords *work) {
            const QByteArray material = cp852(QStringLiteral("SUROVINA - ")), product = cp852(QStringLiteral("VÝROBEK - "));
            const FieldRef idf5 = ref(5, QStringLiteral("IdfProv")), productCode = ref(5, QStringLiteral("KodVyr")),
                           productName = ref(5, QStringLiteral("NazevVyr"));
            FieldRef materialCode[3], materialName[3];
            for (int m = 1; m <= 3; ++m) {
                materialCode[m - 1] = slotRef(5, "KodSur", m);
                materialName[m - 1] = slotRef(5, "NazevSur", m);
            }
            const std::array<DeviceSlot, 12> slots5 = deviceSlots(5);
            for (int r = 0; r < rows(5); ++r) {
                const QByteArrayView record = row(5, r), idf = valueBytes(record, idf5);
                for (const DeviceSlot &slot : slots5) {
                    if (!counts(valueBytes(record, slot.number)))
                        continue;
                    const QByteArrayView device = valueBytes(record, slot.device);
                    const auto item = [&](QByteArrayView code, const char *ref, const QByteArray &kind, QByteArrayView name) {
                        if (code.isEmpty())
                            return;
                        work->begin('3', idf, "D/8");
                        work->set(Uroven2IDF, "Z_", device);
                        work->set(ListPol2, "D/(29)");
                        work->set(Uroven3IDF, code);
                        work->set(ListPol3, ref);
                        work->set(Uroven3, kind, name);
                    };
                    for (int m = 0; m < 3; ++m)
                        item(valueBytes(record, materialCode[m]), "D/61", material, valueBytes(record, materialName[m]));
                    item(valueBytes(record, productCode), "D/64", product, valueBytes(record, productName));
                }
            }
        },
    };
    std::vector<WorkRecords> made(std::size(parts));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < std::size(parts); ++i)
        threads.emplace_back([&, i] { parts[i](&made[i]); });
    for (std::thread &t : threads)
        t.join();
    qsizetype total = 0;
    for (const WorkRecords &part : made)
        total += part.count();
    work->reserve(total);
    for (const WorkRecords &part : made)
        work->append(part);

    // The walks leave each table on its last record.
    for (int n = 2; n <= 8; ++n)
        db.table(n).last();
}

// Texts in the order of the text sort: byte by byte in Windows-1250, a text that begins a longer
// one the smaller.
int compareText(QByteArrayView a, QByteArrayView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    if (const int c = common > 0 ? std::memcmp(a.data(), b.data(), size_t(common)) : 0; c != 0)
        return c;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The first eight bytes of a text as a number that orders as the text does: zeros after a shorter
// text, which never ends in a zero byte (its blanks and control bytes are trimmed).
quint64 textPrefix(QByteArrayView text)
{
    unsigned char bytes[8] = {};
    if (!text.isEmpty()) // an empty view may hold no pointer at all
        std::memcpy(bytes, text.data(), size_t(std::min<qsizetype>(text.size(), 8)));
    quint64 value = 0;
    for (unsigned char b : bytes)
        value = value << 8 | b;
    return value;
}

// The establishments' identifiers (key 1) numbered in the order met: an open hash table, as the
// identifiers are many and short.
class GroupNumbers
{
public:
    // The number of the group of this identifier, a new one when it is met first.
    quint32 of(QByteArrayView key)
    {
        if (m_last >= 0 && key == m_keys[std::size_t(m_last)])
            return quint32(m_last); // the records of one sheet record come one after the other
        if (m_keys.size() * 2 >= m_slots.size())
            grow();
        for (std::size_t slot = hash(key) & (m_slots.size() - 1);; slot = (slot + 1) & (m_slots.size() - 1)) {
            const qint32 group = m_slots[slot];
            if (group < 0) {
                m_slots[slot] = m_last = qint32(m_keys.size());
                m_keys.push_back(key);
                return quint32(m_last);
            }
            if (m_keys[std::size_t(group)] == key)
                return quint32(m_last = group);
        }
    }
    const std::vector<QByteArrayView> &keys() const { return m_keys; }

private:
    static std::size_t hash(QByteArrayView key)
    {
        quint64 h = quint64(key.size()) * 0x9E3779B97F4A7C15ull;
        for (qsizetype at = 0; at < key.size(); at += 8) {
            h ^= textPrefix(key.sliced(at));
            h *= 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        return std::size_t(h);
    }
    void grow()
    {
        m_slots.assign(std::max<std::size_t>(1024, m_slots.size() * 2), -1);
        for (std::size_t g = 0; g < m_keys.size(); ++g) {
            std::size_t slot = hash(m_keys[g]) & (m_slots.size() - 1);
            while (m_slots[slot] >= 0)
                slot = (slot + 1) & (m_slots.size() - 1);
            m_slots[slot] = qint32(g);
        }
    }

    std::vector<qint32> m_slots;
    std::vector<QByteArrayView> m_keys;
    qint32 m_last = -1;
};

// The order of the work table by the texts of its identifiers at the three levels and its level,
// each cut to 50 characters, as the text sort leaves it: records with equal keys (a device or a
// stack entered twice) in the order of its exchange procedure. Most records share their
// establishment with many others, so they are grouped by it first and each group is ordered
// apart, mostly on the first eight bytes of keys 2 and 3; the ranks of the keys then give the
// procedure's order over the whole table.
// The sort keys of the work records as the text sort compares them: the texts of Uroven1IDF,
// Uroven2IDF, Uroven3IDF and Uroven in Windows-1250, cut to 50 characters. Only a key with
// letters beyond ASCII, where the code pages differ, is converted, and kept.
class SortKeys
{
public:
    explicit SortKeys(const WorkRecords &work)
        : m_work(work)
    {
    }
    QByteArrayView key(int record, int k)
    {
        static constexpr Field fields[] = {Uroven1IDF, Uroven2IDF, Uroven3IDF, Uroven};
        const QByteArrayView bytes = m_work.value(record, fields[k]);
        if (std::none_of(bytes.begin(), bytes.end(), [](char c) { return quint8(c) >= 0x80; }))
            return bytes.first(std::min<qsizetype>(bytes.size(), 50));
        const quint64 id = quint64(record) * 4 + quint64(k);
        auto it = m_converted.constFind(id);
        if (it == m_converted.cend())
            it = m_converted.insert(id, store::codepage::toCp1250(store::codepage::fromCp852(bytes).left(50)));
        return *it;
    }

private:
    const WorkRecords &m_work;
    QHash<quint64, QByteArray> m_converted;
};

std::vector<quint32> workOrder(const WorkRecords &work)
{
    const int count = work.count();
    SortKeys keys(work);
    GroupNumbers groups;
    std::vector<quint32> groupOf(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r)
        groupOf[std::size_t(r)] = groups.of(keys.key(r, 0));

    // The groups in the order of their identifiers, and where each begins in that order.
    const std::vector<QByteArrayView> &groupKeys = groups.keys();
    std::vector<quint32> groupOrder(groupKeys.size());
    std::iota(groupOrder.begin(), groupOrder.end(), 0u);
    std::sort(groupOrder.begin(), groupOrder.end(),
              [&](quint32 a, quint32 b) { return compareText(groupKeys[a], groupKeys[b]) < 0; });
    std::vector<quint32> groupSize(groupKeys.size(), 0), groupStart(groupKeys.size());
    for (quint32 g : groupOf)
        ++groupSize[g];
    quint32 at = 0;
    for (quint32 g : groupOrder) {
        groupStart[g] = at;
        at += groupSize[g];
    }

    struct Entry
    {
        quint64 key2, key3; // textPrefix of keys 2 and 3
        quint32 record;
        quint8 level;       // key 4, one byte at most
        bool long2, long3;  // key 2 or 3 goes on past its prefix
    };
    std::vector<Entry> entries(static_cast<std::size_t>(count));
    {
        std::vector<quint32> next(groupStart);
        for (int r = 0; r < count; ++r) {
            const QByteArrayView key2 = keys.key(r, 1), key3 = keys.key(r, 2), key4 = keys.key(r, 3);
            entries[next[groupOf[std::size_t(r)]]++] = {textPrefix(key2), textPrefix(key3), quint32(r),
                                                        key4.isEmpty() ? quint8(0) : quint8(key4.at(0)),
                                                        key2.size() > 8, key3.size() > 8};
        }
    }
    const auto compare = [&](const Entry &a, const Entry &b) {
        if (a.key2 != b.key2)
            return a.key2 < b.key2 ? -1 : 1;
        if (a.long2 || b.long2) {
            if (const int c = compareText(keys.key(int(a.record), 1), keys.key(int(b.record), 1)); c != 0)
                return c;
        }
        if (a.key3 != b.key3)
            return a.key3 < b.key3 ? -1 : 1;
        if (a.long3 || b.long3) {
            if (const int c = compareText(keys.key(int(a.record), 2), keys.key(int(b.record), 2)); c != 0)
                return c;
        }
        return int(a.level) - int(b.level);
    };
    // Entries lie group after group in the groups' order: sorted within each, they are sorted.
    std::vector<quint32> rank(static_cast<std::size_t>(count));
    quint32 r = 0;
    bool distinct = true;
    for (quint32 g : groupOrder) {
        const auto begin = entries.begin() + groupStart[g], end = begin + groupSize[g];
        std::sort(begin, end, [&](const Entry &a, const Entry &b) { return compare(a, b) < 0; });
        for (auto e = begin; e != end; ++e) {
            if (e != begin && compare(e[-1], *e) == 0)
                distinct = false;
            else if (e != entries.begin())
                ++r;
            rank[e->record] = r;
        }
    }
    if (!distinct)
        return store::ExchangeOrder(rank);
    std::vector<quint32> order;
    order.reserve(entries.size());
    for (const Entry &e : entries)
        order.push_back(e.record);
    return order;
}

// What a line for a missing establishment or level-2 record says, by the identifier's prefix.
QByteArray missingLine(int depth, QByteArrayView identifier)
{
    const QByteArray id = identifier.toByteArray();
    if (depth == 1)
        return "A/8 : " + id + cp852(QStringLiteral(" - provozovna nenalezena"));
    if (identifier.startsWith("V_"))
        return "F/45 : " + id + cp852(QStringLiteral(" - výduch nenalezen"));
    if (identifier.startsWith("O_"))
        return "E/43 : " + id + cp852(QStringLiteral(" - odlučovač nenalezen"));
    return "B/29 : " + id + cp852(QStringLiteral(" - zařízení nenalezeno"));
}

// The tree's lines from the sorted records: each record becomes a line under the last line of the
// depth above, which for consistent data is its own establishment or device; every record is
// marked in OK. A line that stands for a record gets its text later (lineText): the lines are
// laid out first, one after the other, and their many texts are then made apart.
QList<StructureLine> layOutLines(const QString &root, const std::vector<quint32> &order, WorkRecords &work,
                                 std::vector<int> *recordOfLine)
{
    QList<StructureLine> lines;
    lines.reserve(qsizetype(order.size()) + 1);
    recordOfLine->reserve(order.size() + 1);
    lines.append({0, -1, root});
    recordOfLine->push_back(-1);
    int last[3] = {0, -1, -1}; // the last line at depths 0, 1 and 2
    QByteArrayView establishment, device; // whose lines last[1] and last[2] are
    QByteArray missingEstablishment, missingDevice; // the identifiers of lines made for missing ones
    const auto addLine = [&](int depth, const QString &text, int record) {
        lines.append({depth, last[depth - 1], text});
        recordOfLine->push_back(record);
        return int(lines.size()) - 1;
    };
    for (const quint32 r : order) {
        const int record = int(r);
        const QByteArrayView level = work.value(record, Uroven);
        const int depth = level.size() == 1 ? level.at(0) - '0' : 0;
        if (depth < 1 || depth > 3) {
            work.setOk(record, 'N');
            continue;
        }
        const QByteArrayView idf = work.value(record, Uroven1IDF);
        if (depth >= 2 && (last[1] < 0 || idf != establishment)) {
            last[1] = addLine(1, store::codepage::fromCp852(missingLine(1, idf)), -1);
            missingEstablishment = idf.toByteArray();
            establishment = missingEstablishment;
            last[2] = -1;
        }
        const QByteArrayView id2 = work.value(record, Uroven2IDF);
        if (depth == 3 && (last[2] < 0 || id2 != device)) {
            last[2] = addLine(2, store::codepage::fromCp852(missingLine(2, id2)), -1);
            missingDevice = id2.toByteArray();
            device = missingDevice;
        }
        const int line = addLine(depth, QString(), record);
        if (depth == 1) {
            last[1] = line;
            establishment = idf;
            last[2] = -1;
        } else if (depth == 2) {
            last[2] = line;
            device = id2;
        }
        work.setOk(record, 'A');
    }
    return lines;
}

// The text of a record's line at its depth: its sheet and row, its identifier and its text.
QString lineText(const WorkRecords &work, int record, int depth)
{
    static constexpr Field idField[] = {Uroven1IDF, Uroven1IDF, Uroven2IDF, Uroven3IDF};
    static constexpr Field refField[] = {ListPol1, ListPol1, ListPol2, ListPol3};
    static constexpr Field textField[] = {Uroven1, Uroven1, Uroven2, Uroven3};
    char text[128]; // the three parts and the two joints, in code page 852
    int size = 0;
    const auto put = [&](QByteArrayView part) {
        if (!part.isEmpty())
            std::memcpy(text + size, part.data(), size_t(part.size()));
        size += int(part.size());
    };
    put(work.value(record, refField[depth]));
    put(" : ");
    put(work.value(record, idField[depth]));
    put(" - ");
    put(work.value(record, textField[depth]));
    return store::codepage::fromCp852(QByteArrayView(text, size));
}

} // namespace

const store::FieldDefs &StructureFields()
{
    static const store::FieldDefs fields = [] {
        const std::pair<const char *, int> spec[] = {
            {"Uroven1IDF", 19}, {"1ListPol", 6}, {"Uroven1", 40}, {"Uroven2IDF", 15}, {"2ListPol", 6},
            {"Uroven2", 40},    {"Uroven3IDF", 40}, {"3ListPol", 6}, {"Uroven3", 40}, {"Uroven4IDF", 10},
            {"4ListPol", 6},    {"Uroven4", 50}, {"Uroven", 1}, {"Ur_Por", 1}, {"OK", 1},
        };
        store::FieldDefs defs;
        for (const auto &[name, width] : spec)
            defs.append({QLatin1String(name), 'C', width, 0});
        return defs;
    }();
    return fields;
}

QString BuildStructure(store::Database &db, store::DbfTable &pollutants, store::DbfTable &fuels,
                       store::DbfTable &work, QList<StructureLine> *lines)
{
    lines->clear();
    if (QString missing = missingTable(db, {1, 2, 3, 4, 5, 6, 7, 8},
                                       QStringLiteral("Strukturu provozovatele nelze sestavit"));
        !missing.isEmpty())
        return missing;
    work.close();
    work.setFileName(store::paths::inProgramDir(kWorkFile));
    work.setFieldDefs(StructureFields());
    const auto stop = [&](const QString &message) {
        RemoveStructure(work);
        return message;
    };

    QString error;
    if (!store::CodeLists::openAll({&pollutants, &fuels}, &error))
        return stop(error);
    WorkRecords records;
    collectRecords(db, pollutants, fuels, &records);
    store::CodeLists::closeAll({&pollutants, &fuels});

    const std::vector<quint32> order = workOrder(records);
    const QString tempDir = store::paths::directoryOf(work.fileName());
    if (!store::paths::ensureDir(tempDir))
        return stop(QStringLiteral("Adresář \"%1\" nelze vytvořit.").arg(store::paths::resolve(tempDir)));
    // Nothing reads the work table afterwards: it is written in the order of the lines, unsynced.
    store::TableWriter writer;
    writer.setSync(false);
    if (!writer.open(work.filePath(), StructureFields(), &error))
        return stop(error);
    const store::DbfTable &operatorTable = db.table(1);
    const QString root = QStringLiteral("A/1 : ") + operatorTable.valueAt(0, operatorTable.fieldIndex(u"IC"))
                         + QStringLiteral(" - A/2 : ") + operatorTable.valueAt(0, operatorTable.fieldIndex(u"Nazev"));
    std::vector<int> recordOfLine;
    *lines = layOutLines(root, order, records, &recordOfLine);
    // The work table is written on one thread while the others make the lines' texts, which
    // are many and each a string of its own.
    std::thread writing([&] {
        for (const quint32 record : order) {
            if (char *bytes = writer.appendRecord(records.length()))
                records.recordBytes(int(record), bytes);
        }
    });
    StructureLine *line = lines->data();
    const qsizetype count = lines->size();
    const int parts = int(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, 8));
    std::vector<std::thread> texts;
    for (int part = 0; part < parts; ++part) {
        texts.emplace_back([&, part] {
            for (qsizetype i = count * part / parts; i < count * (part + 1) / parts; ++i) {
                if (recordOfLine[std::size_t(i)] >= 0)
                    line[i].text = lineText(records, recordOfLine[std::size_t(i)], line[i].depth);
            }
        });
    }
    for (std::thread &t : texts)
        t.join();
    writing.join();
    if (!writer.commit(&error)) {
        lines->clear();
        return stop(error);
    }
    return QString();
}

QStringList StructureText(const QList<StructureLine> &lines)
{
    QStringList text;
    text.reserve(lines.size());
    for (const StructureLine &line : lines)
        text.append(QString(line.depth, u'\t') + line.text);
    return text;
}

void RemoveStructure(store::DbfTable &work)
{
    removeWorkTable(work, work.fileName().isEmpty() ? store::paths::inProgramDir(kWorkFile) : work.fileName());
}

} // namespace summary
