/*
 * Exports an operator's eight tables into a ZIP archive and checks the result with readers
 * independent of the program: unzip lists and tests it, Python's dbfread reads the tables and zlib
 * inflates the entries. SetUp builds a database from the sample tables and opens it; exportTo()
 * then runs the export, which prepares copies and the archive in Temp before the archive reaches
 * the chosen folder. The helpers take names and messages from db.currentIC(), so they follow a
 * test that switches to another number. Running the tests needs unzip, /usr/bin/python3 and the
 * dbfread module.
 */
#include "TransferSupport.h"

#include "support/RecordingProgress.h"
#include "support/TestDir.h"

#include "store/Database.h"
#include "store/Paths.h"
#include "store/Schemas.h"
#include "transfer/Export.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "transfer/ZipWriter.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

const QString kSampleIC = QStringLiteral("0012345678");

// The exit code is -1 for a program that crashed, did not start or ran out of time, so a check for
// 0 fails in these cases too.
struct Finished
{
    int exitCode = -1;
    QString out;
};

Finished run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // waitForFinished also returns false when the program could not be started. ADD_FAILURE
    // records the failure without leaving the test, so callers go on with exit code -1 and an
    // empty text.
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return {};
    }
    // Error output follows the standard output, so a failed check can print it. entries() and
    // readArchive() parse this same text and thus count on a successful run writing nothing to the
    // error output.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// The names of the archive's entries, as Info-ZIP lists them.
QStringList entries(const QString &archive)
{
    const Finished r = run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    QStringList names = r.out.split(u'\n', Qt::SkipEmptyParts);
    // The archive's own order is not under test, so the names are sorted for comparison with
    // tableNames().
    names.sort();
    return names;
}

// The tables of an archive as Python's dbfread reads them: per file the live records (each a
// map of field to value) and the number of deleted records.
QJsonObject readArchive(const QString &archive)
{
    // The unpacked files vanish when the function returns; by then their content is held in the
    // JSON object.
    QTemporaryDir out;
    const Finished unzip = run(QStringLiteral("unzip"), {QStringLiteral("-q"), archive, QStringLiteral("-d"), out.path()});
    EXPECT_EQ(unzip.exitCode, 0) << unzip.out.toStdString();
    // json.dumps writes letters outside ASCII as escapes, so Czech text gets through whatever
    // encoding Python uses for its output. The script unpacks nothing itself and reads every file
    // in the folder as a table, so a stray entry in the archive would make it fail or appear in
    // the result.
    const Finished python = run(QStringLiteral("/usr/bin/python3"),
                           {QStringLiteral("-c"),
                            QStringLiteral("import json, os, sys\n"
                                           "from dbfread import DBF\n"
                                           "result = {}\n"
                                           "for name in sorted(os.listdir(sys.argv[1])):\n"
                                           "    t = DBF(os.path.join(sys.argv[1], name), encoding='cp852',\n"
                                           "            char_decode_errors='strict')\n"
                                           "    result[name] = {'records': [dict(r) for r in t],\n"
                                           "                    'deleted': len(list(t.deleted))}\n"
                                           "print(json.dumps(result))\n"),
                            out.path()});
    EXPECT_EQ(python.exitCode, 0) << python.out.toStdString();
    return QJsonDocument::fromJson(python.out.toUtf8()).object();
}

// The members are public because the lambdas in the test of failures reach the fixture through an
// Export pointer, which protected access would not allow from a derived test class.
class Export : public ::testing::Test
{
public:
    void SetUp() override { makeDatabase(QStringLiteral("0000000123")); }

