#include "Export.h"

#include "Files.h"
#include "Questions.h"
#include "ZipWriter.h"

#include "store/Database.h"
#include "store/DbfTable.h"
#include "store/Paths.h"
#include "store/Progress.h"
#include "store/TableWriter.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace transfer {

namespace {

QString joined(const QString &directory, const QString &name)
{
    return directory.endsWith(u'/') || directory.endsWith(u'\\') ? directory + name : directory + u'/' + name;
}

// The file name of a table as its object holds it ("0000000123-1.dbf."), without the trailing
// dot that the file system drops; in the program's own spelling, whatever the letter case of the
// file on disk, so that the archive's entries are always <IČ>-1.dbf ... -8.dbf.
QString diskName(const store::DbfTable &table)
{
    QString name = store::paths::fileNameOf(table.fileName());
    while (name.endsWith(u'.'))
        name.chop(1);
    return name;
}

} // namespace

QString exportWorkDir()
{
    return store::paths::resolve(store::paths::inProgramDir(QStringLiteral("Temp\\")));
}

QString archiveName(const QString &currentIC)
{
    return currentIC + QStringLiteral("_KALUN.zip");
}

bool PrepareExportTable(const QString &directory, store::DbfTable &copy, store::DbfTable &table,
                        store::Progress &progress, Questions &questions, QString *error)
{
    const QString caption = QStringLiteral("Připravuji ") + store::paths::fileNameOf(table.fileName());
    progress.setCaption(caption);
    progress.setMaximum(table.recordCount());
    progress.setPosition(0);
    progress.show();

    copy.close();
    copy.setFieldDefs(table.fieldDefs());
    copy.setFileName(joined(directory, diskName(table)));
    if (copy.exists()) {
        if (!questions.confirmYesNo(
                QStringLiteral("Soubor \"%1\" již existuje. Mám jej přepsat?").arg(copy.filePath()))) {
            progress.close();
            return true;
        }
        store::paths::removeFile(copy.filePath());
    }

    // Each field of the copy takes the value of the table's field in the same position, stored as
    // the table layer stores a value: trimmed, left-aligned and padded with spaces. Both tables
    // have the same fields in the same code page, so this is done on the bytes, each record made
    // in place in the writer's buffer; the copy is written whole, never half.
    const store::FieldDefs &fields = table.fieldDefs();
    QList<int> offsets;
    int offset = 1;
    for (const store::FieldDef &f : fields) {
        offsets.append(offset);
        offset += f.width;
    }
    // Saves a record in editing first; a refused save stops the copy.
    if (!table.first()) {
        if (error)
            *error = table.errorString();
        progress.close();
        return false;
    }
    store::TableWriter writer;
    writer.setSync(false); // the copy lives only until it is in the archive
    QString writeError;
    if (!writer.open(copy.filePath(), fields, &writeError)) {
        if (error)
            *error = writeError;
        progress.close();
        return false;
    }
    const int rows = table.recordCount();
    for (int row = 0; row < rows; ++row) {
        const QByteArrayView source = table.rowBytes(row);
        char *p = writer.appendRecord(source.size());
        if (!p)
            break; // the writer keeps its error for commit()
        std::memcpy(p, source.data(), size_t(source.size()));
        p[0] = ' ';
        for (int i = 0; i < fields.size(); ++i) {
            char *field = p + offsets.at(i);
            const int width = fields.at(i).width;
            // Most fields are short values followed by spaces, already as they are stored.
            int end = width;
            bool spaces = true;
            while (end > 0 && quint8(field[end - 1]) <= 0x20) {
                spaces = spaces && field[end - 1] == ' ';
                --end;
            }
            int begin = 0;
            while (begin < end && quint8(field[begin]) <= 0x20)
                ++begin;
            if (begin > 0) {
                std::memmove(field, field + begin, size_t(end - begin));
                std::memset(field + (end - begin), ' ', size_t(width - (end - begin)));
            } else if (!spaces) {
                std::memset(field + end, ' ', size_t(width - end));
            }
        }
        progress.setPosition(row + 1);
    }
    if (!writer.commit(&writeError)) {
        if (error)
            *error = writeError;
        progress.close();
        return false;
    }
    const QString copyPath = copy.filePath();
    store::paths::removeFile(copyPath.left(copyPath.size() - 3) + QStringLiteral("dbt"));

    progress.setCaption(caption + QStringLiteral(" - hotovo"));
    progress.close();
    return true;
}

void ZipMaster1Progress(store::Progress &progress, const QString &fileName, qint64 bytes, QString *shownCaption)
{
    // The caption is painted only when it changes: the zip writer reports every few kilobytes.
    const QString caption = QStringLiteral("Exportuji ") + fileName.right(16);
    if (!shownCaption || *shownCaption != caption) {
        progress.setCaption(caption);
        if (shownCaption)
            *shownCaption = caption;
    }
    progress.setPosition(int(std::min<qint64>(progress.position() + bytes, std::numeric_limits<int>::max())));
}

bool ExportDatabase(store::Database &db, const QString &folder, store::Progress &progress, Questions &questions)
{
    const QString work = exportWorkDir();

    QStringList copies;
    for (int n = 1; n <= 8; ++n)
        copies.append(joined(work, diskName(db.table(n))));

    const QString target = QDir::cleanPath(store::paths::resolve(folder));
    const auto finish = [&](bool ok) {
        progress.close();
        for (const QString &c : std::as_const(copies))
            store::paths::removeFile(c);
        questions.information(ok ? QStringLiteral("Export je hotov.\nArchiv \"%1\" je uložen v adresáři \"%2\".")
                                       .arg(archiveName(db.currentIC()), target)
                                 : QStringLiteral("Export se nezdařil."));
        return ok;
    };

    if (!store::paths::ensureDir(work)) {
        questions.error(QStringLiteral("Pracovní adresář \"%1\" nelze vytvořit.").arg(work));
        return finish(false);
    }
    store::DbfTable spare;
    spare.setObjectName(QStringLiteral("Dbf1"));
    for (int n = 1; n <= 8; ++n) {
        QString error;
        if (!PrepareExportTable(work, spare, db.table(n), progress, questions, &error)) {
            questions.error(error);
            return finish(false);
        }
    }

    // The archive takes the eight copies of this export and nothing else the work directory
    // may hold (a copy of another operator's table left by an interrupted run).
    qint64 total = 0;
    for (const QString &c : std::as_const(copies))
        total += QFileInfo(c).size();
    progress.setCaption(QStringLiteral("Exportuji ..."));
    progress.setPosition(0);
    progress.setMaximum(int(std::min<qint64>(total, std::numeric_limits<int>::max())));
    progress.show();

    const QString archive = joined(work, archiveName(db.currentIC()));
    store::paths::removeFile(archive);
    QString error;
    QString shownCaption;
    const ZipProgress zipProgress = [&](const QString &name, qint64 bytes) {
        ZipMaster1Progress(progress, name, bytes, &shownCaption);
    };
    if (!writeZip(archive, copies, zipProgress, &error)) {
        questions.error(error);
        return finish(false);
    }
    if (!files::copyFile(archive, joined(target, archiveName(db.currentIC())), &error)) {
        questions.error(error);
        return finish(false);
    }
    return finish(true);
}

} // namespace transfer
