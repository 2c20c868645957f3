#include "Recovery.h"

#include "Config.h"
#include "Database.h"
#include "FileIo.h"
#include "Journal.h"
#include "Paths.h"

#include <QDir>
#include <QFileInfo>

namespace store::recovery {

namespace {

// The work files of the program: made anew for each use and deleted after it, so that one left
// by a run that was stopped is no part of anything.
void removeWorkFiles()
{
    const QString data = paths::resolve(paths::inProgramDir(QStringLiteral("Data")));
    const QString temp = paths::resolve(paths::inProgramDir(QStringLiteral("TEMP")));
    for (const QString &name : {QStringLiteral("BuffHlp.dbf"), QStringLiteral("BuffHlp.dbt"), QStringLiteral("Sumace.dbf"),
                                QStringLiteral("Sumace.dbt")})
        paths::removeFile(data + u'/' + name);
    for (const QString &name : {QStringLiteral("Struktura.dbf"), QStringLiteral("Struktura.dbt"),
                                QStringLiteral(".Struktura.dbf.tmp")})
        paths::removeFile(temp + u'/' + name);
    // The hidden work copies of tables that were being written ("Data/.Sumace.dbf.tmp").
    const QStringList copies = QDir(data).entryList({QStringLiteral(".*.dbf.tmp")},
                                                    QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : copies)
        paths::removeFile(data + u'/' + name);
    paths::removeFile(paths::inProgramDir(QStringLiteral(".VELTCfg.txt.tmp")));
}

QString finished(const journal::Journal &change)
{
    if (change.kind == u"nova") {
        return QStringLiteral("Při minulém běhu byl program ukončen během vytváření nové databáze %1, když už "
                              "byla nová databáze celá zapsána. Vytvoření bylo nyní dokončeno: otevřena je nová "
                              "databáze %1.")
            .arg(change.note);
    }
    return QStringLiteral("Při minulém běhu byl program ukončen během načítání databáze, když už byla načtená "
                          "databáze celá zapsána. Načtení bylo nyní dokončeno: otevřena je načtená databáze %1.")
        .arg(change.note);
}

} // namespace

Report atStart()
{
    Report report;
    const QString work = paths::resolve(paths::inProgramDir(QStringLiteral("DataNova")));
    if (QFileInfo(work).isDir()) {
        if (const std::optional<journal::Journal> change = journal::read(Database::switchJournalPath())) {
            QString error;
            if (!journal::carryOut(paths::programDir(), change->steps, &error)) {
                report.error = QStringLiteral("Při minulém běhu byl program ukončen během přechodu na databázi %1 "
                                              "a přechod se nyní nepodařilo dokončit: %2\nDatabáze se neotevře, "
                                              "dokud přechod nebude dokončen; odstraňte příčinu a program spusťte "
                                              "znovu.")
                                   .arg(change->note, error);
                return report;
            }
            Database::finishSwitch();
            report.messages.append(finished(*change));
        } else if (QDir(work).isEmpty()) {
            // Nothing of a new database was written, or a finished switch had all but removed
            // its folder.
            io::removeTree(work);
            io::syncDirectory(paths::programDir());
        } else {
            // Without a whole journal the switch never began: the database in Data is the one it
            // was, and the new one, unfinished, goes.
            io::removeTree(work);
            io::syncDirectory(paths::programDir());
            const config::ReadResult current = config::readCurrentIC();
            report.messages.append(QStringLiteral("Při minulém běhu byl program ukončen během načítání databáze nebo "
                                                  "vytváření nové databáze, dříve než byla nová databáze hotová. "
                                                  "Nedokončená nová databáze byla odstraněna; otevřena je původní "
                                                  "databáze %1, beze změny.")
                                       .arg(current.ok ? current.currentIC : QStringLiteral("(neznámá)")));
        }
    }
    removeWorkFiles();
    return report;
}

} // namespace store::recovery
