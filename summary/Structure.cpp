#include "Structure.h"

#include "Summary.h"

#include "store/CodeLists.h"
#include "store/Codepage.h"
#include "store/Database.h"
#include "store/DbfFormat.h"
#include "store/Paths.h"
#include "store/Sort.h"

#include <array>

namespace summary {

namespace {

// The fields of the work table, in file order.
enum Field {
    Uroven1IDF, ListPol1, Uroven1, Uroven2IDF, ListPol2, Uroven2, Uroven3IDF, ListPol3, Uroven3,
    Uroven4IDF, ListPol4, Uroven4, Uroven, UrPor, OK, FieldCount
};

const QString kWorkFile = QStringLiteral("TEMP\\Struktura.dbf");

using Values = std::array<QString, FieldCount>;

// The records of the work table as bytes, with the offset of each field.
class WorkRecords
{
public:
    WorkRecords()
    {
        int offset = 1;
        for (int f = 0; f < FieldCount; ++f) {
            m_offset[f] = offset;
            offset += StructureFields().at(f).width;
        }
        m_length = offset;
    }

    void add(Values values)
    {
        values[UrPor] = QStringLiteral("0");
        QByteArray bytes(m_length, ' ');
        for (int f = 0; f < FieldCount; ++f) {
            if (!values[f].isEmpty())
                std::memcpy(bytes.data() + m_offset[f],
                            store::dbf::fieldBytes(values[f], width(f)).constData(), size_t(width(f)));
        }
        records.append(bytes);
    }

    // The value of a field as the table gives it back.
    QString value(int record, Field f) const
    {
        return store::dbf::fieldValue(records.at(record).constData() + m_offset[f], width(f));
    }

    // The value as the text sort compares it: cut to 50 characters, in Windows-1250.
    QByteArray key(int record, Field f) const
    {
        const QByteArray bytes = store::dbf::trimmedField(records.at(record).constData() + m_offset[f], width(f));
        bool ascii = true; // the two code pages agree on ASCII
        for (char c : bytes)
            ascii = ascii && quint8(c) < 0x80;
        if (ascii)
            return QByteArray(bytes.constData(), std::min<qsizetype>(bytes.size(), 50));
        return store::codepage::toCp1250(store::codepage::fromCp852(bytes).left(50));
    }

    void setOk(int record, char ok) { records[record][m_offset[OK]] = ok; }

