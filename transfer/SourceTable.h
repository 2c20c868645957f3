#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace store::io {
class MappedFile;
}

namespace transfer {

// A source table of a load, read whole into memory and checked before the current database is
// touched: a table of this version (dBase III), of another program of the dBase III family, or
// of an older yearly version, which kept its tables in the dBase 7 layout with field names
// longer than ten characters ("StavProvZar", "SpotrebaSur1"). Read only; values come back as the
// table component gives them: code page 852, trimmed at both ends.
class SourceTable
{
public:
    struct Field
    {
        QString name; // as the file spells it
        int offset = 0;
        int width = 0;
        char type = 'C';
    };

    // Reads and checks the file. A file that is not a table or has a damaged or cut header is
    // refused with a Czech message naming it. A header whose record count or record length
    // differs from what the file holds is reported in warnings(), and the file's own values
    // are used.
    bool read(const QString &path, QString *error);
    const QStringList &warnings() const { return m_warnings; }

    QString path() const { return m_path; }
    const QList<Field> &fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    // Letter case ignored; -1 when the table has no such field.
    int fieldIndex(QStringView name) const;

    // Records in the file, deleted ones included; numbered from 0 here.
    int recordTotal() const { return m_recordTotal; }
    int liveRecordCount() const { return m_liveRecords; }
    bool isDeleted(int record) const;
    // The text the field gives: a character field trimmed at both ends, a number as its decimal
    // text ("8000", "12.5"), a date as d.M.yyyy, a logical as "True" or "False".
    QString value(int record, int field) const;
    // The same text in code page 852, as the sheet tables store it; a character field's bytes as
    // they stand, not copied.
    QByteArray valueBytes(int record, int field) const;
    // Whether the field's text is its bytes as they stand, trimmed (a character field, a number
    // kept as text), so that valueBytes() can be taken straight from recordBytes().
    bool isPlainText(int field) const;
    // The record's bytes, its deletion mark first; the fields lie at their offsets.
    const char *recordBytes(int record) const { return recordData(record); }

    // Lets the file's bytes go once the load has carried its records: the table then holds none.
    void release();

private:
    const char *recordData(int record) const;

    QString m_path;
    QStringList m_warnings;
    std::shared_ptr<store::io::MappedFile> m_map; // the file's bytes, when mapped
    QByteArray m_data;
    QList<Field> m_fields;
    QHash<QString, int> m_fieldByName; // lower case
    int m_headerLength = 0;
    int m_recordLength = 0;
    int m_recordTotal = 0;
    int m_liveRecords = 0;
    bool m_dbase7 = false; // numbers stored in binary the dBase 7 way (big-endian, sign bit flipped)
};

} // namespace transfer
