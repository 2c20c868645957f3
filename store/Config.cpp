/*
 * Reads and writes the one-line file that holds the current operator number. Reading creates a
 * missing file first and then reads it back like an existing one, so both cases pass the same
 * checks. Failures come back as a finished message for the user, and the number counts only when
 * ok is set.
 */
#include "Config.h"

#include "Codepage.h"
#include "DbfFormat.h"
#include "FileIo.h"
#include "Paths.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace store::config {

namespace {

const QString kFreshIC = QStringLiteral("0000000000");

// The first line as the user would read it, every control character shown by its code.
QString shownLine(const QByteArray &line)
{
    QString shown;
    // Cut to 40 bytes before decoding, which are 40 characters in this one-byte code page; an
    // escape byte appears as [1B].
    for (const QChar c : codepage::fromCp1250(line.left(40))) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            shown += QStringLiteral("[%1]").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            shown += c;
    }
    return line.size() > 40 ? shown + QStringLiteral("…") : shown;
}

bool isOperatorNumber(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    // Compared byte by byte, so signs, blanks and letters are refused; the number stays text and
    // keeps its leading zeros.
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

QString configPath()
{
    return paths::resolve(paths::inProgramDir(QStringLiteral("VELTCfg.txt")));
}

namespace {

bool writeNumber(const QString &currentIC, int *err)
{
    return io::writeFileWhole(configPath(), codepage::toCp1250(currentIC) + "\r\n", err);
}

} // namespace

bool writeCurrentIC(const QString &currentIC, QString *error)
{
    int err = 0;
    // The text is written as passed and must be digits only, since readCurrentIC refuses a number
    // with anything else in it.
    if (!writeNumber(currentIC, &err)) {
        if (error)
            *error = QStringLiteral("Konfigurační soubor \"%1\" nelze zapsat: %2.").arg(configPath(), reasonText(err));
        return false;
    }
    return true;
}

ReadResult readCurrentIC()
{
    ReadResult result;
    const QString path = configPath();
    if (!QFileInfo::exists(path)) {
        int err = 0;
        if (!writeNumber(kFreshIC, &err)) {
            result.error = QStringLiteral("Konfigurační soubor \"%1\" nelze vytvořit: %2. Program se "
                                          "spustí bez databáze.")
                               .arg(path, reasonText(err));
            return result;
        }
    }
    // The checks below run on the open descriptor, not on the path, so the file tested is the file
    // read.
    const int fd = io::openExisting(path, O_RDONLY);
    struct stat st {};
    QString reason;
    if (fd < 0)
        reason = reasonText(errno);
    else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        reason = kindText(st.st_mode);
    QFile file;
    // A reason found above keeps QFile from taking the descriptor, so it is closed by hand; after
    // a successful open, QFile closes it when it leaves scope.
    if (!reason.isEmpty() || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        io::closeFile(fd);
        result.error = QStringLiteral("Konfigurační soubor \"%1\" nelze přečíst: %2. Program se "
                                      "spustí bez databáze.")
                           .arg(path, reason);
        return result;
    }
    QByteArray line = file.readLine(4096);
    // Takes off both "\n" and "\r\n"; a leading blank stays and makes the number invalid.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    // A byte-order mark that an editor put in front of the number is no part of it.
    if (line.startsWith("\xEF\xBB\xBF"))
        line.remove(0, 3);
    // The number names the table files: only digits, so that it can never lead out of Data.
    const QByteArray number = line.left(10);
    // Ten characters at most are tested: "12345678" passes, "12345678 x" fails at the blank, and
    // whatever follows ten digits is ignored.
    if (!isOperatorNumber(number)) {
        result.error = (line.isEmpty() ? QStringLiteral("Konfigurační soubor \"%1\" neobsahuje číslo provozovatele "
                                                        "(IČ), jeho první řádek je prázdný.")
                                             .arg(path)
                                       : QStringLiteral("Konfigurační soubor \"%1\" neobsahuje platné číslo "
                                                        "provozovatele (IČ, nejvýše deset číslic), ale „%2“.")
                                             .arg(path, shownLine(line)))
                       + QStringLiteral(" Program se spustí bez databáze. Zapište do souboru IČ "
                                        "provozovatele na jeden řádek a program spusťte znovu.");
        return result;
    }
    result.ok = true;
    result.currentIC = QString::fromLatin1(number);
    return result;
}

} // namespace store::config
