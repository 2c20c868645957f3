#pragma once

#include "FileIo.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

struct stat;

namespace store {

// One field of a dBase III table. The sheet tables use character fields only.
struct FieldDef
{
    QString name;  // at most 10 ASCII characters, letter case kept on disk
    char type = 'C';
    int width = 0; // 1 to 255
    int decimals = 0;
};
using FieldDefs = QList<FieldDef>;

// A dBase III table file: the program's table component. It reads the whole file into memory
// when opened and writes every post to the file at once, keeping the file a valid table after
// every post (record count in the header, end byte after the last record) and, unless told
// otherwise, on the disk when the post returns. A post into a file that was deleted or replaced
// from outside is refused. While open it holds
// an advisory lock on the file: exclusive for a writable table, shared for a read-only one.
//
// Text is stored in code page 852 and read back trimmed at both ends; an assigned value is cut
// to the field's width. Records marked as deleted stay in the file, are passed over by every
// move and count neither in recordCount() nor as rows, but do count in record numbers.
//
// Screens hook the table's events: onNewRecord and onBeforePost (which may abandon the post)
// are the table's own handlers, afterScroll and afterPost are signals. The data-aware controls
// follow the notifications recordChanged, dataSetChanged and stateChanged, which are held back
// while the controls are disabled (disableControls) and replaced by one dataSetChanged when they
// are enabled again.
class DbfTable : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit DbfTable(QObject *parent = nullptr);
    ~DbfTable() override;

    // The file name as the program forms it (it may end in ".dbf." and use '\\'); the file on
    // disk is found through paths::resolve().
    void setFileName(const QString &fileName);
    QString fileName() const { return m_fileName; }
    QString filePath() const;

    // The field definitions used by create(); an open table has the fields its file declares.
    void setFieldDefs(const FieldDefs &defs);
    const FieldDefs &fieldDefs() const { return m_fields; }

    // A read-only table is opened for reading with a shared lock and refuses every change.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    // Writes an empty table with the field definitions, replacing a file of that name. The
    // table must be closed.
    bool create();
    bool open();
    // False when the file could not be completed (its header, end byte or sync); the table is
    // closed all the same.
    bool close();
    bool isOpen() const { return m_state != State::Inactive; }
    bool exists() const;

    // Moves. A move while a record is being edited or inserted first posts it; when the post
    // is abandoned the move is not made and the call returns false.
    bool first();
    bool last();
    bool next();
    bool prior();
    // Makes the record with this number (position in the file, from 1) current; false when it
    // does not exist or is deleted.
    bool goToRecNo(int recNo);
    // Makes the live record at this row (from 0, deleted records passed over) current.
    bool goToRow(int row);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }

    int recNo() const;        // number of the current record, 0 when there is none
    int row() const;          // row of the current record among the live ones, -1 when none
    int recordCount() const;  // live records
    int physicalRecordCount() const { return m_recordTotal; }
    int recordLength() const { return m_recordLength; }

    int fieldCount() const { return int(m_fields.size()); }
    int fieldIndex(QStringView name) const; // letter case ignored; -1 when missing
    QString fieldName(int index) const;
    int fieldWidth(int index) const;

    // The value of a field of the current record (or of the record being edited), trimmed.
    QString value(int index) const;
    QString value(QStringView name) const;
    // The value of a field of the live record at a row, without moving.
    QString valueAt(int row, int index) const;
    // The value of a field of the current record into a string the caller keeps: a walk over
    // many values makes no new string for each.
    void valueInto(int index, QString &out) const;
    // Assigns a value to the record being edited or inserted, cut to the field's width.
    bool setValue(int index, const QString &value);
    bool setValue(QStringView name, const QString &value);

    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    // Whether the record being edited holds other values than the stored one (passing through
    // an edit can put a record into editing unchanged); a new record always does.
    bool hasChanges() const;
    // Puts the current record into editing; on a table without records it appends one.
    bool edit();
    // Begins a new record, written at the end of the file when posted.
    bool append();
    bool insert() { return append(); }
    // Writes the record being edited or inserted. Runs onBeforePost first, which may abandon
    // the post by returning false; the record then stays in editing.
    bool post();
    void cancel();
    // Marks the current record as deleted and moves to the next live record.
    bool deleteRecord();

    // The bytes of the record with this number, deletion mark first; for copying records as
    // they stand.
    QByteArray rawRecord(int recNo) const;
    // The bytes of the live record at a row, deletion mark first, without copying: for reading
    // many records fast. They are valid while the table is neither changed nor closed.
    QByteArrayView rowBytes(int row) const;
    // Where a field's bytes begin within a record (the deletion mark is byte 0); -1 for no field.
    int fieldOffset(int index) const
    {
        return index >= 0 && index < m_offsets.size() ? m_offsets.at(index) : -1;
    }
    bool isDeleted(int recNo) const;

    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // Display attributes of a field that the bound controls and lists apply.
    void setEditMask(QStringView field, const QString &mask);
    QString editMask(int index) const { return m_editMasks.value(fieldName(index).toLower()); }

    QString errorString() const { return m_error; }
    // The system's error number behind the last failure (EWOULDBLOCK: another program holds the
    // table), 0 when there is none.
    int errorCode() const { return m_errorCode; }

    // Whether a post, a change or a deletion returns only when it is on the disk (the default, for
    // the screens' posts). Bulk work turns it off and has the file synced once when it is closed.
    void setSyncEachPost(bool sync) { m_syncEachPost = sync; }

    // The table's own event handlers.
    std::function<void()> onNewRecord;
    std::function<bool()> onBeforePost;

    // Where the warnings about a damaged header go (the shell shows them in a message box).
    static void setWarningHandler(std::function<void(const QString &)> handler);
    // Asks whether to remove from the file the records of a post that never finished (beyond
    // the header's count; they are never shown). Asked once a run for each such file; without
    // a handler the file stays as it is.
    static void setRepairHandler(std::function<bool(const QString &question)> handler);

    // The bytes of a table file: header, descriptors, records (each with its deletion mark), end
    // byte. The header's update date is today's.
    static QByteArray headerBytes(const FieldDefs &defs, quint32 recordCount);
    // Writes a whole table file beside its target and renames it over the target, so that the
    // target is either the old file or the complete new one. Without sync the data is not forced
    // to the disk first: for work tables that are deleted after use.
    static bool writeTableFile(const QString &path, const FieldDefs &defs,
                               const QList<QByteArray> &records, QString *error, bool sync = true);

