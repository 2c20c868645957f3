#pragma once

#include "store/FileIo.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Every change that the program's file layer makes under a directory, step by step, and the
// states of that directory that a kill or a power cut can leave.
//
// A kill keeps every step made before it (the page cache survives the process). A power cut
// keeps what was synced: a file's writes and cuts are on the disk once the file is synced, a
// directory's creations, renames and removals once the directory is synced (a rename belongs
// to the directory it renames into). What followed the last sync of a file or directory may be
// on the disk or not, in any combination, file by file and directory by directory.
class FileLog : public store::io::Recorder
{
public:
    struct Op
    {
        enum Kind { Create, Write, Truncate, Rename, Remove, MakeDir, RemoveDir, SyncFile, SyncDir, Mark };
        Kind kind;
        int inode = -1;   // Create, Write, Truncate, SyncFile
        QString path;     // relative to the root; the directory of SyncDir; the text of Mark
        QString to;       // Rename
        qint64 offset = 0; // Write; the size of Truncate
        QByteArray bytes;  // Write
    };

    // The files and directories under the root, relative to it.
    struct Tree
    {
        QMap<QString, QByteArray> files;
        QSet<QString> dirs;
    };

    // A state a stop can leave: the tree, and the marks (savings reported to the user) passed.
    struct State
    {
        int point = 0; // the number of steps made before the stop
        QStringList marks;
        Tree tree;
    };

    // Takes the tree as it stands and watches the file layer until stop() or destruction.
    explicit FileLog(const QString &root);
    ~FileLog() override;
    void stop();

    // Notes that the program has told the user something is saved.
    void mark(const QString &what);
    const QList<Op> &ops() const { return m_ops; }
    const Tree &initial() const { return m_initial; }

    // Called after each step is noted (a test may end the process there, as a kill would).
    std::function<void(const Op &)> afterOp;
    // Files under the root opened that the log did not see made: their steps cannot be
    // replayed, and a test that replays should find none.
    int foreignFiles = 0;

    // The states a power cut can leave at each step, without repeats.
    QList<State> powerCutStates() const;

    static Tree readTree(const QString &root);
    // Makes the directory hold exactly the tree.
    static void materialize(const Tree &tree, const QString &root);

    // store::io::Recorder
    void opened(int fd, const QByteArray &path, bool created) override;
    void wrote(int fd, qint64 offset, const char *data, qint64 size) override;
    void truncated(int fd, qint64 size) override;
    void synced(int fd) override;
    void closed(int fd) override;
    void renamed(const QByteArray &from, const QByteArray &to) override;
    void removed(const QByteArray &path) override;
    void madeDirectory(const QByteArray &path) override;
    void removedDirectory(const QByteArray &path) override;
    void syncedDirectory(const QByteArray &path) override;

private:
    // The path relative to the root; empty with *inside false for paths elsewhere.
    QString relative(const QByteArray &path, bool *inside) const;
    void add(Op op);
    // The tree after the kept steps, applied in order to the initial tree.
    Tree apply(const std::vector<bool> &kept, int point) const;
    QStringList marksBefore(int point) const;

    QString m_root;
    Tree m_initial;
    QList<Op> m_ops;
    QHash<QString, int> m_names; // the live names and their inodes, as the steps left them
    QHash<int, int> m_fds;       // open files watched: fd → inode
    int m_nextInode = 0;
    QHash<QString, int> m_initialInodes;
    bool m_active = true;
};
