#include "Structure.h"

#include "Summary.h"

#include "store/CodeLists.h"
#include "store/Codepage.h"
#include "store/Database.h"
#include "store/Paths.h"

#include <algorithm>
#include <array>
#include <numeric>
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

// A field's value as its bytes in code page 852, without the blanks at its ends. The work table
// is built from these bytes directly: reading them as text and writing them again would give
// the same bytes.
inline QByteArrayView valueBytes(QByteArrayView record, FieldRef f)
{
    if (f.offset < 0 || record.isEmpty())
        return QByteArrayView();
    // As the table trims a value: blanks and control bytes at both ends.
    const char *begin = record.data() + f.offset;
    const char *end = begin + f.width;
    while (begin < end && quint8(*begin) <= 0x20)
        ++begin;
    while (end > begin && quint8(end[-1]) <= 0x20)
        --end;
    return QByteArrayView(begin, end - begin);
}

QByteArray cp852(const QString &text)
{
    return store::codepage::toCp852(text);
}

// The records of the work table, one after the other in one block of bytes.
class WorkRecords
{
public:
    WorkRecords()
    {
        int offset = 1;
        for (int f = 0; f < FieldCount; ++f) {
            m_field[f] = {offset, StructureFields().at(f).width};
            offset += m_field[f].width;
        }
        m_length = offset;
    }

    int count() const { return int(m_data.size() / m_length); }

    // Begins a record of this level with its establishment; the other fields stay empty.
    void begin(char level, QByteArrayView idf, QByteArrayView ref1)
    {
        const qsizetype at = m_data.size();
        m_data.resize(at + m_length);
        m_current = m_data.data() + at;
        std::memset(m_current, ' ', size_t(m_length));
        m_current[m_field[Uroven].offset] = level;
        m_current[m_field[UrPor].offset] = '0';
        set(Uroven1IDF, {}, idf);
        set(ListPol1, ref1);
    }
    // A field of the record begun last: the two parts one after the other, cut to the width.
    void set(Field f, QByteArrayView first, QByteArrayView second = {})
    {
        char *p = m_current + m_field[f].offset;
        const qsizetype a = std::min<qsizetype>(first.size(), m_field[f].width);
        if (a > 0) // an empty view may hold no pointer at all
            std::memcpy(p, first.data(), size_t(a));
        const qsizetype b = std::min<qsizetype>(second.size(), m_field[f].width - a);
        if (b > 0)
            std::memcpy(p + a, second.data(), size_t(b));
    }

    QByteArrayView record(int r) const { return QByteArrayView(m_data.constData() + qsizetype(r) * m_length, m_length); }
    QByteArrayView value(int r, Field f) const { return valueBytes(record(r), m_field[f]); }

    void setOk(int r, char ok) { m_data[qsizetype(r) * m_length + m_field[OK].offset] = ok; }

    // The records in the order given, as views of the block.
    QList<QByteArray> inOrder(const QList<int> &order) const
    {
        QList<QByteArray> records;
        records.reserve(order.size());
        for (int r : order)
            records.append(QByteArray::fromRawData(m_data.constData() + qsizetype(r) * m_length, m_length));
        return records;
    }

    void reserve(qsizetype records) { m_data.reserve(records * m_length); }

private:
    QByteArray m_data;
    char *m_current = nullptr;
    FieldRef m_field[FieldCount];
    int m_length = 0;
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

    work->reserve(rows(2) + rows(7) * 16 + rows(6) + rows(8) + rows(3) + rows(4) * 12 + rows(5) * 12 * 4);

    const FieldRef idf2 = ref(2, QStringLiteral("IDF")), name2 = ref(2, QStringLiteral("Nazev"));
    const QByteArray a8 = "A/8", a9 = "A/9 : ";
    for (int r = 0; r < rows(2); ++r) {
        work->begin('1', valueBytes(row(2, r), idf2), a8);
        work->set(Uroven1, a9, valueBytes(row(2, r), name2));
    }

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

    const FieldRef idf6 = ref(6, QStringLiteral("IdfProv")), separator6 = ref(6, QStringLiteral("CisOdl")),
                   type6 = ref(6, QStringLiteral("VyrTypVel"));
    for (int r = 0; r < rows(6); ++r) {
        const QByteArrayView record = row(6, r);
        work->begin('2', valueBytes(record, idf6), "E/8");
        work->set(Uroven2IDF, "O_", valueBytes(record, separator6));
        work->set(ListPol2, "E/43");
        work->set(Uroven2, "E/69 : ", valueBytes(record, type6));
    }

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

