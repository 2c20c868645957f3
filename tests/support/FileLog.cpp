/*
 * Keeps a log of the steps the file layer reports under one directory and replays chosen subsets
 * of them to work out what a stop could leave there. The recorder callbacks turn paths and
 * descriptors into inode numbers of the log's own and append steps through add(). powerCutStates()
 * walks that list, tracks which steps no sync has covered yet, and has apply() rebuild a tree from
 * the initial snapshot for each choice of kept steps. The snapshot must therefore be taken before
 * the first step is recorded. readTree() and materialize() carry trees between memory and the real
 * disk.
 */
#include "FileLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// "a/b/c" gives "a/b"; a name directly under the root gives an empty string, which is also how
// relative() writes the root itself.
QString parentOf(const QString &path)
{
    const qsizetype cut = path.lastIndexOf(u'/');
    return cut < 0 ? QString() : path.left(cut);
}

// The file or directory whose sync makes a step durable: "f<inode>" for the data of a file,
// "d<path>" for the entries of a directory; empty for syncs and marks.
QString objectOf(const FileLog::Op &op)
{
    // Steps directly under the root get the bare key "d", which is not empty, so they are tracked
    // like those of other directories.
    switch (op.kind) {
    case FileLog::Op::Write:
    case FileLog::Op::Truncate:
        return QStringLiteral("f%1").arg(op.inode);
    case FileLog::Op::Create:
    case FileLog::Op::Remove:
    case FileLog::Op::MakeDir:
    case FileLog::Op::RemoveDir:
        return u'd' + parentOf(op.path);
    case FileLog::Op::Rename:
        return u'd' + parentOf(op.to);
    default:
        return QString();
    }
}

// The key of the object a sync step settles. It must be spelled exactly as objectOf() spells it,
// since powerCutStates() drops pending steps by comparing the two; steps that are no sync give an
// empty string.
QString barrierOf(const FileLog::Op &op)
{
    if (op.kind == FileLog::Op::SyncFile)
        return QStringLiteral("f%1").arg(op.inode);
    if (op.kind == FileLog::Op::SyncDir)
        return u'd' + op.path;
    return QString();
}

// Identifies a state for the removal of repeats. The marks count too: the same tree before and
// after a mark makes two states, because the user has been told different things.
QByteArray hashOf(const FileLog::Tree &tree, const QStringList &marks)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (auto it = tree.files.cbegin(); it != tree.files.cend(); ++it) {
        hash.addData(it.key().toUtf8());
        // The zero byte ends the name, and the contents go in as a digest of fixed length, so that
        // bytes cannot shift between a name and its contents and give the same input.
        hash.addData(QByteArray(1, '\0'));
        hash.addData(QCryptographicHash::hash(it.value(), QCryptographicHash::Sha1));
    }
    // A QSet has no fixed order; without the sort, equal trees could hash differently.
    QStringList dirs(tree.dirs.cbegin(), tree.dirs.cend());
    dirs.sort();
    hash.addData(dirs.join(u'\n').toUtf8());
    hash.addData(marks.join(u'\n').toUtf8());
    return hash.result();
}

} // namespace

FileLog::FileLog(const QString &root)
    : m_root(QDir::cleanPath(QFileInfo(root).absoluteFilePath()))
{
    // The snapshot comes before the recorder is set, so no step is both in the initial tree and in
    // the log.
    m_initial = readTree(m_root);
    for (auto it = m_initial.files.cbegin(); it != m_initial.files.cend(); ++it) {
        // Two maps start out equal: m_names follows later renames and removals, while
        // m_initialInodes stays as it is, because apply() starts again from the beginning on each
        // call.
        m_initialInodes.insert(it.key(), m_nextInode);
        m_names.insert(it.key(), m_nextInode++);
    }
    store::io::setRecorderForTests(this);
}

FileLog::~FileLog()
{
    stop();
}

void FileLog::stop()
{
    // Only the first call unhooks the recorder, so the destructor of a log already stopped leaves
    // alone a recorder set since.
    if (m_active)
        store::io::setRecorderForTests(nullptr);
    m_active = false;
}