    QList<QByteArray> records;

private:
    static int width(int f) { return StructureFields().at(f).width; }
    int m_offset[FieldCount];
    int m_length = 0;
};

// Field indexes of a sheet table, looked up once.
class Columns
{
public:
    explicit Columns(const store::DbfTable &table) : m_table(table) {}
    QString operator()(int row, const QString &field)
    {
        auto it = m_index.constFind(field);
        if (it == m_index.cend())
            it = m_index.insert(field, m_table.fieldIndex(field));
        return m_table.valueAt(row, *it);
    }
    int rows() const { return m_table.recordCount(); }

private:
    const store::DbfTable &m_table;
    QHash<QString, int> m_index;
};

QString slotName(const char *field, int n)
{
    return QLatin1String(field) + QString::number(n);
}

// Appends the records of the sheet tables in the order of the build.
void collectRecords(store::Database &db, const store::DbfTable &pollutants, const store::DbfTable &fuels,
                    WorkRecords *work)
{
    const auto add = [work](const QString &level, const QString &idf, const QString &ref1,
                            std::initializer_list<std::pair<Field, QString>> values) {
        Values v;
        v[Uroven] = level;
        v[Uroven1IDF] = idf;
        v[ListPol1] = ref1;
        for (const auto &[field, value] : values)
            v[field] = value;
        work->add(std::move(v));
    };
    const QString one = QStringLiteral("1"), two = QStringLiteral("2"), three = QStringLiteral("3");

    Columns t2(db.table(2));
    for (int r = 0; r < t2.rows(); ++r)
        add(one, t2(r, QStringLiteral("IDF")), QStringLiteral("A/8"),
            {{Uroven1, QStringLiteral("A/9 : ") + t2(r, QStringLiteral("Nazev"))}});

    const FirstRows pollutantRows(pollutants, u"KOD", FirstRows::CodeList);
    const int pollutantText = pollutants.fieldIndex(u"TEXT");
    Columns t7(db.table(7));
    for (int r = 0; r < t7.rows(); ++r) {
        const QString idf = t7(r, QStringLiteral("IdfProv"));
        const QString stack = QStringLiteral("V_") + t7(r, QStringLiteral("CisVyd"));
        add(two, idf, QStringLiteral("F/8"),
            {{Uroven2IDF, stack}, {ListPol2, QStringLiteral("F/45")}, {Uroven2, QStringLiteral("výduch")}});
        for (int n = 1; n <= 15; ++n) {
            const QString code = t7(r, slotName("KodZL", n));
            if (code.isEmpty())
                continue;
            const int row = pollutantRows.row(code);
            add(three, idf, QStringLiteral("F/8"),
                {{Uroven2IDF, stack}, {ListPol2, QStringLiteral("F/45")}, {Uroven3IDF, code},
                 {ListPol3, QStringLiteral("F/71")},
                 {Uroven3, row >= 0 ? pollutants.valueAt(row, pollutantText) : QStringLiteral("kód ZL nenalezen")}});
        }
    }

    Columns t6(db.table(6));
    for (int r = 0; r < t6.rows(); ++r)
        add(two, t6(r, QStringLiteral("IdfProv")), QStringLiteral("E/8"),
            {{Uroven2IDF, QStringLiteral("O_") + t6(r, QStringLiteral("CisOdl"))}, {ListPol2, QStringLiteral("E/43")},
             {Uroven2, QStringLiteral("E/69 : ") + t6(r, QStringLiteral("VyrTypVel"))}});

    Columns t8(db.table(8));
    for (int r = 0; r < t8.rows(); ++r)
        add(three, t8(r, QStringLiteral("IdfProv")), QStringLiteral("G/8"),
            {{Uroven2IDF, QStringLiteral("Z_") + t8(r, QStringLiteral("CisZar29"))}, {ListPol2, QStringLiteral("G/29")},
             {Uroven3IDF, t8(r, QStringLiteral("EvCMer"))}, {ListPol3, QStringLiteral("G/44")},
             {Uroven3, QStringLiteral("G/84 - druh měření : ") + t8(r, QStringLiteral("DruhMer"))}});

    Columns t3(db.table(3));
    for (int r = 0; r < t3.rows(); ++r)
        add(two, t3(r, QStringLiteral("IdfProv")), QStringLiteral("B/8"),
            {{Uroven2IDF, QStringLiteral("Z_") + t3(r, QStringLiteral("CisZar29"))}, {ListPol2, QStringLiteral("B/29")},
             {Uroven2, QStringLiteral("B/36 : ") + t3(r, QStringLiteral("TypOzn"))}});

    // The device slots of the fuel and raw material records: a slot counts when its number is
    // neither empty nor "000"; the line names the device by the hidden copy CisZ29_n.
    const auto deviceSlots = [](Columns &t, int r) {
        QStringList devices;
        for (int n = 1; n <= 12; ++n) {
            const QString number = t(r, slotName("CisZarX", n));
            if (!number.isEmpty() && number != u"000")
                devices.append(QStringLiteral("Z_") + t(r, slotName("CisZ29_", n)));
        }
        return devices;
    };

    const FirstRows fuelRows(fuels, u"KOD", FirstRows::CodeList);
    const int fuelShort = fuels.fieldIndex(u"ZKRAT");
    const int fuelText = fuels.fieldIndex(u"TEXT");
    Columns t4(db.table(4));
    for (int r = 0; r < t4.rows(); ++r) {
        const QString idf = t4(r, QStringLiteral("IdfProv"));
        const QString fuel = t4(r, QStringLiteral("DruhPal"));
        const int row = fuelRows.row(fuel);
        const QString name = row >= 0 ? fuels.valueAt(row, fuelShort) + u' ' + fuels.valueAt(row, fuelText)
                                      : QStringLiteral("kód paliva nenalezen");
        for (const QString &device : deviceSlots(t4, r))
            add(three, idf, QStringLiteral("C/8"),
                {{Uroven2IDF, device}, {ListPol2, QStringLiteral("C/(29)")}, {Uroven3IDF, fuel},
                 {ListPol3, QStringLiteral("C/52")}, {Uroven3, name}});
    }

    Columns t5(db.table(5));
    for (int r = 0; r < t5.rows(); ++r) {
        const QString idf = t5(r, QStringLiteral("IdfProv"));
        for (const QString &device : deviceSlots(t5, r)) {
            const auto item = [&](const QString &code, const QString &ref, const QString &text) {
                if (!code.isEmpty())
                    add(three, idf, QStringLiteral("D/8"),
                        {{Uroven2IDF, device}, {ListPol2, QStringLiteral("D/(29)")}, {Uroven3IDF, code},
                         {ListPol3, ref}, {Uroven3, text}});
            };
            for (int m = 1; m <= 3; ++m)
                item(t5(r, slotName("KodSur", m)), QStringLiteral("D/61"),
                     QStringLiteral("SUROVINA - ") + t5(r, slotName("NazevSur", m)));
            item(t5(r, QStringLiteral("KodVyr")), QStringLiteral("D/64"),
                 QStringLiteral("VÝROBEK - ") + t5(r, QStringLiteral("NazevVyr")));
        }
    }

    // The walks leave each table on its last record.
    for (int n = 2; n <= 8; ++n)
        db.table(n).last();
}

// What a line for a missing establishment or level-2 record says, by the identifier's prefix.
QString missingLine(int depth, const QString &identifier)
{
    if (depth == 1)
        return QStringLiteral("A/8 : ") + identifier + QStringLiteral(" - provozovna nenalezena");
    if (identifier.startsWith(u"V_"))
        return QStringLiteral("F/45 : ") + identifier + QStringLiteral(" - výduch nenalezen");
    if (identifier.startsWith(u"O_"))
        return QStringLiteral("E/43 : ") + identifier + QStringLiteral(" - odlučovač nenalezen");
    return QStringLiteral("B/29 : ") + identifier + QStringLiteral(" - zařízení nenalezeno");
}

// The tree's lines from the sorted records: each record becomes a line under the last line of the
// depth above, which for consistent data is its own establishment or device.
QList<StructureLine> treeLines(const QString &root, const QList<int> &order, WorkRecords &work)
{
    QList<StructureLine> lines;
    lines.reserve(order.size() + 1);
    lines.append({0, -1, root});
    int last[3] = {0, -1, -1}; // the last line at depths 0, 1 and 2
    QString establishment, device; // whose lines last[1] and last[2] are
    const Field idField[] = {Uroven1IDF, Uroven1IDF, Uroven2IDF, Uroven3IDF};
    const Field refField[] = {ListPol1, ListPol1, ListPol2, ListPol3};
    const Field textField[] = {Uroven1, Uroven1, Uroven2, Uroven3};
    const auto addLine = [&](int depth, const QString &text) {
        lines.append({depth, last[depth - 1], text});
        return int(lines.size()) - 1;
    };
    for (int record : order) {
        const int depth = work.value(record, Uroven).toInt();
        if (depth < 1 || depth > 3) {
            work.setOk(record, 'N');
            continue;
        }
        const QString idf = work.value(record, Uroven1IDF);
        if (depth >= 2 && (last[1] < 0 || idf != establishment)) {
            last[1] = addLine(1, missingLine(1, idf));
            establishment = idf;
            last[2] = -1;
        }
        const QString id2 = work.value(record, Uroven2IDF);
        if (depth == 3 && (last[2] < 0 || id2 != device)) {
            last[2] = addLine(2, missingLine(2, id2));
            device = id2;
        }
        const int line = addLine(depth, work.value(record, refField[depth]) + QStringLiteral(" : ")
                                            + work.value(record, idField[depth]) + QStringLiteral(" - ")
                                            + work.value(record, textField[depth]));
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

    // The order of the text sort by the four identifiers and the level.
    const int count = int(records.records.size());
    QVector<QByteArray> keys[4];
    const Field keyFields[] = {Uroven1IDF, Uroven2IDF, Uroven3IDF, Uroven};
    for (int k = 0; k < 4; ++k) {
        keys[k].reserve(count);
        for (int r = 0; r < count; ++r)
            keys[k].append(records.key(r, keyFields[k]));
    }
    QList<int> order;
    order.reserve(count);
    for (quint32 r : store::TextKeyOrder(keys[0], keys[1], keys[2], keys[3]))
        order.append(int(r));

    const store::DbfTable &operatorTable = db.table(1);
    const QString root = QStringLiteral("A/1 : ") + operatorTable.valueAt(0, operatorTable.fieldIndex(u"IC"))
                         + QStringLiteral(" - A/2 : ") + operatorTable.valueAt(0, operatorTable.fieldIndex(u"Nazev"));
    *lines = treeLines(root, order, records);

    QList<QByteArray> sorted;
    sorted.reserve(count);
    for (int r : std::as_const(order))
        sorted.append(records.records.at(r));
    const QString tempDir = store::paths::directoryOf(work.fileName());
    if (!store::paths::ensureDir(tempDir))
        return stop(QStringLiteral("Adresář \"%1\" nelze vytvořit.").arg(store::paths::resolve(tempDir)));
    if (!store::DbfTable::writeTableFile(work.filePath(), StructureFields(), sorted, &error, false)) {
        lines->clear();
        return stop(error);
    }
    if (!work.open()) {
        lines->clear();
        return stop(work.errorString());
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
