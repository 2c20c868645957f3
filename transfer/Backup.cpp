#include "Backup.h"

#include "Files.h"
#include "Questions.h"

#include "store/Czech.h"
#include "store/DbfFormat.h"
#include "store/FileIo.h"
#include "store/Journal.h"
#include "store/Paths.h"
#include "store/Progress.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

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

QString backupJournalPath(const QString &folder)
{
    return joined(folder, QStringLiteral(".Zaloha.txt"));
}

bool finishInterruptedBackup(const QString &folder, QString *error)
{
    const QString path = backupJournalPath(folder);
    const std::optional<store::journal::Journal> change = store::journal::read(path);
    if (!change) {
        // A journal that is not whole was never acted on: the copies beside it are left over.
        store::paths::removeFile(path);
        return true;
    }
    if (!store::journal::carryOut(joined(folder, QString()), change->steps, error))
        return false;
    store::journal::remove(path);
    return true;
}

QStringList backupTables(const QString &directory)
{
    QStringList tables;
    const QFileInfoList entries = QDir(directory).entryInfoList({QStringLiteral("*.dbf")}, QDir::Files,
                                                               QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // The work tables of the sort and the sums are no part of a database.
        if (name.compare(QStringLiteral("BuffHlp.dbf"), Qt::CaseInsensitive) == 0
            || name.compare(QStringLiteral("Sumace.dbf"), Qt::CaseInsensitive) == 0)
            continue;
        tables.append(name);
    }
    return tables;
}

BackupResult CopyDatabaseFiles(const QString &source, const QString &target, store::Progress &progress,
                               Questions &questions, const FreeRoom &freeRoom)
{
    BackupResult result;
    const QString sourceDir = store::paths::resolve(source);
    const QString targetDir = store::paths::resolve(target);
    // Each file at the target is replaced by its copy: in the data directory itself that would
    // replace the database by itself half-way.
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
    QString error;
    if (!finishInterruptedBackup(targetDir, &error)) {
        questions.error(QStringLiteral("Předchozí záloha v adresáři \"%1\" nebyla dokončena a nyní ji dokončit "
                                       "nelze: %2\nNová záloha nebyla uložena.")
                            .arg(targetDir, error));
        result.refused = true;
        return result;
    }
    progress.setCaption(QStringLiteral("Probíhá kopírování databáze..."));
    progress.show();
    const QStringList names = backupTables(sourceDir);
    progress.setMaximum(int(names.size()) - 1);

    // Every copy is made whole and on the disk beside the file it replaces; only when all are
    // made do they take the old files' places, in one journalled step, so that a backup that
    // stops on a full disk, a cancel or a kill leaves the previous backup as it was.
    store::journal::Journal change;
    change.kind = QStringLiteral("zaloha");
    QStringList made;
    QStringList reasons;
    const auto discardCopies = [&made] {
        for (const QString &work : std::as_const(made))
            store::paths::removeFile(work);
    };
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        const QString from = joined(sourceDir, name);
        const QString to = joined(targetDir, name);

        // The room a file needs, rounded down to whole blocks of 128 bytes.
        const qint64 need = QFileInfo(from).size() / 128 * 128;
        while (freeRoom(targetDir) < need) {
            if (!questions.warningOkCancel(QStringLiteral(
                    "Nedostatek místa na cílovém disku ! Pokud se jedná o disketu, vložte další."))) {
                discardCopies();
                progress.close();
                result.cancelled = true;
                return result;
            }
            // Another disk may have been inserted: the folder is made there again.
            store::paths::ensureDir(targetDir);
            progress.show();
        }

        const QString work = store::io::workNameBeside(to);
        const QFileInfo existing(to);
        if (existing.exists() && !existing.isFile()) {
            // What stands in the copy's place cannot be replaced by it.
            result.missing.append(name);
            reasons.append(QStringLiteral("Soubor \"%1\" nelze zkopírovat do \"%2\": %3.")
                               .arg(from, to, store::reasonText(existing.isDir() ? EISDIR : EEXIST)));
        } else if (store::paths::leadsOutsideProgramDir(from)) {
            result.missing.append(name);
            reasons.append(QStringLiteral("Soubor \"%1\" je odkaz na soubor mimo adresář programu a do zálohy se "
                                          "nekopíruje.")
                               .arg(from));
        } else if (files::copyToWorkFile(from, work, to, &error)) {
            made.append(work);
            change.steps.append({store::journal::Step::Rename, store::paths::fileNameOf(work), name});
        } else {
            result.missing.append(name);
            reasons.append(error);
        }
        progress.setPosition(i);
    }

    if (!change.steps.isEmpty()) {
        // The copies' names are on the disk before the journal that names them.
        store::io::syncDirectory(targetDir);
        const QString journal = backupJournalPath(targetDir);
        if (!store::journal::write(journal, change, &error)) {
            discardCopies();
            for (const auto &step : std::as_const(change.steps))
                result.missing.append(step.second);
            reasons.append(error);
        } else if (!store::journal::carryOut(joined(targetDir, QString()), change.steps, &error)) {
            // The copies are whole: the next backup into this folder, or a load from it, finishes.
            progress.close();
            questions.error(QStringLiteral("Zálohu v adresáři \"%1\" se nepodařilo dokončit: %2\nDokončí se při "
                                           "příští záloze do tohoto adresáře nebo při načtení zálohy.")
                                .arg(targetDir, error));
            return result;
        } else {
            store::journal::remove(journal);
            for (const auto &step : std::as_const(change.steps))
                result.copied.append(step.second);
        }
    }
    progress.close();
    std::sort(result.missing.begin(), result.missing.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });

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