void FileLog::mark(const QString &what)
{
    add({Op::Mark, -1, what, QString(), 0, QByteArray()});
}

void FileLog::add(Op op)
{
    // The step is stored before the callback runs, so a test that stops inside afterOp finds it in
    // ops().
    m_ops.append(op);
    if (afterOp)
        afterOp(m_ops.last());
}

// The root itself also gives an empty string, but with *inside true, so callers have to test the
// flag and not the string. The slash in the prefix test keeps "/tmp/ab" from passing as a path
// under "/tmp/a".
QString FileLog::relative(const QByteArray &path, bool *inside) const
{
    const QString clean = QDir::cleanPath(QFileInfo(QFile::decodeName(path)).absoluteFilePath());
    *inside = clean == m_root || clean.startsWith(m_root + u'/');
    if (!*inside)
        return QString();
    return clean == m_root ? QString() : clean.mid(m_root.size() + 1);
}

void FileLog::opened(int fd, const QByteArray &path, bool created)
{
    bool inside = false;
    const QString rel = relative(path, &inside);
    if (!inside)
        return;
    if (created) {
        // A new number even when the name was known before: steps of the earlier file stay with
        // its own inode.
        const int inode = m_nextInode++;
        m_names.insert(rel, inode);
        m_fds.insert(fd, inode);
        add({Op::Create, inode, rel, QString(), 0, QByteArray()});
        return;
    }
    // Looked up by the current name, so a file opened again after a rename goes on under the inode
    // it was created with.
    const int inode = m_names.value(rel, -1);
    if (inode >= 0)
        m_fds.insert(fd, inode);
    else
        ++foreignFiles; // a file the log did not see made: its steps could not be replayed
}

// Descriptors that opened() did not register are ignored, which covers files outside the root as
// well as foreign ones. The bytes are copied, since the caller may reuse its buffer before the log
// is replayed.
void FileLog::wrote(int fd, qint64 offset, const char *data, qint64 size)
{
    if (m_fds.contains(fd))
        add({Op::Write, m_fds.value(fd), QString(), QString(), offset, QByteArray(data, size)});
}

void FileLog::truncated(int fd, qint64 size)
{
    if (m_fds.contains(fd))
        add({Op::Truncate, m_fds.value(fd), QString(), QString(), size, QByteArray()});
}

void FileLog::synced(int fd)
{
    if (m_fds.contains(fd))
        add({Op::SyncFile, m_fds.value(fd), QString(), QString(), 0, QByteArray()});
}

void FileLog::closed(int fd)
{
    // The system hands out descriptor numbers again; an entry left here could credit the writes of
    // an unrelated file to this inode.
    m_fds.remove(fd);
}

void FileLog::renamed(const QByteArray &from, const QByteArray &to)
{
    bool a = false;
    bool b = false;
    const QString relFrom = relative(from, &a);
    const QString relTo = relative(to, &b);
    if (!a || !b)
        return;
    // Taking over an existing target name replaces its inode in the map, while descriptors open on
    // the replaced file keep their own entry in m_fds.
    if (m_names.contains(relFrom))
        m_names.insert(relTo, m_names.take(relFrom));
    add({Op::Rename, -1, relFrom, relTo, 0, QByteArray()});
}

void FileLog::removed(const QByteArray &path)
{
    bool inside = false;
    const QString rel = relative(path, &inside);
    if (!inside)
        return;
    // Only the name goes. A descriptor still open on the file keeps its inode, so later writes
    // through it are logged, as an unlinked file stays writable on POSIX systems.
    m_names.remove(rel);
    add({Op::Remove, -1, rel, QString(), 0, QByteArray()});
}

void FileLog::madeDirectory(const QByteArray &path)
{
    bool inside = false;
    const QString rel = relative(path, &inside);
    if (inside)
        add({Op::MakeDir, -1, rel, QString(), 0, QByteArray()});
}

void FileLog::removedDirectory(const QByteArray &path)
{
    bool inside = false;
    const QString rel = relative(path, &inside);
    if (inside)
        add({Op::RemoveDir, -1, rel, QString(), 0, QByteArray()});
}

