// The Debian package as a user's machine gets it: made by cpack from this build, unpacked into a
// temporary root with dpkg-deb, checked by Debian's own tools, and the installed program started
// by a user whose home is a fresh folder.

#include "support/TestDir.h"

#include "store/Paths.h"
#include "store/ProgramLock.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The desktop entry, the icons and the metainfo file all carry this name, and the entry's Icon
// line must match it for the desktop to find the icon.
const QString kAppId = QStringLiteral(VELT_APP_ID);

// What came of a command. The exit code stays -1 when the command could not start, ran out of time
// or crashed, so -1 never means a finding of the tool itself.
struct Finished
{
    int exitCode = -1;
    QString out;
};

// Runs a command to its end and gives its standard output followed by its error output, so the two
// are not interleaved as they were written. An empty work directory leaves the command in that of
// the test.
Finished run(const QString &program, const QStringList &args, const QString &workDir = QString())
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    p.start(program, args);
    if (!p.waitForStarted()) {
        ADD_FAILURE() << program.toStdString() << " cannot be started; scripts/common.sh installs it";
        return {};
    }
    // Three minutes, as building the package can take long. After the kill the second wait lets
    // the process be reaped before its object goes.
    if (!p.waitForFinished(180000)) {
        ADD_FAILURE() << program.toStdString() << " did not finish";
        p.kill();
        p.waitForFinished();
        return {};
    }
    // After a crash exitCode() means nothing, so the exit status is asked first.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// The files below a folder, by their paths relative to it.
QStringList filesBelow(const QString &dir)
{
    // Hidden files are included, so a stray dot file in the package shows up in a comparison. The
    // iterator promises no order; sorting makes two lists comparable with ==.
    QStringList names;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QDir(dir).relativeFilePath(it.next()));
    names.sort();
    return names;
}

// The width and height written in a PNG file's header.
QSize pngSize(const QString &path)
{
    // A PNG starts with 8 bytes of signature, then 4 of chunk length and 4 of chunk type, so the
    // width stands at 16 and the height at 20, and 24 bytes are needed. Anything else gives an
    // invalid size, which equals none of the expected ones.
    const QByteArray b = TestDir::readBytes(path);
    if (b.size() < 24 || !b.startsWith("\x89PNG\r\n\x1a\n"))
        return {};
    // Numbers in a PNG are big-endian. The cast to quint8 keeps a byte above 127 from being
    // widened as a negative char: 00 00 01 00 gives 256.
    const auto be = [&b](int at) {
        return int(quint8(b[at]) << 24 | quint8(b[at + 1]) << 16 | quint8(b[at + 2]) << 8 | quint8(b[at + 3]));
    };
    return {be(16), be(20)};
}

// The package, made once for all the cases and unpacked into a root of its own.
class Package : public ::testing::Test
{
protected:
    // Runs once before the first case. Instead of failing here it leaves s_deb empty whenever a
    // step goes wrong, and SetUp then fails each case with the collected output as the reason.
    static void SetUpTestSuite()
    {
        s_work = new QTemporaryDir;
        const Finished made = run(QStringLiteral(VELT_CPACK_COMMAND),
                                  {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), s_work->filePath(QStringLiteral("out"))},
                                  QStringLiteral(VELT_BINARY_DIR));
        s_made = made.out;
        const QStringList debs = QDir(s_work->filePath(QStringLiteral("out"))).entryList({QStringLiteral("*.deb")});
        // More than one package would leave it open which of them is tested, so exactly one is
        // accepted.
        if (made.exitCode != 0 || debs.size() != 1)
            return;
        s_deb = s_work->filePath(QStringLiteral("out/") + debs.first());
        const Finished unpacked = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), s_deb, root()});
        s_made += unpacked.out;
        // A package that cannot be unpacked counts as none, otherwise the cases would look into an
        // empty root.
        if (unpacked.exitCode != 0)
            s_deb.clear();
    }
    static void TearDownTestSuite()
    {
        // Deleting the object removes the folder with the package and the unpacked root, so their
        // paths are valid only until here.
        delete s_work;
        s_work = nullptr;
    }
    void SetUp() override { ASSERT_FALSE(s_deb.isEmpty()) << "no package: " << s_made.toStdString(); }

    static QString root() { return s_work->filePath(QStringLiteral("root")); }
    static QString installed(const QString &path) { return root() + path; }
    // Asked for a single field, dpkg-deb prints its value without the name; trimming takes off the
    // line end.
    static QString field(const QString &name)
    {
        return run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), s_deb, name}).out.trimmed();
    }

    static QTemporaryDir *s_work;
    static QString s_deb;
    static QString s_made;
};

