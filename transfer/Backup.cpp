#include "Backup.h"

#include "Files.h"
#include "Questions.h"

#include "store/Czech.h"
#include "store/Paths.h"
#include "store/Progress.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace transfer {

namespace {

QString joined(const QString &directory, const QString &name)
{
    return directory.endsWith(u'/') || directory.endsWith(u'\\') ? directory + name : directory + u'/' + name;
}

// The reason for which the files failed: the system's words when they are the same for all.
QString commonReason(const QStringList &reasons, qsizetype files)
{
    QStringList causes;
    for (const QString &r : reasons) {
        const qsizetype colon = r.lastIndexOf(QStringLiteral(": "));
        causes.append(colon < 0 ? r : r.mid(colon + 2));
    }
    causes.removeDuplicates();
    if (causes.size() == 1)
        return QStringLiteral("Důvod: %1").arg(causes.first());
    return QStringLiteral("%1 se nepodařilo zkopírovat, například: %2")
        .arg(store::czech::counted(files, QStringLiteral("soubor"), QStringLiteral("soubory"), QStringLiteral("souborů")),
             reasons.first());
}

// The message of a whole backup: where it went and what it holds, the names one a line (a long
// list cut, with the number of files left out).
QString doneText(const QString &targetDir, const QStringList &copied)
{
    constexpr qsizetype kShown = 20;
    const qsizetype n = copied.size();
    QStringList lines = copied.mid(0, n > kShown ? kShown - 1 : n);
    if (n > kShown)
        lines.append(QStringLiteral("… a %1").arg(store::czech::counted(n - lines.size(), QStringLiteral("další soubor"),
                                                                       QStringLiteral("další soubory"),
                                                                       QStringLiteral("dalších souborů"))));
    return QStringLiteral("Záloha databáze je hotova.\nDo adresáře \"%1\" %2 %3:\n%4")
        .arg(QDir::cleanPath(targetDir),
             store::czech::plural(n, QStringLiteral("byl zkopírován"), QStringLiteral("byly zkopírovány"),
                                  QStringLiteral("bylo zkopírováno")),
             store::czech::counted(n, QStringLiteral("soubor"), QStringLiteral("soubory"), QStringLiteral("souborů")),
             lines.join(u'\n'));
}

} // namespace

qint64 freeRoomOnDrive(const QString &directory)
{
    return QStorageInfo(directory).bytesAvailable();
}

BackupResult CopyDatabaseFiles(const QString &source, const QString &target, store::Progress &progress,
                               Questions &questions, const FreeRoom &freeRoom)
{
    BackupResult result;
    const QString sourceDir = store::paths::resolve(source);
    const QString targetDir = store::paths::resolve(target);
    // Each file at the target is deleted before it is copied: in the data directory itself that
    // would delete the database.
    if (files::sameFile(sourceDir, targetDir)) {
        questions.error(QStringLiteral("Adresář \"%1\" je adresář s daty programu. Zálohu do něj uložit nelze, "
                                       "vyberte jiný adresář.")
                            .arg(targetDir));
        result.refused = true;
        return result;
    }

    if (!store::paths::ensureDir(targetDir)) {
        questions.error(QStringLiteral("Adresář \"%1\" nelze vytvořit, záloha nebyla uložena.").arg(targetDir));
        result.refused = true;
        return result;
    }
    progress.setCaption(QStringLiteral("Probíhá kopírování databáze..."));
    progress.show();
    const QStringList names = QDir(sourceDir).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    progress.setMaximum(int(names.size()) - 1);

    QStringList reasons;
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        const QString from = joined(sourceDir, name);
        const QString to = joined(targetDir, name);
        if (QFileInfo(to).isFile())
            QFile::remove(to);

        // The room a file needs, rounded down to whole blocks of 128 bytes.
        const qint64 need = QFileInfo(from).size() / 128 * 128;
        while (freeRoom(targetDir) < need) {
            if (!questions.warningOkCancel(QStringLiteral(
                    "Nedostatek místa na cílovém disku ! Pokud se jedná o disketu, vložte další."))) {
                progress.close();
                result.cancelled = true;
                return result;
            }
            // Another disk may have been inserted: the folder is made there again.
            store::paths::ensureDir(targetDir);
            progress.show();
        }

        QString error;
        if (files::copyFile(from, to, &error)) {
            result.copied.append(name);
        } else {
            result.missing.append(name);
            reasons.append(error);
        }
        progress.setPosition(i);
    }
    progress.close();

    if (result.copied.isEmpty() && !result.missing.isEmpty()) {
        // Nothing reached the folder: one cause, said once, not a list of every file.
        reasons.removeDuplicates();
        questions.error(QStringLiteral("Záloha nebyla vytvořena: do adresáře \"%1\" se nepodařilo zkopírovat "
                                       "žádný soubor.\n%2")
                            .arg(targetDir, commonReason(reasons, result.missing.size())));
    } else if (!result.missing.isEmpty()) {
        questions.error(QStringLiteral("Záloha není úplná. Tyto soubory se do adresáře \"%1\" nepodařilo "
                                       "zkopírovat:\n%2\n\n%3")
                            .arg(targetDir, result.missing.join(u'\n'), reasons.join(u'\n')));
    } else if (!result.copied.isEmpty()) {
        questions.information(doneText(targetDir, result.copied));
    }
    return result;
}

} // namespace transfer