void FileLog::syncedDirectory(const QByteArray &path)
{
    bool inside = false;
    const QString rel = relative(path, &inside);
    if (inside)
        add({Op::SyncDir, -1, rel, QString(), 0, QByteArray()});
}

// Works like a small file system: names point to inodes and inodes hold the data. Writes go by
// inode, so they follow a file through renames, and a write kept without its creation changes data
// that no name reaches. kept needs at least point entries; steps whose precondition was lost with
// an earlier step have no effect.
FileLog::Tree FileLog::apply(const std::vector<bool> &kept, int point) const
{
    QHash<QString, int> names;
    QHash<int, QByteArray> data;
    QSet<QString> dirs = m_initial.dirs;
    for (auto it = m_initial.files.cbegin(); it != m_initial.files.cend(); ++it) {
        const int inode = m_initialInodes.value(it.key());
        names.insert(it.key(), inode);
        data.insert(inode, it.value());
    }
    const auto parentExists = [&dirs](const QString &path) {
        const QString parent = parentOf(path);
        return parent.isEmpty() || dirs.contains(parent);
    };
    for (int i = 0; i < point; ++i) {
        if (!kept[std::size_t(i)])
            continue;
        const Op &op = m_ops.at(i);
        switch (op.kind) {
        case Op::Create:
            if (parentExists(op.path)) {
                names.insert(op.path, op.inode);
                data.insert(op.inode, QByteArray());
            }
            break;
        case Op::Write: {
            QByteArray &d = data[op.inode];
            // A write past the end fills the gap with zeros: 2 bytes at offset 5 of a 3-byte file
            // give end 7, so 4 zeros are appended and the bytes then land at 5 and 6.
            const qint64 end = op.offset + op.bytes.size();
            if (d.size() < end)
                d.append(QByteArray(end - d.size(), '\0'));
            std::copy(op.bytes.cbegin(), op.bytes.cend(), d.begin() + op.offset);
            break;
        }
        case Op::Truncate: {
            QByteArray &d = data[op.inode];
            // offset holds the new size here: 3 bytes cut to 5 grow by two zeros.
            if (d.size() > op.offset)
                d.truncate(op.offset);
            else
                d.append(QByteArray(op.offset - d.size(), '\0'));
            break;
        }
        case Op::Rename:
            // The source name is missing when its creation was not kept; the target then keeps
            // whatever it held.
            if (names.contains(op.path) && parentExists(op.to))
                names.insert(op.to, names.take(op.path));
            break;
        case Op::Remove:
            names.remove(op.path);
            break;
        case Op::MakeDir:
            if (parentExists(op.path))
                dirs.insert(op.path);
            break;
        case Op::RemoveDir: {
            // A directory goes only when nothing is left below it, as with rmdir; a kept removal
            // may meet files whose own removal was lost. The slash keeps "ab" from counting as
            // below "a".
            const QString below = op.path + u'/';
            const bool empty = std::none_of(names.keyBegin(), names.keyEnd(), [&](const QString &n) { return n.startsWith(below); })
                               && std::none_of(dirs.cbegin(), dirs.cend(), [&](const QString &d) { return d.startsWith(below); });
            if (empty)
                dirs.remove(op.path);
            break;
        }
        default:
            break;
        }
    }
    Tree tree;
    tree.dirs = dirs;
    // Data that no name points to any more, or never did, drops out here.
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (parentExists(it.key()))
            tree.files.insert(it.key(), data.value(it.value()));
    }
    return tree;
}

QStringList FileLog::marksBefore(int point) const
{
    QStringList marks;
    for (int i = 0; i < point; ++i) {
        if (m_ops.at(i).kind == Op::Mark)
            marks.append(m_ops.at(i).path);
    }
    return marks;
}

