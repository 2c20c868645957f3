/*
 * Turns errno values and file modes into short Czech phrases. They begin in lower case and have no
 * full stop, because callers set them into a sentence of their own, as TableWriter::errorString
 * does after its colon.
 */
#include "DbfFormat.h"

#include <cerrno>
#include <sys/stat.h>

namespace store {

// Takes the error number as an argument, so a caller must save errno before another call can
// overwrite it.
QString reasonText(int err)
{
    switch (err) {
    case ENOENT:
        return QStringLiteral("soubor neexistuje");
    case EACCES:
    case EPERM:
        return QStringLiteral("přístup byl odepřen");
    case EROFS:
        return QStringLiteral("disk je chráněn proti zápisu");
    case ENOSPC:
        return QStringLiteral("na disku není dost místa");
    case EDQUOT:
        return QStringLiteral("byla vyčerpána kvóta místa na disku, která je uživateli přidělena");
    case EFBIG:
        return QStringLiteral("soubor by byl větší, než disk nebo systém dovoluje");
    case ENAMETOOLONG:
        return QStringLiteral("název souboru nebo cesta k němu je příliš dlouhá");
    case EMFILE:
        return QStringLiteral("program má otevřeno příliš mnoho souborů");
    case ENFILE:
        return QStringLiteral("v systému je otevřeno příliš mnoho souborů");
    case EISDIR:
        return QStringLiteral("jde o adresář");
    case ENOTDIR:
        return QStringLiteral("cesta nevede do adresáře");
    case EIO:
        return QStringLiteral("chyba při čtení nebo zápisu na disk");
    // A rename onto a directory that is not empty may report either of these two.
    case ENOTEMPTY:
    case EEXIST:
        return QStringLiteral("v cíli je adresář stejného jména");
    case ELOOP:
        return QStringLiteral("jde o symbolický odkaz, nebo cesta vede přes příliš mnoho odkazů");
    case EXDEV:
        return QStringLiteral("cíl leží na jiném disku");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("soubor právě používá jiný program");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("zařízení není připojeno");
    // An unlisted error still shows its number, so the message can be traced.
    default:
        return QStringLiteral("systémová chyba %1").arg(err);
    }
}

QString kindText(unsigned mode)
{
    // The mask drops the permission bits. A regular file has no case: 0100644 becomes 0100000 and
    // gets the default text, so the call suits only files already found not to be regular.
    switch (mode & S_IFMT) {
    case S_IFDIR:
        return QStringLiteral("jde o adresář");
    case S_IFCHR:
    case S_IFBLK:
        return QStringLiteral("jde o zařízení, ne o soubor");
    case S_IFIFO:
        return QStringLiteral("jde o rouru (FIFO), ne o soubor");
    case S_IFSOCK:
        return QStringLiteral("jde o soket, ne o soubor");
    // Reached only with a mode from lstat() or the like, as stat() follows the link.
    case S_IFLNK:
        return QStringLiteral("jde o symbolický odkaz");
    default:
        return QStringLiteral("nejde o obyčejný soubor");
    }
}

} // namespace store
