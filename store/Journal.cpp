/*
 * Keeps a planned change of several files as a small text file and carries its steps out. The text
 * has a fixed first line, a line with the kind and the note, one line for each step and an end
 * line; write builds it and read takes it apart by the same layout, refusing the whole text if any
 * line does not fit. carryOut works only on the list of steps and never touches the journal file,
 * so the caller orders the calls: write, carryOut, then remove.
 */
#include "Journal.h"

#include "Config.h"
#include "DbfFormat.h"
#include "FileIo.h"
#include "Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <cerrno>

namespace store::journal {

namespace {

const QByteArray kMagic = QByteArrayLiteral("VELT journal 1");
const QByteArray kEnd = QByteArrayLiteral("end");

QByteArray encodedName(const QString &text)
{
    // Percent-encoding leaves no space or line end in the text, so both can serve as separators:
    // "a b" is written as "a%20b". An empty text stays empty, yet its separator still keeps its
    // place in the line.
    return QUrl::toPercentEncoding(text);
}

QString decodedName(const QByteArray &text)
{
    return QUrl::fromPercentEncoding(text);
}

QByteArray kindWord(Step::Kind kind)
{
    switch (kind) {
    case Step::Rename:
        return QByteArrayLiteral("rename");
    case Step::Config:
        return QByteArrayLiteral("config");
    case Step::Remove:
        return QByteArrayLiteral("remove");
    }
    return QByteArray();
}

std::optional<Step::Kind> kindOf(const QByteArray &word)
{
    // Compares against kindWord so that each word is spelled in one place. A new kind must be
    // added to this list too, or read refuses every journal that holds it.
    for (Step::Kind k : {Step::Rename, Step::Config, Step::Remove}) {
        if (word == kindWord(k))
            return k;
    }
    return std::nullopt;
}

bool exists(const QString &path)
{
    // QFileInfo::exists follows links and is false for one that leads nowhere; the second test
    // counts such a link as present.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

} // namespace

bool write(const QString &path, const Journal &journal, QString *error)
{
    QByteArray bytes = kMagic + '\n' + encodedName(journal.kind) + ' ' + encodedName(journal.note) + '\n';
    for (const Step &s : journal.steps)
        bytes += kindWord(s.kind) + ' ' + encodedName(s.first) + ' ' + encodedName(s.second) + '\n';
    bytes += kEnd + '\n';
    int err = 0;
    if (io::writeFileWhole(path, bytes, &err))
        return true;
    if (error)
        *error = QStringLiteral("Soubor \"%1\" nelze zapsat: %2.").arg(path, reasonText(err));
    return false;
}

std::optional<Journal> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The text ends with a line end, so the split gives an empty last element. A journal without
    // steps gives exactly four: magic, head, end and the empty one.
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The magic line, the kind, the steps, the end line and the empty text after its line end.
    if (lines.size() < 4 || lines.first() != kMagic || lines.at(lines.size() - 2) != kEnd || !lines.last().isEmpty())
        return std::nullopt;
    Journal journal;
    const QList<QByteArray> head = lines.at(1).split(' ');
    if (head.size() != 2)
        return std::nullopt;
    journal.kind = decodedName(head.at(0));
    journal.note = decodedName(head.at(1));
    for (qsizetype i = 2; i < lines.size() - 2; ++i) {
        const QList<QByteArray> words = lines.at(i).split(' ');
        // The count is tested before the first word is looked at. A step with an empty second name
        // still splits into three words.
        const std::optional<Step::Kind> kind = words.size() == 3 ? kindOf(words.at(0)) : std::nullopt;
        if (!kind)
            return std::nullopt;
        journal.steps.append({*kind, decodedName(words.at(1)), decodedName(words.at(2))});
    }
    return journal;
}

bool carryOut(const QString &base, const QList<Step> &steps, QString *error)
{
    QSet<QString> touched; // directories whose entries changed and are not yet synced
    // A rename or removal may be lost in a power cut until its directory is synced. Collecting the
    // directories in a set syncs each once per batch, not once per step.
    const auto syncTouched = [&touched] {
        for (const QString &d : std::as_const(touched))
            io::syncDirectory(d);
        touched.clear();
    };
    const auto fail = [&](const QString &message) {
        syncTouched();
        if (error)
            *error = message;
        return false;
    };
    for (const Step &s : steps) {
        const QString first = base + s.first;
        const QString second = base + s.second;
        switch (s.kind) {
        case Step::Rename:
            // Leaves the switch, not the loop: the next step still runs.
            if (!exists(first))
                break; // done before the run stopped
            if (!io::renamePath(first, second)) {
                // Taken at once, since the directory syncs in fail could overwrite errno.
                const int err = errno;
                return fail(QStringLiteral("Soubor \"%1\" nelze přesunout do \"%2\": %3.").arg(first, second, reasonText(err)));
            }
            touched.insert(paths::directoryOf(first));
            touched.insert(paths::directoryOf(second));
            break;
        case Step::Config: {
            // What the configuration names must be in place, on the disk, first.
            syncTouched();
            QString message;
            // Here first is a value, not a path, so it goes without the base.
            if (!config::writeCurrentIC(s.first, &message))
                return fail(message);
            break;
        }
        case Step::Remove:
            // A file that cannot be removed is passed over: what the change put in place is
            // whole without its removal.
            if (exists(first) && io::removePath(first))
                touched.insert(paths::directoryOf(first));
            break;
        }
    }
    syncTouched();
    return true;
}

void remove(const QString &path)
{
    // The directory is synced only when an entry really went.
    if (io::removePath(path))
        io::syncDirectory(paths::directoryOf(path));
}

} // namespace store::journal
