#include "Paths.h"

#include "DbfFormat.h"
#include "FileIo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store::paths {

namespace {

QString g_programDir; // set by tests and tools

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

const ProgramPlace &chosenPlace()
{
    static const ProgramPlace place = chooseProgramPlace(
        QCoreApplication::applicationDirPath(), qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
    return place;
}

// Makes the directory and its missing parents, each accessible to the user alone, as the data
// folders of a user's home are made. 0 or the errno of the failure.
int makeUserDirs(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    const QString parent = QFileInfo(path).path();
    if (parent != path) {
        if (const int err = makeUserDirs(parent))
            return err;
    }
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

// Brings one code list up to the installed file: copied whole when missing, or when its size or
// time of change is not the installed file's; the copy takes that time, so an unchanged list is
// not copied again. An empty text, or the reason of the failure.
QString bringCodeList(const QString &source, const QString &target)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    struct stat s {};
    if (::stat(from.constData(), &s) != 0)
        return reasonText(errno);
    struct stat t {};
    if (::stat(to.constData(), &t) == 0 && S_ISREG(t.st_mode) && t.st_size == s.st_size
        && t.st_mtim.tv_sec == s.st_mtim.tv_sec && t.st_mtim.tv_nsec == s.st_mtim.tv_nsec)
        return QString();
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return in.errorString();
    int err = 0;
    if (!io::writeFileWhole(target, bytes, &err))
        return reasonText(err);
    const struct timespec times[2] = {s.st_atim, s.st_mtim};
    ::utimensat(AT_FDCWD, to.constData(), times, 0);
    return QString();
}

} // namespace

ProgramPlace chooseProgramPlace(const QString &executableDir, const QString &dataHome, const QString &home)
{
    ProgramPlace place;
    const QString own = withSlash(QDir::cleanPath(executableDir));
    if (dirExists(own + QStringLiteral("Ciselniky"))
        && ::access(QFile::encodeName(own).constData(), W_OK) == 0) {
        place.dir = own;
        return place;
    }
    // A relative XDG_DATA_HOME is to be ignored, as if unset.
    const QString base = QDir::isAbsolutePath(dataHome) ? dataHome : home + QStringLiteral("/.local/share");
    place.dir = withSlash(QDir::cleanPath(base + QStringLiteral("/velt")));
    place.perUser = true;
    // The code lists come from beside the executable where they are there (a folder the user may
    // not write to), else from the installation.
    const QString sources[] = {own + QStringLiteral("Ciselniky"),
                               QDir::cleanPath(own + QStringLiteral("../share/velt/Ciselniky")),
                               QStringLiteral("/usr/share/velt/Ciselniky")};
    for (const QString &installed : sources) {
        if (dirExists(installed)) {
            place.installedCodeLists = resolve(installed);
            break;
        }
    }
    return place;
}

QString programDir()
{
    return g_programDir.isEmpty() ? chosenPlace().dir : g_programDir;
}

bool prepareProgramDir(QString *error, QString *warning)
{
    return !g_programDir.isEmpty() || prepareProgramDir(chosenPlace(), error, warning);
}

bool prepareProgramDir(const ProgramPlace &place, QString *error, QString *warning)
{
    if (!place.perUser)
        return true;
    if (const int err = makeUserDirs(QDir::cleanPath(place.dir))) {
        if (error)
            *error = QStringLiteral("Adresář programu \"%1\" nelze vytvořit: %2. Program se ukončí.")
                         .arg(QDir::cleanPath(place.dir), reasonText(err));
        return false;
    }
    const QString lists = resolve(place.dir + QStringLiteral("Ciselniky"));
    if (place.installedCodeLists.isEmpty()) {
        if (!dirExists(lists) && warning)
            *warning = QStringLiteral("Číselníky programu nebyly nalezeny: program není úplně nainstalován "
                                      "(chybí adresář \"share/velt/Ciselniky\"). Listy, které je potřebují, "
                                      "nepůjde otevřít.");
        return true;
    }
    if (const int err = makeUserDirs(lists)) {
        if (warning)
            *warning = QStringLiteral("Adresář \"%1\" nelze vytvořit: %2. Listy, které potřebují číselníky, nepůjde "
                                      "otevřít.")
                           .arg(lists, reasonText(err));
        return true;
    }
    const QDir installed(place.installedCodeLists);
    for (const QString &name : installed.entryList(QDir::Files, QDir::Name)) {
        const QString reason = bringCodeList(installed.filePath(name), lists + u'/' + name);
        if (reason.isEmpty())
            continue;
        if (warning)
            *warning = QStringLiteral("Číselník \"%1\" nelze zkopírovat z \"%2\" do \"%3\": %4. Listy, které jej "
                                      "potřebují, nepůjde otevřít.")
                           .arg(name, place.installedCodeLists, lists, reason);
        break;
    }
    return true;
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
