#include "DbfFormat.h"

#include <cerrno>

namespace store {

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
    case EISDIR:
        return QStringLiteral("jde o adresář");
    case ENOTDIR:
        return QStringLiteral("cesta nevede do adresáře");
    case EIO:
        return QStringLiteral("chyba při čtení nebo zápisu na disk");
    case ENOTEMPTY:
    case EEXIST:
        return QStringLiteral("v cíli je adresář stejného jména");
    default:
        return QStringLiteral("systémová chyba %1").arg(err);
    }
}

} // namespace store