    // The sample database under another number, with a deleted record in every table.
    void makeDatabase(const QString &ic)
    {
        for (int n = 1; n <= 8; ++n) {
            QList<Rec> records = readRecords(QStringLiteral(VELT_PROGRAM_DIR "/examples/%1-%2.dbf").arg(kSampleIC).arg(n));
            // Needs at least one record in every sample table. The deleted one goes in second
            // place, so in a longer table live records follow it and move up when it is left out.
            Rec deleted = records.first();
            deleted[QStringLiteral("*")] = QStringLiteral("*");
            deleted[QStringLiteral("IdfProv")] = QStringLiteral("999999991");
            records.insert(1, deleted);
            // Done after the insertion, so the deleted record carries the new number as well.
            for (Rec &r : records)
                r[QStringLiteral("IC")] = ic;
            writeRecords(dir.file(QStringLiteral("Data/%1-%2.dbf").arg(ic).arg(n)), store::schemas::sheetFields(n), records);
        }
        // A test may call this a second time, so the tables opened under the former number are
        // closed before the number changes.
        db.CloseTables();
        db.setCurrentIC(ic);
        // In SetUp a failed ASSERT keeps the test body from running; when a test calls
        // makeDatabase itself, the test carries on after it.
        ASSERT_TRUE(db.OpenDatabase().isEmpty());
        ASSERT_TRUE(db.allAvailable());
    }

    QString work(const QString &name = QString()) const { return dir.file(QStringLiteral("Temp/") + name); }
    QString folder(const QString &name = QString()) const { return dir.file(QStringLiteral("export/") + name); }
    QString archive() const { return folder(db.currentIC() + QStringLiteral("_KALUN.zip")); }
    // The message of an export into folder(): the archive's name and the folder.
    QString done(const QString &archive) const
    {
        return QStringLiteral("Export je hotov.\nArchiv \"%1\" je uložen v adresáři \"%2\".").arg(archive, QDir::cleanPath(folder()));
    }

    // The folder is created first because the export does not create a missing target but refuses
    // it.
    bool exportTo(const QString &target)
    {
        QDir().mkpath(target);
        return transfer::ExportDatabase(db, target, progress, questions);
    }

    QStringList tableNames() const
    {
        QStringList names;
        for (int n = 1; n <= 8; ++n)
            names.append(QStringLiteral("%1-%2.dbf").arg(db.currentIC()).arg(n));
        return names;
    }

    TestDir dir;
    store::Database db;
    RecordingProgress progress;
    ScriptedQuestions questions;
};

TEST_F(Export, TheArchiveHoldsTheEightTablesWithoutDeletedRecords)
{
    // The bytes on disk, deleted records included, are kept to show at the end that exporting
    // leaves the source tables alone.
    QMap<QString, QByteArray> before;
    for (int n = 1; n <= 8; ++n)
        before.insert(QString::number(n), TestDir::readBytes(db.table(n).filePath()));

    ASSERT_TRUE(exportTo(folder()));
    EXPECT_EQ(questions.texts(ScriptedQuestions::Information), QStringList({done(QStringLiteral("0000000123_KALUN.zip"))}));
    EXPECT_EQ(questions.asked.size(), 1);
    EXPECT_EQ(entries(archive()), tableNames());

    const Finished test = run(QStringLiteral("unzip"), {QStringLiteral("-t"), archive()});
    EXPECT_EQ(test.exitCode, 0) << test.out.toStdString();
    EXPECT_TRUE(test.out.contains(QStringLiteral("No errors detected"))) << test.out.toStdString();
    // Deflated at the highest level, which Info-ZIP shows as "Defl:X".
    const Finished verbose = run(QStringLiteral("unzip"), {QStringLiteral("-v"), archive()});
    EXPECT_EQ(verbose.out.count(QStringLiteral("Defl:X")), 8) << verbose.out.toStdString();

    const QJsonObject read = readArchive(archive());
    for (int n = 1; n <= 8; ++n) {
        const QString name = tableNames().at(n - 1);
        const QJsonObject table = read.value(name).toObject();
        // A count of 0 shows that the record marked in makeDatabase was left out, not copied along
        // with its mark.
        EXPECT_EQ(table.value(QStringLiteral("deleted")).toInt(), 0) << name.toStdString();
        const QJsonArray records = table.value(QStringLiteral("records")).toArray();
        const QList<Rec> expected = readRecords(db.table(n));
        ASSERT_EQ(records.size(), expected.size()) << name.toStdString();
        for (int i = 0; i < expected.size(); ++i) {
            const QJsonObject r = records.at(i).toObject();
            // The loop below visits only the expected fields, so the count is what would catch a
            // surplus field in the archive.
            EXPECT_EQ(r.keys().size(), store::schemas::sheetFields(n).size());
            for (auto it = expected.at(i).cbegin(); it != expected.at(i).cend(); ++it)
                EXPECT_EQ(r.value(it.key()).toString(), it.value()) << name.toStdString() << " " << it.key().toStdString();
        }
    }

    // The work directory keeps only the archive; the database is open and unchanged.
    EXPECT_EQ(QDir(work()).entryList(QDir::Files | QDir::Hidden), QStringList({db.currentIC() + QStringLiteral("_KALUN.zip")}));
    for (int n = 1; n <= 8; ++n) {
        EXPECT_TRUE(db.table(n).isOpen());
        EXPECT_EQ(TestDir::readBytes(db.table(n).filePath()), before.value(QString::number(n)));
    }
}

