#include "Config.h"

#include "Codepage.h"
#include "Paths.h"

#include <QFile>
#include <QSaveFile>

namespace store::config {

namespace {
const QString kFreshIC = QStringLiteral("0000000000");
}

QString configPath()
{
    return paths::resolve(paths::inProgramDir(QStringLiteral("VELTCfg.txt")));
}

bool writeCurrentIC(const QString &currentIC, QString *error)
{
    QSaveFile file(configPath());
    if (!file.open(QIODevice::WriteOnly)
        || file.write(codepage::toCp1250(currentIC) + "\r\n") < 0 || !file.commit()) {
        if (error)
            *error = QStringLiteral("Konfigurační soubor \"%1\" nelze zapsat (%2).")
                         .arg(configPath(), file.errorString());
        return false;
    }
    return true;
}

ReadResult readCurrentIC()
{
    ReadResult result;
    const QString path = configPath();
    if (!QFile::exists(path)) {
        QString error;
        if (!writeCurrentIC(kFreshIC, &error)) {
            result.error = QStringLiteral("Konfigurační soubor \"%1\" nelze vytvořit. Program se "
                                          "spustí bez databáze.")
                               .arg(path);
            return result;
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Konfigurační soubor \"%1\" nelze přečíst. Program se "
                                      "spustí bez databáze.")
                           .arg(path);
        return result;
    }
    QByteArray line = file.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    result.ok = true;
    result.currentIC = codepage::fromCp1250(line).left(10);
    return result;
}

} // namespace store::config
