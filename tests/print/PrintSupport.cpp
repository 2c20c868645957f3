/*
 * Prepares the database that printing cases work on and reads back what was printed. The fixture
 * makes an empty database under a fixed clock; a case then appends records with add() or replaces
 * the tables by the examples with useSample(). Results are read from finished PDF files through
 * pdftotext and pdfinfo, or straight from the boxes of a page.
 */
#include "PrintSupport.h"

#include "store/Clock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

void PrintFixture::SetUp()
{
    store::Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    QString error;
    ASSERT_TRUE(db.CreateEmptyDatabase(kIC, &error)) << error.toStdString();
    store::DbfTable &op = db.table(1);
    ASSERT_TRUE(op.first());
    ASSERT_TRUE(op.edit());
    op.setValue(u"Rok", QStringLiteral("2007"));
    ASSERT_TRUE(op.post());
}

void PrintFixture::TearDown()
{
    db.CloseTables();
    store::Clock::setFixed(QDateTime());
}

void PrintFixture::add(int n, const QHash<QString, QString> &values)
{
    store::DbfTable &t = db.table(n);
    ASSERT_TRUE(t.append());
    for (auto it = values.begin(); it != values.end(); ++it)
        ASSERT_TRUE(t.setValue(it.key(), it.value())) << it.key().toStdString();
    ASSERT_TRUE(t.post());
}

void PrintFixture::useSample()
{
    // The files are removed and replaced below, so the tables must let go of them first.
    db.CloseTables();
    for (int n = 1; n <= 8; ++n) {
        const QString name = QStringLiteral("%1-%2.dbf").arg(kIC).arg(n);
        QFile::remove(dir.file(QStringLiteral("Data/") + name));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELT_PROGRAM_DIR "/examples/") + name, dir.file(QStringLiteral("Data/") + name)));
        // QFile::copy takes over the permissions of the example, which may be read-only.
        QFile::setPermissions(dir.file(QStringLiteral("Data/") + name), QFile::ReadOwner | QFile::WriteOwner);
    }
    EXPECT_TRUE(db.OpenDatabase().isEmpty());
    db.table(1).first();
}

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

namespace {

// A line "Name: value" of what pdfinfo says of the file.
QString pdfInfo(const QString &path, const QString &name)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    // (?m) lets ^ and $ match at each line, so the name counts only at a line's start.
    const auto m = QRegularExpression(QStringLiteral("(?m)^%1:\\s+(.*)$").arg(name))
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

} // namespace

int pdfPages(const QString &path)
{
    const QString pages = pdfInfo(path, QStringLiteral("Pages"));
    // -1 keeps a failed reading apart from a count of 0.
    return pages.isEmpty() ? -1 : pages.toInt();
}

QString pdfTitle(const QString &path)
{
    return pdfInfo(path, QStringLiteral("Title"));
}

QStringList fieldTexts(const print::Page &page, const QString &field)
{
    QStringList texts;
    for (const print::Box *b : page.fieldBoxes(field))
        texts.append(b->text);
    return texts;
}