TEST_F(Export, AShortNumberAndASecondExportThatReplacesTheArchive)
{
    // A number of three digits is used as it stands, without leading zeros, in both the table
    // names and the archive's name.
    makeDatabase(QStringLiteral("123"));
    ASSERT_TRUE(exportTo(folder()));
    EXPECT_EQ(entries(folder(QStringLiteral("123_KALUN.zip"))), tableNames());
    EXPECT_EQ(tableNames().first(), QStringLiteral("123-1.dbf"));

    // A record more, and the export again into the same folder: no question, the new archive.
    store::DbfTable &stacks = db.table(7);
    // The table also holds a deleted record, which recordCount() does not count; the archive is
    // expected to hold exactly one record more than this.
    const int count = stacks.recordCount();
    ASSERT_TRUE(stacks.append() && stacks.setValue(u"IdfProv", QStringLiteral("724810011")) && stacks.post());
    questions.asked.clear();
    ASSERT_TRUE(exportTo(folder()));
    EXPECT_EQ(questions.texts(ScriptedQuestions::Information), QStringList({done(QStringLiteral("123_KALUN.zip"))}));
    EXPECT_EQ(questions.asked.size(), 1);
    const QJsonObject read = readArchive(folder(QStringLiteral("123_KALUN.zip")));
    EXPECT_EQ(read.value(QStringLiteral("123-7.dbf")).toObject().value(QStringLiteral("records")).toArray().size(), count + 1);
    EXPECT_EQ(QDir(work()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("123_KALUN.zip")}));
    // With the second archive in place, neither folder may keep a renamed older one or a hidden
    // work copy.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("123_KALUN.zip")}));
}

TEST_F(Export, ACopyLeftInTheWorkDirectoryIsReplacedOnlyWhenTheUserAgrees)
{
    const QString left = work(QStringLiteral("0000000123-2.dbf"));
    const QString question = QStringLiteral("Soubor \"%1\" již existuje. Mám jej přepsat?").arg(left);
    for (const bool replace : {false, true}) {
        // Written anew for each answer, because the export deletes the copy at its end. Its single
        // record tells it apart from the real table.
        writeRecords(left, store::schemas::sheetFields(2), {{{QStringLiteral("Nazev"), QStringLiteral("Stará kopie")}}});
        questions.asked.clear();
        questions.answers = {replace};
        ASSERT_TRUE(exportTo(folder()));
        EXPECT_EQ(questions.texts(ScriptedQuestions::ConfirmYesNo), QStringList({question}));
        const QJsonArray records =
            readArchive(archive()).value(QStringLiteral("0000000123-2.dbf")).toObject().value(QStringLiteral("records")).toArray();
        // Refusing to overwrite does not cancel the export: it succeeds, and the archive takes the
        // old copy with its one record in place of the current table.
        if (replace) {
            EXPECT_EQ(records.size(), db.table(2).recordCount());
        } else {
            ASSERT_EQ(records.size(), 1);
            EXPECT_EQ(records.at(0).toObject().value(QStringLiteral("Nazev")).toString(), QStringLiteral("Stará kopie"));
        }
        EXPECT_FALSE(QFile::exists(left)); // deleted after the export either way
    }
}

