// libFuzzer target for the table layer and the load's source reader: any bytes are a file that
// DbfTable and SourceTable must either refuse with a message or open and handle without
// crashing, reading out of bounds, looping or allocating beyond what the file's size justifies.
// A table we have written ourselves must open again with what we wrote.

#include "store/DbfTable.h"
#include "store/Paths.h"
#include "store/Sort.h"
#include "transfer/SourceTable.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

using namespace store;

namespace {

QTemporaryDir *g_dir = nullptr;
QString g_path;

// A broken promise of the table layer: report it and let libFuzzer keep the input.
[[noreturn]] void broken(const char *what, const DbfTable &t)
{
    std::fprintf(stderr, "dbf_fuzz: %s (%s)\n", what, qPrintable(t.errorString()));
    std::abort();
}

void writeInput(const uint8_t *data, size_t size)
{
    const int fd = ::open(QFile::encodeName(g_path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        std::abort();
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0)
            std::abort();
        data += n;
        size -= size_t(n);
    }
    ::close(fd);
}

// Every field of every live record by row and by name, every physical record as bytes.
void readEverything(DbfTable &t)
{
    qsizetype sink = 0;
    for (int f = -1; f <= t.fieldCount(); ++f) {
        sink += t.fieldName(f).size() + t.fieldWidth(f) + t.editMask(f).size();
        sink += t.fieldIndex(t.fieldName(f));
    }
    for (int row = -1; row <= t.recordCount(); ++row) {
        for (int f = 0; f < t.fieldCount(); ++f)
            sink += t.valueAt(row, f).size();
    }
    for (int rec = 0; rec <= t.physicalRecordCount() + 1; ++rec)
        sink += t.rawRecord(rec).size() + t.isDeleted(rec);
    if (t.recordCount() > t.physicalRecordCount())
        broken("more live records than records", t);
    volatile qsizetype keep = sink;
    (void)keep;
}

void readCurrent(DbfTable &t)
{
    qsizetype sink = t.recNo() + t.row() + t.eof() + t.bof();
    QString text;
    for (int f = -1; f <= t.fieldCount(); ++f) {
        t.valueInto(f, text);
        if (text != t.value(f))
            broken("valueInto() differs from value()", t);
        sink += text.size();
    }
    sink += t.value(t.fieldName(t.fieldCount() - 1)).size(); // readEverything looks up every name
    volatile qsizetype keep = sink;
    (void)keep;
}

void walk(DbfTable &t)
{
    int seen = 0;
    for (t.first(); !t.eof(); t.next()) {
        readCurrent(t);
        if (++seen > t.recordCount())
            broken("next() walked past the last record", t);
    }
    if (seen != t.recordCount())
        broken("first()/next() missed records", t);
    seen = 0;
    for (t.last(); !t.bof(); t.prior()) {
        readCurrent(t);
        if (++seen > t.recordCount())
            broken("prior() walked past the first record", t);
    }
    const int total = t.physicalRecordCount();
    for (int recNo : {std::numeric_limits<int>::min(), -1, 0, 1, 2, total / 2, total, total + 1,
                      std::numeric_limits<int>::max()}) {
        if (t.goToRecNo(recNo)) {
            if (t.recNo() != recNo || t.isDeleted(recNo))
                broken("goToRecNo() went elsewhere", t);
            readCurrent(t);
        }
    }
    for (int row : {std::numeric_limits<int>::min(), -1, 0, t.recordCount() - 1, t.recordCount(),
                    std::numeric_limits<int>::max()}) {
        if (t.goToRow(row))
            readCurrent(t);
    }
}

void readOnlyPass()
{
    DbfTable t;
    t.setFileName(g_path);
    t.setReadOnly(true);
    if (!t.open())
        return;
    readEverything(t);
    walk(t);
    if (t.edit() || t.append() || t.deleteRecord())
        broken("a read-only table took a change", t);
    t.close();
}

// The text we assign, and what reading it back must give for a field of this width.
const QString kText = QStringLiteral(" Žluťoučký kůň 12 ");
QString expectedBack(int width)
{
    return kText.left(width).trimmed();
}

void writablePass()
{
    DbfTable t;
    t.setFileName(g_path);
    int changes = 0;
    QObject::connect(&t, &DbfTable::recordChanged, [&changes](int) { ++changes; });
    if (!t.open())
        return;
    readEverything(t);
    walk(t);

    // A small edit of the first record; on a table without records edit() appends one.
    t.first();
    const int before = t.recordCount();
    if (!t.edit() || !t.setValue(0, kText) || !t.post())
        broken("edit/post of the first record failed", t);
    if (t.value(0) != expectedBack(t.fieldWidth(0)) || t.recordCount() != std::max(before, 1))
        broken("the edited value does not read back", t);

    // An edit given up by the handler stays in editing; cancel() restores the record.
    const QString kept = t.value(0);
    t.onBeforePost = [] { return false; };
    if (!t.edit() || !t.setValue(t.fieldName(0), QStringLiteral("x")) || t.post() || !t.isEditing())
        broken("an abandoned post left the editing", t);
    t.cancel();
    t.onBeforePost = nullptr;
    if (t.isEditing() || t.value(0) != kept)
        broken("cancel() did not restore the record", t);

    // A move posts the record being edited.
    if (!t.edit() || !t.setValue(0, kText.mid(1)) || !t.next() || t.isEditing())
        broken("a move did not post the edit", t);

    // A cancelled insert leaves nothing behind.
    const int physical = t.physicalRecordCount();
    if (!t.append() || !t.setValue(0, kText))
        broken("append failed", t);
    t.cancel();
    if (t.physicalRecordCount() != physical || t.recNo() == 0)
        broken("a cancelled insert left a record", t);

    // An appended record with its last field set.
    const int last = t.fieldCount() - 1;
    t.disableControls();
    if (!t.append() || !t.setValue(last, kText) || !t.post())
        broken("append/post failed", t);
    t.enableControls();
    const int appendedRecNo = t.recNo();
    if (appendedRecNo != t.physicalRecordCount() || t.value(last) != expectedBack(t.fieldWidth(last)))
        broken("the appended record is not the last one", t);

    // A deleted record somewhere in the middle.
    if (t.goToRow(t.recordCount() / 2) && !t.deleteRecord())
        broken("deleteRecord() failed", t);
    readEverything(t);

    const int live = t.recordCount();
    const int fields = t.fieldCount();
    t.close();

    // What we wrote opens again as written.
    if (!t.open())
        broken("our own table does not open again", t);
    if (t.recordCount() != live || t.fieldCount() != fields)
        broken("the reopened table lost records or fields", t);
    if (t.goToRecNo(appendedRecNo) && t.value(last) != expectedBack(t.fieldWidth(last)))
        broken("the appended value did not survive reopening", t);
    readEverything(t);
    walk(t);

    // The sorts rewrite the table from its own field definitions; keep them to small tables,
    // the exchange procedure is quadratic.
    if (t.recordCount() <= 64) {
        const QString key2 = t.fieldCount() > 1 ? t.fieldName(1) : NoKey;
        if (SortTable(t, t.fieldName(0), key2, NoKey, nullptr).isEmpty() && t.recordCount() != live)
            broken("the number sort lost records", t);
        if (!t.isOpen() && !t.open())
            return;
        if (SortTableText(t, t.fieldName(last), NoKey, NoKey, t.fieldName(0), nullptr).isEmpty()
            && t.recordCount() != live)
            broken("the text sort lost records", t);
        if (t.isOpen())
            readEverything(t);
    }
    t.close();
}

// The load's reader: every value of every record, by field and by name, of any field type.
void sourcePass()
{
    transfer::SourceTable t;
    QString error;
    if (!t.read(g_path, &error)) {
        if (error.isEmpty())
            std::abort();
        return;
    }
    qsizetype sink = t.liveRecordCount();
    if (t.liveRecordCount() > t.recordTotal())
        std::abort();
    for (int r = -1; r <= t.recordTotal(); ++r) {
        sink += t.isDeleted(r);
        for (int f = -1; f <= t.fieldCount(); ++f)
            sink += t.value(r, f).size() + t.valueBytes(r, f).size();
    }
    for (const transfer::SourceTable::Field &f : t.fields())
        sink += t.fieldIndex(f.name);
    volatile qsizetype keep = sink;
    (void)keep;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // In memory when the machine has such a file system: every post and sort syncs the file.
    const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                              : QDir::tempPath();
    g_dir = new QTemporaryDir(base + QStringLiteral("/dbf_fuzz-XXXXXX"));
    if (!g_dir->isValid())
        std::abort();
    std::atexit([] { delete g_dir; });
    paths::setProgramDir(g_dir->path());
    g_path = g_dir->path() + QStringLiteral("/0000000001-1.dbf");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    writeInput(data, size);
    sourcePass();
    readOnlyPass();
    writeInput(data, size);
    writablePass();
    return 0;
}
