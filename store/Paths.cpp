#include "Paths.h"

#include "FileIo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace store::paths {

namespace {

QString g_programDir;

QString withSlash(QString dir)
{
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

// The entry of dir whose name equals name without regard to case; the name itself when the
// entry exists under that exact spelling or none matches.
QString matchEntry(const QString &dir, const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return name;
    const QString base = dir.isEmpty() ? QStringLiteral(".") : dir;
    if (QFileInfo::exists(base + u'/' + name))
        return name;
    const QStringList entries = QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                         | QDir::NoDotAndDotDot,
                                                     QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}

} // namespace

QString programDir()
{
    if (g_programDir.isEmpty())
        g_programDir = withSlash(QCoreApplication::applicationDirPath());
    return g_programDir;
}

void setProgramDir(const QString &dir)
{
    g_programDir = dir.isEmpty() ? QString() : withSlash(QDir::cleanPath(QDir(dir).absolutePath()));
}

QString inProgramDir(const QString &relative)
{
    return programDir() + relative;
}

QString resolve(const QString &path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    const bool trailingSlash = p.endsWith(u'/');
    QStringList parts = p.split(u'/');
    if (trailingSlash)
        parts.removeLast();
    if (!parts.isEmpty() && !trailingSlash) {
        QString &last = parts.last();
        while (last.endsWith(u'.') && last != u"." && last != u"..")
            last.chop(1);
    }

    QString result;
    bool missing = false; // below a missing directory nothing can match
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (i == 0 && part.isEmpty()) { // absolute path
            result = QStringLiteral("/");
            continue;
        }
        if (part.isEmpty())
            continue;
        const QString dir = result.isEmpty() ? QString() : result;
        const QString name = missing ? part : matchEntry(dir, part);
        if (!missing && !QFileInfo::exists((dir.isEmpty() ? QString() : withSlash(dir)) + name))
            missing = true;
        result = (result.isEmpty() ? QString() : withSlash(result)) + name;
    }
    if (trailingSlash)
        result = withSlash(result);
    return result;
}

QString directoryOf(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return cut < 0 ? QString() : path.left(cut + 1);
}

QString fileNameOf(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

bool fileExists(const QString &path)
{
    const QFileInfo info(resolve(path));
    return info.exists() && !info.isDir();
}

bool dirExists(const QString &path)
{
    return QFileInfo(resolve(path)).isDir();
}

bool removeFile(const QString &path)
{
    const QString p = resolve(path);
    const QFileInfo info(p);
    // A link is removed itself, never the file it leads to.
    return (info.isFile() || info.isSymLink()) && !info.isDir() && io::removePath(p);
}

bool ensureDir(const QString &path)
{
    const QString p = QDir::cleanPath(resolve(path));
    if (QFileInfo(p).isDir())
        return true;
    const QString parent = QFileInfo(p).path();
    if (parent != p && !ensureDir(parent))
        return false;
    return io::makeDirectory(p);
}

QString realFile(const QString &path)
{
    const QString p = resolve(path);
    const QString real = QFileInfo(p).canonicalFilePath();
    return real.isEmpty() ? p : real;
}

bool leadsOutsideProgramDir(const QString &path)
{
    const QString p = resolve(path);
    if (!QFileInfo(p).isSymLink())
        return false;
    const QString real = QFileInfo(p).canonicalFilePath();
    QString home = QFileInfo(programDir()).canonicalFilePath();
    if (real.isEmpty() || home.isEmpty())
        return true; // a link that leads nowhere, or no program directory to lie in
    if (!home.endsWith(u'/'))
        home += u'/';
    return !real.startsWith(home);
}

} // namespace store::paths