TEST_F(Export, TheProgressNamesEachTableAndEachFileZipped)
{
    ASSERT_TRUE(exportTo(folder()));
    for (int n = 1; n <= 8; ++n) {
        const QString caption = QStringLiteral("Připravuji 0000000123-%1.dbf.").arg(n);
        // The caption with " - hotovo" has to come directly after the first one, so one table is
        // finished before the next is announced. value() gives an empty string past the end, which
        // fails the check instead of the program.
        const qsizetype at = progress.captions.indexOf(caption);
        ASSERT_GE(at, 0) << caption.toStdString();
        EXPECT_EQ(progress.captions.value(at + 1), caption + QStringLiteral(" - hotovo"));
        EXPECT_TRUE(progress.captions.contains(QStringLiteral("Exportuji 0000000123-%1.dbf").arg(n)));
    }
    EXPECT_TRUE(progress.captions.contains(QStringLiteral("Exportuji ...")));
    EXPECT_EQ(progress.position(), progress.maximum); // every byte of the copies went through
    EXPECT_FALSE(progress.shown);
}

TEST_F(Export, AnArchiveThatDoesNotReachTheFolderIsAFailure)
{
    // Each obstacle stops the export at a different place: the archive's way into the chosen
    // folder, the writing of the archive in Temp, and the making of Temp itself. The inner folder
    // "obsah" keeps the directory in the way from being empty.
    const struct
    {
        const char *name;
        std::function<void(Export *)> prepare;
    } cases[] = {
        {"the folder holds a directory of the archive's name",
         [](Export *t) { QDir().mkpath(t->folder(QStringLiteral("0000000123_KALUN.zip/obsah"))); }},
        {"the archive cannot be written in the work directory",
         [](Export *t) { QDir().mkpath(t->work(QStringLiteral("0000000123_KALUN.zip/obsah"))); }},
        {"the work directory cannot be made", [](Export *t) { TestDir::writeBytes(t->dir.file(QStringLiteral("Temp")), "x"); }},
    };
    for (const auto &c : cases) {
        QDir(work()).removeRecursively();
        QFile::remove(work());
        QDir(folder()).removeRecursively();
        // The target folder exists in every case, so the failure comes from the prepared obstacle
        // and not from a missing folder.
        QDir().mkpath(folder());
        c.prepare(this);
        questions.asked.clear();
        EXPECT_FALSE(exportTo(folder())) << c.name;
        // Two messages are expected, first the error with its cause and then the general sentence
        // that the export failed.
        ASSERT_EQ(questions.asked.size(), 2) << c.name;
        EXPECT_EQ(questions.asked.at(0).kind, ScriptedQuestions::Error) << c.name;
        EXPECT_EQ(questions.asked.at(1).text, QStringLiteral("Export se nezdařil.")) << c.name;
        // isFile() and not exists(), because in the first case a directory of that name is there
        // on purpose.
        EXPECT_FALSE(QFileInfo(archive()).isFile()) << c.name;
        // The table copies must be gone from the work directory after a failure just as after a
        // success.
        for (const QString &name : tableNames())
            EXPECT_FALSE(QFile::exists(work(name))) << c.name << " " << name.toStdString();
        EXPECT_FALSE(progress.shown);
    }
}