QList<FileLog::State> FileLog::powerCutStates() const
{
    QList<State> states;
    QSet<QByteArray> seen;
    const auto consider = [&](const std::vector<bool> &kept, int p) {
        // apply() reads only the first p flags, so the values of later ones do not matter.
        State s {p, marksBefore(p), apply(kept, p)};
        const QByteArray key = hashOf(s.tree, s.marks);
        if (!seen.contains(key)) {
            seen.insert(key);
            states.append(std::move(s));
        }
    };
    // The steps of each file and directory made since its last sync, as the stop finds them.
    QMap<QString, QList<int>> pending;
    for (int p = 0; p <= m_ops.size(); ++p) {
        // p counts the steps made, so the newest has index p - 1, and p = 0 stands for the
        // untouched initial tree. Each turn takes in one step, which lets pending carry over from
        // the last turn.
        if (p > 0) {
            const Op &op = m_ops.at(p - 1);
            if (const QString barrier = barrierOf(op); !barrier.isEmpty())
                pending.remove(barrier);
            else if (const QString object = objectOf(op); !object.isEmpty())
                pending[object].append(p - 1);
        }
        std::vector<bool> durable(std::size_t(m_ops.size()), true);
        for (const QList<int> &steps : std::as_const(pending)) {
            for (int i : steps)
                durable[std::size_t(i)] = false;
        }
        std::vector<bool> everything(std::size_t(m_ops.size()), true);
        consider(everything, p); // a kill
        consider(durable, p);    // only what was synced
        // One file or directory at a time keeps some of its unsynced steps, the others keeping
        // all of theirs or none.
        for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
            const QList<int> &steps = it.value();
            QList<QList<int>> subsets;
            if (steps.size() <= 4) {
                // Each bit stands for one step: with 3 steps, bits runs from 1 to 6, and 5 (binary
                // 101) keeps the first and the third.
                for (int bits = 1; bits < (1 << steps.size()) - 1; ++bits) {
                    QList<int> subset;
                    for (int k = 0; k < steps.size(); ++k) {
                        if (bits & (1 << k))
                            subset.append(steps.at(k));
                    }
                    subsets.append(subset);
                }
            } else {
                // Keeps the number of replays linear for longer runs: 5 steps give 8 lists where
                // the bit patterns would give 30. The first four steps and all but the fifth are
                // the same list, a repeat that consider() drops.
                for (int k = 1; k < steps.size(); ++k) {
                    subsets.append(steps.mid(0, k)); // the first k
                    QList<int> allBut = steps;
                    allBut.removeAt(k);
                    subsets.append(allBut); // all but one
                }
            }
            for (const bool othersKept : {true, false}) {
                for (const QList<int> &subset : std::as_const(subsets)) {
                    std::vector<bool> kept = othersKept ? everything : durable;
                    // The object's own steps are cleared first, because a copy of everything has
                    // them all set.
                    for (int i : steps)
                        kept[std::size_t(i)] = false;
                    for (int i : subset)
                        kept[std::size_t(i)] = true;
                    consider(kept, p);
                }
            }
        }
    }
    return states;
}

FileLog::Tree FileLog::readTree(const QString &root)
{
    Tree tree;
    const QString base = QDir::cleanPath(root);
    QDirIterator it(base, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = info.filePath().mid(base.size() + 1);
        // Tested before isDir(), which follows a link and would list a linked directory as a real
        // one.
        if (info.isSymLink())
            continue;
        if (info.isDir()) {
            tree.dirs.insert(rel);
        } else {
            QFile f(info.filePath());
            if (f.open(QIODevice::ReadOnly))
                tree.files.insert(rel, f.readAll());
        }
    }
    return tree;
}

// Empties the directory first, so whatever root holds beforehand is lost.
void FileLog::materialize(const Tree &tree, const QString &root)
{
    QDir dir(root);
    for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = dir.filePath(entry);
        // A link to a directory is removed as a link; removing it recursively would be aimed at
        // the directory behind it.
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
    QStringList dirs(tree.dirs.cbegin(), tree.dirs.cend());
    std::sort(dirs.begin(), dirs.end());
    for (const QString &d : std::as_const(dirs))
        dir.mkpath(d);
    // The directories have to be there by now, since opening a QFile for writing does not create
    // them.
    for (auto it = tree.files.cbegin(); it != tree.files.cend(); ++it) {
        QFile f(dir.filePath(it.key()));
        if (f.open(QIODevice::WriteOnly))
            f.write(it.value());
    }
}