QTemporaryDir *Package::s_work = nullptr;
QString Package::s_deb;
QString Package::s_made;

TEST_F(Package, InstallsTheProgramItsCodeListsAndItsPlaceOnTheDesktop)
{
    EXPECT_EQ(field(QStringLiteral("Package")), QStringLiteral("velt"));
    // The dependencies are those of the executable, found by dpkg-shlibdeps.
    const QString depends = field(QStringLiteral("Depends"));
    // Looks for the names alone, since the field also holds version conditions that change with
    // the build system.
    for (const char *library : {"libqt6widgets6", "libqt6printsupport6", "libzip4", "libc6", "qt6-translations-l10n"})
        EXPECT_TRUE(depends.contains(QLatin1String(library))) << library << " missing from " << depends.toStdString();

    const QFileInfo program(installed(QStringLiteral("/usr/bin/velt")));
    EXPECT_TRUE(program.isFile() && program.isExecutable());
    for (const char *folder : {"Ciselniky", "examples"}) {
        const QString built = QStringLiteral(VELT_PROGRAM_DIR "/") + QLatin1String(folder);
        const QString there = installed(QStringLiteral("/usr/share/velt/") + QLatin1String(folder));
        QStringList expected = filesBelow(built);
        // The marker file lies in the build tree only. As it is taken from the expected list, a
        // package that contained it would fail the comparison below.
        expected.removeAll(QStringLiteral(".built"));
        // Two empty lists are equal, so without this a folder missing on both sides would pass.
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(filesBelow(there), expected) << folder;
        for (const QString &name : expected)
            EXPECT_EQ(TestDir::readBytes(there + u'/' + name), TestDir::readBytes(built + u'/' + name)) << name.toStdString();
    }

    const QString desktop = installed(QStringLiteral("/usr/share/applications/%1.desktop").arg(kAppId));
    const QString entry = QString::fromUtf8(TestDir::readBytes(desktop));
    // The line end put before each text ties it to the start of a line: "Name=VELT" is not
    // satisfied by a "GenericName=VELT".
    for (const QString &line : {QStringLiteral("Name=VELT"), QStringLiteral("Exec=velt"), QStringLiteral("Icon=") + kAppId,
                                QStringLiteral("Categories=Office;"),
                                QStringLiteral("Comment=Roční provozní evidence stacionárních zdrojů znečišťování ovzduší")})
        EXPECT_TRUE(entry.contains(u'\n' + line)) << line.toStdString() << " not in\n" << entry.toStdString();

    const QString icons = installed(QStringLiteral("/usr/share/icons/hicolor/"));
    EXPECT_TRUE(QFileInfo(icons + QStringLiteral("scalable/apps/%1.svg").arg(kAppId)).isFile());
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // The first argument fills both places of %1, so 16 gives the folder 16x16.
        const QString png = icons + QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(kAppId);
        // The size is read from the image itself, so a picture filed under the wrong folder is
        // found.
        EXPECT_EQ(pngSize(png), QSize(size, size)) << png.toStdString();
    }

    const QString metainfo = installed(QStringLiteral("/usr/share/metainfo/%1.metainfo.xml").arg(kAppId));
    const QString metadata = QString::fromUtf8(TestDir::readBytes(metainfo));
    EXPECT_TRUE(metadata.contains(QStringLiteral("<summary xml:lang=\"cs\">Roční provozní evidence"))) << metadata.toStdString();
    EXPECT_TRUE(metadata.contains(QStringLiteral("<p xml:lang=\"cs\">"))) << metadata.toStdString();
    EXPECT_TRUE(QFileInfo(installed(QStringLiteral("/usr/share/doc/velt/copyright"))).isFile());
}

