#include "ZipWriter.h"

#include "store/DbfFormat.h"

#include "Files.h"

#include "store/Paths.h"

#include <QFile>
#include <QFileInfo>

#include <libdeflate.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace transfer {

namespace {

// One file deflated ahead of the archive, so that the eight files are compressed at once, each on
// a thread of its own. libdeflate compresses a whole buffer at once; its level 8 is the one that
// stands for zip's -9 here: the sheet tables come out smaller than zip -9 and zlib's level 9 make
// them (libdeflate's 9 gains a few bytes in a hundred thousand for a fifth more time, its 7 and
// below are larger than zip's), in about half zlib's time. Its output is a raw deflate stream that
// every zip reader inflates as any other.
struct Deflated
{
    static constexpr int kLevel = 8;

    QString path;
    QByteArray data;
    quint32 crc = 0;
    qint64 size = 0;
    time_t mtime = 0;
    QString error;
    bool ok = false;

    void run()
    {
        QByteArray bytes;
        if (!files::readWholeFile(path, &bytes, &error))
            return;
        size = bytes.size();
        crc = quint32(libdeflate_crc32(0, bytes.constData(), size_t(bytes.size())));
        const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
            libdeflate_alloc_compressor(kLevel), &libdeflate_free_compressor);
        if (!compressor) {
            error = QStringLiteral("nedostatek paměti");
            return;
        }
        data.resize(qsizetype(libdeflate_deflate_compress_bound(compressor.get(), size_t(bytes.size()))));
        const size_t written = libdeflate_deflate_compress(compressor.get(), bytes.constData(), size_t(bytes.size()),
                                                           data.data(), size_t(data.size()));
        if (written == 0 && bytes.size() > 0) {
            error = QStringLiteral("chyba komprese");
            return;
        }
        data.truncate(qsizetype(written));
        ok = true;
    }
};

// A zip source of data deflated already: the zip writer stores it as it stands.
struct DeflatedSource
{
    const Deflated *file = nullptr;
    qint64 offset = 0;
    zip_error_t error {};

    static zip_int64_t callback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto *self = static_cast<DeflatedSource *>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            self->offset = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const qint64 n = std::min<qint64>(qint64(length), self->file->data.size() - self->offset);
            std::memcpy(data, self->file->data.constData() + self->offset, size_t(n));
            self->offset += n;
            return n;
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto *st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &self->error);
            if (!st)
                return -1;
            zip_stat_init(st);
            st->size = zip_uint64_t(self->file->size);
            st->comp_size = zip_uint64_t(self->file->data.size());
            st->comp_method = ZIP_CM_DEFLATE;
            st->crc = self->file->crc;
            st->mtime = self->file->mtime;
            st->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
            // What the writer's own deflate at level 9 marks: maximum compression (bit 1).
            auto *attributes = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, data, length, &self->error);
            if (!attributes)
                return -1;
            attributes->valid |= ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
            attributes->general_purpose_bit_flags = 0x0002;
            attributes->general_purpose_bit_mask = 0x0006;
            return sizeof(zip_file_attributes_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&self->error, data, length);
        case ZIP_SOURCE_FREE:
            zip_error_fini(&self->error);
            delete self;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                  ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
        default:
            zip_error_set(&self->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

QString zipErrorText(zip_error_t *error)
{
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
        return QStringLiteral("soubor nelze přečíst (%1)").arg(store::reasonText(zip_error_code_system(error)));
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
        return QStringLiteral("archiv nelze zapsat (%1)").arg(store::reasonText(zip_error_code_system(error)));
    case ZIP_ER_MEMORY:
        return QStringLiteral("nedostatek paměti");
    default:
        return QStringLiteral("chyba knihovny zip (%1)").arg(QString::fromLocal8Bit(zip_error_strerror(error)));
    }
}

} // namespace

namespace {

QString archiveFailure(const QString &archive, const QString &reason)
{
    return QStringLiteral("Archiv \"%1\" se nepodařilo vytvořit: %2.").arg(archive, reason);
}

// Writes the archive of the entries: each one's source made by makeSource (nullptr when it
// cannot be made), stored under its name, deflated at level 9.
bool writeArchive(const QString &archive, const QStringList &names,
                  const std::function<zip_source_t *(zip_t *, qsizetype)> &makeSource, QString *error)
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = archiveFailure(archive, reason);
        return false;
    };
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        const QString reason = zipErrorText(&e);
        zip_error_fini(&e);
        return fail(reason);
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        zip_source_t *source = makeSource(za, i);
        const QByteArray name = names.at(i).toUtf8();
        const zip_int64_t index =
            source ? zip_file_add(za, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0 || zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) != 0) {
            if (source && index < 0)
                zip_source_free(source);
            const QString reason = zipErrorText(zip_get_error(za));
            zip_discard(za);
            return fail(reason);
        }
    }
    // The sources are read (and compressed) and written here; every error of theirs appears here.
    if (zip_close(za) != 0) {
        const QString reason = zipErrorText(zip_get_error(za));
        zip_discard(za);
        store::paths::removeFile(archive);
        return fail(reason);
    }
    return true;
}

QStringList bareNames(const QStringList &files)
{
    QStringList names;
    for (const QString &path : files)
        names.append(store::paths::fileNameOf(path));
    return names;
}

} // namespace

bool writeZip(const QString &archive, const QStringList &files, const ZipProgress &progress, QString *error)
{
    if (QFileInfo(archive).isDir()) {
        if (error)
            *error = archiveFailure(archive, store::reasonText(EISDIR));
        return false;
    }
    std::vector<Deflated> deflated(std::size_t(files.size()));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < deflated.size(); ++i) {
        deflated[i].path = files.at(qsizetype(i));
        deflated[i].mtime = QFileInfo(files.at(qsizetype(i))).lastModified().toSecsSinceEpoch();
        threads.emplace_back([&file = deflated[i]] { file.run(); });
    }
    for (std::size_t i = 0; i < threads.size(); ++i) {
        threads[i].join();
        if (deflated[i].ok && progress)
            progress(store::paths::fileNameOf(deflated[i].path), deflated[i].size);
    }
    for (const Deflated &d : deflated) {
        if (!d.ok) {
            if (error)
                *error = archiveFailure(archive, d.error);
            return false;
        }
    }
    return writeArchive(archive, bareNames(files), [&](zip_t *za, qsizetype i) -> zip_source_t * {
        auto state = std::make_unique<DeflatedSource>();
        state->file = &deflated[std::size_t(i)];
        zip_error_init(&state->error);
        zip_source_t *source = zip_source_function(za, &DeflatedSource::callback, state.get());
        if (source)
            state.release(); // the source owns it now and frees it with ZIP_SOURCE_FREE
        return source;
    }, error);
}

} // namespace transfer