signals:
    // At the start of every post: bound controls store the text the user typed and left
    // unstored, so that a post from a button takes what the edit shows.
    void updateRecord();
    void afterScroll();
    void afterPost();
    // field: the index of the field whose value changed, -1 for the whole current record.
    void recordChanged(int field);
    void dataSetChanged();
    void stateChanged();
    void fieldAttributesChanged();

private:
    bool fail(const QString &message, int err = 0);
    bool stillOwnFile();
    bool syncPost();
    void restoreEnd(qint64 end);
    bool checkBrowseMode();
    bool checkActive();
    void setState(State state);
    void moveToRow(int row);
    void emitRecordChanged(int field);
    void emitDataSetChanged();
    const char *currentRecordData() const;
    bool writeAt(qint64 offset, const char *data, qint64 size);
    bool parseHeader(const QByteArray &bytes, QString *error, QStringList *warnings);
    void offerRepair(const struct stat &st);
    void rebuildFieldIndex();
    bool releaseFile();

    QString m_fileName;
    FieldDefs m_fields;
    QVector<int> m_offsets; // offset of each field within a record
    QHash<QString, int> m_fieldByName;
    QHash<QString, QString> m_editMasks; // by field name in lower case, kept across reopening
    bool m_readOnly = false;

    int m_fd = -1;
    io::MappedFile m_map;   // the file's bytes as opened, until the first change copies them
    QByteArray m_openedPath; // the file opened, as found on the disk
    quint64 m_device = 0;    // of the file opened, to know it again under its name
    quint64 m_inode = 0;
    bool m_syncEachPost = true;
    QByteArray m_data;      // header and records as on disk, without the end byte
    int m_headerLength = 0;
    int m_recordLength = 0;
    int m_recordTotal = 0;  // records in the file, deleted ones included
    qint64 m_unfinished = 0; // whole records beyond the header's count, found by open()
    QVector<int> m_live;    // indices (from 0) of the live records, in file order
    int m_row = -1;         // index into m_live of the current record
    bool m_eof = true;
    bool m_bof = true;
    bool m_modified = false;

    State m_state = State::Inactive;
    QByteArray m_buffer;    // the record being edited or inserted
    int m_rowBeforeInsert = -1;

    int m_disableCount = 0;
    bool m_pendingRefresh = false;
    QString m_error;
    int m_errorCode = 0;
};

} // namespace store