    const FieldRef idf3 = ref(3, QStringLiteral("IdfProv")), device3 = ref(3, QStringLiteral("CisZar29")),
                   type3 = ref(3, QStringLiteral("TypOzn"));
    for (int r = 0; r < rows(3); ++r) {
        const QByteArrayView record = row(3, r);
        work->begin('2', valueBytes(record, idf3), "B/8");
        work->set(Uroven2IDF, "Z_", valueBytes(record, device3));
        work->set(ListPol2, "B/29");
        work->set(Uroven2, "B/36 : ", valueBytes(record, type3));
    }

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

// The order of the work table by the texts of its identifiers at the three levels and its level,
// as the text sort orders them, each cut to 50 characters. Records with equal keys stay in the
// order of the build (the text sort's exchanges would mix them, in a time that grows with the
// square of the records). Most records share their establishment with many others, so they are
// grouped by it first.
QList<int> workOrder(const WorkRecords &work)
{
    const int count = work.count();
    const Field keyFields[] = {Uroven1IDF, Uroven2IDF, Uroven3IDF, Uroven};
    struct Keys
    {
        QByteArrayView key[4];
    };
    std::vector<Keys> keys(static_cast<std::size_t>(count));
    QList<QByteArray> converted; // keys with letters beyond ASCII, where the code pages differ
    for (int r = 0; r < count; ++r) {
        for (int k = 0; k < 4; ++k) {
            QByteArrayView bytes = work.value(r, keyFields[k]);
            if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return quint8(c) >= 0x80; })) {
                converted.append(store::codepage::toCp1250(store::codepage::fromCp852(bytes).left(50)));
                bytes = converted.last();
            }
            keys[std::size_t(r)].key[k] = bytes.first(std::min<qsizetype>(bytes.size(), 50));
        }
    }

    QHash<QByteArrayView, int> groupOf;
    std::vector<std::vector<int>> groups;
    for (int r = 0; r < count; ++r) {
        auto it = groupOf.constFind(keys[std::size_t(r)].key[0]);
        if (it == groupOf.cend()) {
            it = groupOf.insert(keys[std::size_t(r)].key[0], int(groups.size()));
            groups.emplace_back();
        }
        groups[std::size_t(*it)].push_back(r);
    }
    std::vector<int> groupOrder(groups.size());
    std::iota(groupOrder.begin(), groupOrder.end(), 0);
    std::sort(groupOrder.begin(), groupOrder.end(), [&](int a, int b) {
        return compareText(keys[std::size_t(groups[std::size_t(a)].front())].key[0],
                           keys[std::size_t(groups[std::size_t(b)].front())].key[0]) < 0;
    });
    const auto less = [&](int a, int b) {
        for (int k = 1; k < 4; ++k) { // key 1 is the group's
            if (const int c = compareText(keys[std::size_t(a)].key[k], keys[std::size_t(b)].key[k]); c != 0)
                return c < 0;
        }
        return false;
    };
    QList<int> order;
    order.reserve(count);
    for (int g : groupOrder) {
        std::vector<int> &group = groups[std::size_t(g)];
        if (group.size() < 32) { // an establishment's few records: insertion, which keeps equal ones in order
            for (std::size_t i = 1; i < group.size(); ++i)
                for (std::size_t j = i; j > 0 && less(group[j], group[j - 1]); --j)
                    std::swap(group[j], group[j - 1]);
        } else {
            std::stable_sort(group.begin(), group.end(), less);
        }
        order.append(QList<int>(group.begin(), group.end()));
    }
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
// depth above, which for consistent data is its own establishment or device.
QList<StructureLine> treeLines(const QString &root, const QList<int> &order, WorkRecords &work)
{
    QList<StructureLine> lines;
    lines.reserve(order.size() + 1);
    lines.append({0, -1, root});
    int last[3] = {0, -1, -1}; // the last line at depths 0, 1 and 2
    QByteArrayView establishment, device; // whose lines last[1] and last[2] are
    QByteArray missingEstablishment, missingDevice; // the identifiers of lines made for missing ones
    const Field idField[] = {Uroven1IDF, Uroven1IDF, Uroven2IDF, Uroven3IDF};
    const Field refField[] = {ListPol1, ListPol1, ListPol2, ListPol3};
    const Field textField[] = {Uroven1, Uroven1, Uroven2, Uroven3};
    const auto addLine = [&](int depth, QByteArrayView text) {
        lines.append({depth, last[depth - 1], store::codepage::fromCp852(text)});
        return int(lines.size()) - 1;
    };
    char text[128]; // a line's text: its three parts and the two joints, in code page 852
    const auto put = [&](int at, QByteArrayView part) {
        std::memcpy(text + at, part.data(), size_t(part.size()));
        return at + int(part.size());
    };
    for (int record : order) {
        const QByteArrayView level = work.value(record, Uroven);
        const int depth = level.size() == 1 ? level.at(0) - '0' : 0;
        if (depth < 1 || depth > 3) {
            work.setOk(record, 'N');
            continue;
        }
        const QByteArrayView idf = work.value(record, Uroven1IDF);
        if (depth >= 2 && (last[1] < 0 || idf != establishment)) {
            last[1] = addLine(1, missingLine(1, idf));
            missingEstablishment = idf.toByteArray();
            establishment = missingEstablishment;
            last[2] = -1;
        }
        const QByteArrayView id2 = work.value(record, Uroven2IDF);
        if (depth == 3 && (last[2] < 0 || id2 != device)) {
            last[2] = addLine(2, missingLine(2, id2));
            missingDevice = id2.toByteArray();
            device = missingDevice;
        }
        int size = put(0, work.value(record, refField[depth]));
        size = put(size, " : ");
        size = put(size, work.value(record, idField[depth]));
        size = put(size, " - ");
        size = put(size, work.value(record, textField[depth]));
        const int line = addLine(depth, QByteArrayView(text, size));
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

    const QList<int> order = workOrder(records);
    const store::DbfTable &operatorTable = db.table(1);
    const QString root = QStringLiteral("A/1 : ") + operatorTable.valueAt(0, operatorTable.fieldIndex(u"IC"))
                         + QStringLiteral(" - A/2 : ") + operatorTable.valueAt(0, operatorTable.fieldIndex(u"Nazev"));
    *lines = treeLines(root, order, records);

    const QList<QByteArray> sorted = records.inOrder(order);
    const QString tempDir = store::paths::directoryOf(work.fileName());
    if (!store::paths::ensureDir(tempDir))
        return stop(QStringLiteral("Adresář \"%1\" nelze vytvořit.").arg(store::paths::resolve(tempDir)));
    if (!store::DbfTable::writeTableFile(work.filePath(), StructureFields(), sorted, &error, false)) {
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