TEST_F(Export, EachCopiedValueIsStoredAsTheTableLayerStoresAValue)
{
    // Leading blanks and bytes below the blank, which another writer may leave, are not values.
    const store::FieldDefs &fields = store::schemas::sheetFields(1);
    // The record is put together byte by byte, with the deletion mark first, so the odd bytes
    // reach the file just as given.
    QByteArray record(1, ' ');
    for (const store::FieldDef &f : fields) {
        // The length 7 is given because a C string would end at the first zero byte: "Lhota" has 5
        // bytes and two zeros follow. Every field not named here stays blank.
        QByteArray v = f.name == u"Nazev" ? QByteArray("  Firma \t") : f.name == u"Obec" ? QByteArray("Lhota\0\0", 7) : QByteArray();
        record.append(v.leftJustified(f.width, ' ', true));
    }
    // The tables are closed while the file is replaced underneath and opened again afterwards, so
    // that the export reads the new content.
    db.CloseTables();
    QString error;
    ASSERT_TRUE(store::DbfTable::writeTableFile(db.table(1).filePath(), fields, {record}, &error));
    ASSERT_TRUE(db.OpenDatabase().isEmpty());
    ASSERT_TRUE(exportTo(folder()));

    QTemporaryDir out;
    ASSERT_EQ(run(QStringLiteral("unzip"), {QStringLiteral("-q"), archive(), QStringLiteral("-d"), out.path()}).exitCode, 0);
    const QByteArray copy = TestDir::readBytes(out.filePath(QStringLiteral("0000000123-1.dbf")));
    // Offsets within a record, counted from the deletion mark: Nazev starts at 1 + 10 = 11 and is
    // 63 bytes wide, and the widths before Obec add up to 122. They follow the field order of
    // table 1, so a change to that schema has to be carried over here.
    const int nazev = 1 + 10;    // after IC
    const int obec = 1 + 10 + 63 + 6 + 34 + 4 + 4;
    // Only the first record is looked at, directly behind the header. The blanks before "Firma",
    // the tab after it and the zeros after "Lhota" must all have become plain padding.
    EXPECT_EQ(copy.mid(store::schemas::headerLength(1) + nazev, 63), QByteArray("Firma").leftJustified(63, ' '));
    EXPECT_EQ(copy.mid(store::schemas::headerLength(1) + obec, 36), QByteArray("Lhota").leftJustified(36, ' '));
}

TEST_F(Export, OtherFilesOfTheWorkDirectoryStayOutOfTheArchive)
{
    // The name follows the same pattern as the exported tables, so an archive made from everything
    // in Temp would list nine entries instead of eight.
    writeRecords(work(QStringLiteral("0000000999-1.dbf")), store::schemas::sheetFields(1),
                 {{{QStringLiteral("Nazev"), QStringLiteral("Jiný provozovatel")}}});
    ASSERT_TRUE(exportTo(folder()));
    EXPECT_EQ(entries(archive()), tableNames());
}

TEST_F(Export, TheEntriesAreNamedInTheProgramsSpellingWhateverTheFilesOnDisk)
{
    db.CloseTables();
    // The files are renamed while closed, with only the extension turned to capitals. Opening must
    // still find them where the file system tells the cases apart, and the archive must
    // nevertheless list ".dbf".
    for (int n = 1; n <= 8; ++n) {
        const QString name = dir.file(QStringLiteral("Data/%1-%2.dbf").arg(db.currentIC()).arg(n));
        ASSERT_TRUE(QFile::rename(name, name.left(name.size() - 3) + QStringLiteral("DBF")));
    }
    ASSERT_TRUE(db.OpenDatabase().isEmpty());
    ASSERT_TRUE(db.allAvailable());
    ASSERT_TRUE(exportTo(folder()));
    EXPECT_EQ(entries(archive()), tableNames());
}

TEST_F(Export, AMissingFolderIsNamedAsAMissingFolder)
{
    // Calls ExportDatabase directly, because exportTo() would create the folder.
    EXPECT_FALSE(transfer::ExportDatabase(db, dir.file(QStringLiteral("nikde/")), progress, questions));
    const QStringList errors = questions.texts(ScriptedQuestions::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("cílový adresář"))) << errors.first().toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("nikde")));
    // A general text about a missing file would mislead here, as it is the folder that the user
    // has to correct.
    EXPECT_FALSE(errors.first().contains(QStringLiteral("soubor neexistuje")));
}