TEST_F(Package, DebiansToolsFindNoError)
{
    const QString desktop = installed(QStringLiteral("/usr/share/applications/%1.desktop").arg(kAppId));
    const Finished entry = run(QStringLiteral("desktop-file-validate"), {desktop});
    EXPECT_EQ(entry.exitCode, 0) << entry.out.toStdString();
    // The validator can print warnings and still exit with 0, so its silence is checked too.
    EXPECT_EQ(entry.out, QString()) << entry.out.toStdString();

    const QString metainfo = installed(QStringLiteral("/usr/share/metainfo/%1.metainfo.xml").arg(kAppId));
    // Without the network the result does not depend on whether linked pages can be reached.
    const Finished metadata = run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
    EXPECT_EQ(metadata.exitCode, 0) << metadata.out.toStdString();

    const Finished lint = run(QStringLiteral("lintian"), {s_deb});
    // Only tells that lintian ran to its end. Its findings are judged by their lines: "E:" marks
    // an error, while warnings are let through.
    EXPECT_NE(lint.exitCode, -1);
    for (const QString &line : lint.out.split(u'\n'))
        EXPECT_FALSE(line.startsWith(QStringLiteral("E:"))) << line.toStdString();
}

// The installed program, started by a user with a fresh home folder, makes its program
// directory there and works in it: the code lists copied, the configuration made, the data
// folder made, the directory locked; nothing is written beside the executable.
TEST_F(Package, TheInstalledProgramWorksInTheUsersOwnProgramDirectory)
{
    const struct
    {
        const char *name;
        const char *dataHome; // nullptr: unset; otherwise relative to the temporary folder
        const char *expected; // relative to the temporary folder
    } cases[] = {
        {"XDG_DATA_HOME unset", nullptr, "home/.local/share/velt"},
        {"XDG_DATA_HOME set", "data", "data/velt"},
        {"XDG_DATA_HOME relative, so ignored", "", "home/.local/share/velt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir temp;
        const QString home = temp.filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(home));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The variable may be set where the tests run, so it is removed first and then set just
        // for the cases that want it.
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        // A null dataHome leaves the variable unset. One without characters sets a relative path,
        // which the XDG rules tell programs to ignore, so the default below the home folder is
        // expected again.
        if (c.dataHome)
            env.insert(QStringLiteral("XDG_DATA_HOME"),
                       *c.dataHome ? temp.filePath(QLatin1String(c.dataHome)) : QStringLiteral("relative/data"));
        const QString dir = temp.filePath(QLatin1String(c.expected));

        // Declared after the temporary folder and so destroyed before it: when an ASSERT leaves
        // the round early, the process is killed before its folder is removed.
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(temp.path());
        program.start(installed(QStringLiteral("/usr/bin/velt")), {});
        ASSERT_TRUE(program.waitForStarted());
        // The main window is up once the data folder is made, the last step of the start.
        QElapsedTimer waited;
        waited.start();
        // Looks every 20 ms for up to 30 seconds, and gives up at once when the program has ended,
        // so a crash at the start does not cost the full wait.
        while (!QFileInfo(dir + QStringLiteral("/Data")).isDir() && waited.elapsed() < 30000
               && program.state() == QProcess::Running)
            QThread::msleep(20);
        ASSERT_TRUE(QFileInfo(dir + QStringLiteral("/Data")).isDir())
            << "no " << dir.toStdString() << "/Data; the program said: " << program.readAll().toStdString();

        EXPECT_EQ(TestDir::readBytes(dir + QStringLiteral("/VELTCfg.txt")), QByteArray("0000000000\r\n"));
        const QString lists = installed(QStringLiteral("/usr/share/velt/Ciselniky"));
        EXPECT_EQ(filesBelow(dir + QStringLiteral("/Ciselniky")), filesBelow(lists));
        for (const QString &name : filesBelow(lists))
            EXPECT_EQ(TestDir::readBytes(dir + QStringLiteral("/Ciselniky/") + name), TestDir::readBytes(lists + u'/' + name))
                << name.toStdString();
        // A second program on that directory would be refused.
        store::paths::setProgramDir(dir);
        {
            store::ProgramLock second;
            QString error;
            EXPECT_FALSE(second.acquire(&error));
            EXPECT_TRUE(error.contains(QStringLiteral("již běží"))) << error.toStdString();
        }
        // The setting belongs to the whole test process and must not outlast the temporary folder,
        // which goes at the end of this round.
        store::paths::setProgramDir(QString());
        EXPECT_EQ(QDir(installed(QStringLiteral("/usr/bin"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList({QStringLiteral("velt")}));
        // Makes sure that the lock was refused on account of a living program and that the start
        // was not followed by a crash.
        EXPECT_EQ(program.state(), QProcess::Running);

        program.terminate();
        // Waits for the end, so the program no longer writes to the folder while it is being
        // removed.
        EXPECT_TRUE(program.waitForFinished(10000));
    }
}

} // namespace
