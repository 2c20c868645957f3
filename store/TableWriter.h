#pragma once

#include "DbfTable.h"

#include <QByteArray>
#include <QString>

namespace store {

// Writes a whole table file record by record through a small buffer, beside its target under a
// hidden work name, and puts it in the target's place only when commit() has it complete and on
// the disk; a writer that is not committed leaves the target as it was and no work file. The
// records are taken as they stand, each with its deletion mark.
class TableWriter
{
public:
    TableWriter() = default;
    ~TableWriter();
    TableWriter(const TableWriter &) = delete;
    TableWriter &operator=(const TableWriter &) = delete;

    bool open(const QString &path, const FieldDefs &defs, QString *error);
    // A work copy that is deleted right after its use needs no sync to the disk.
    void setSync(bool sync) { m_sync = sync; }
    bool append(const char *record, qsizetype length);
    bool append(const QByteArray &record) { return append(record.constData(), record.size()); }
    // Room for the next record, made in place before the next call; null after a failure,
    // which commit() reports.
    char *appendRecord(qsizetype length);
    bool commit(QString *error);
    // What failed, naming the table and the cause; empty while nothing has.
    QString errorString() const;

private:
    bool flush();
    bool failed(QString *error);

    QString m_path;
    QString m_workName;
    FieldDefs m_defs;
    int m_fd = -1;
    QByteArray m_buffer;
    qint64 m_offset = 0;  // where the buffer goes in the file
    quint32 m_records = 0;
    int m_err = 0;
    bool m_sync = true;
};

} // namespace store