// Each entry is a raw deflate stream that zlib, another deflate implementation than the one that
// wrote it, inflates to the file's bytes, with the file's name, size and check sum.
TEST_F(Export, EveryEntryInflatesToItsFile)
{
    QStringList files;
    for (int n = 1; n <= 8; ++n)
        files.append(db.table(n).filePath());
    QDir().mkpath(folder());
    QString error;
    // Adds up the bytes reported to the callback, to be compared at the end with the uncompressed
    // sizes of the files.
    qint64 told = 0;
    const QString archive = folder(QStringLiteral("archive.zip"));
    ASSERT_TRUE(transfer::writeZip(archive, files, [&](const QString &, qint64 bytes) { told += bytes; }, &error))
        << error.toStdString();
    const QByteArray zipped = TestDir::readBytes(archive);
    qint64 sizes = 0;
    // Position of the current local header. The entries have to follow each other without a gap
    // and in the order of the files passed in, as the next header is looked for right behind the
    // packed data.
    qsizetype at = 0;
    for (const QString &file : std::as_const(files)) {
        const QByteArray original = TestDir::readBytes(file);
        sizes += original.size();
        // The local header: signature, sizes at 18 and 22, the name's and extra field's lengths.
        ASSERT_EQ(zipped.mid(at, 4), QByteArray("PK\x03\x04", 4));
        // ZIP numbers have their low byte first: the bytes E8 03 make 0x03E8, which is 1000. The
        // cast to quint8 matters where char is signed, since a byte such as E8 would otherwise
        // spread its sign over the upper bits.
        const auto u16 = [&](qsizetype p) { return quint16(quint8(zipped[p]) | quint8(zipped[p + 1]) << 8); };
        const auto u32 = [&](qsizetype p) { return quint32(u16(p) | quint32(u16(p + 2)) << 16); };
        EXPECT_EQ(u16(at + 8), 8); // deflate
        // Both sizes must stand in the local header itself. Were they left at 0 and given only
        // after the data, the size check and the step to the next entry would fail.
        const quint32 packed = u32(at + 18), size = u32(at + 22);
        // The fixed part of the header has 30 bytes, then come the name and the extra field. For
        // "0000000123-1.dbf", 16 bytes long, and no extra field, the data start 46 bytes after the
        // header.
        const qsizetype data = at + 30 + u16(at + 26) + u16(at + 28);
        EXPECT_EQ(zipped.mid(at + 30, u16(at + 26)), store::paths::fileNameOf(file).toUtf8());
        ASSERT_EQ(size, quint32(original.size()));
        // The buffer is exactly as large as the original, so a stream that holds more cannot reach
        // Z_STREAM_END.
        QByteArray inflated(original.size(), '\0');
        z_stream z {};
        // Negative window bits tell zlib to expect bare deflate data, without its own header and
        // check sum, which ZIP entries do not have.
        ASSERT_EQ(inflateInit2(&z, -MAX_WBITS), Z_OK);
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zipped.constData() + data));
        z.avail_in = packed;
        z.next_out = reinterpret_cast<Bytef *>(inflated.data());
        z.avail_out = uInt(inflated.size());
        EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END) << file.toStdString();
        EXPECT_EQ(z.total_out, uLong(original.size()));
        inflateEnd(&z);
        EXPECT_TRUE(inflated == original) << file.toStdString();
        // The check sum in the header covers the uncompressed bytes, so it is computed from the
        // original file.
        EXPECT_EQ(u32(at + 14), quint32(crc32(0, reinterpret_cast<const Bytef *>(original.constData()), uInt(original.size()))));
        at = data + packed;
    }
    // Progress is counted in bytes read from the tables, not in packed bytes; otherwise a bar
    // scaled to the file sizes would stop short.
    EXPECT_EQ(told, sizes);
    // The loop looked at the local headers only; unzip also needs the central directory at the
    // archive's end, so this checks that part.
    EXPECT_EQ(run(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive}).exitCode, 0);
}

} // namespace
