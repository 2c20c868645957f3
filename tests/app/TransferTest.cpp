// The three transfer entries of the menu, driven on the real main window with the dialogs
// answered by the test.

#include "support/ProgramFixture.h"

#include "app/TFormParamPrevodu.h"
#include "store/Paths.h"
#include "ui/TFormProgres.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The examples are stored under one IC and the database of these cases under another, so a loaded
// record that kept its old IC would show in the check of the IC column.
const QString kSampleIC = QStringLiteral("0012345678");
const QString kIC = QStringLiteral("0000000777");

QString sample(int n)
{
    return QStringLiteral(VELT_PROGRAM_DIR "/examples/%1-%2.dbf").arg(kSampleIC).arg(n);
}

// Takes the expected count from the example itself, so the cases hold no numbers of their own. The
// table is opened read-only because the examples are shared. A function that returns a value
// cannot use ASSERT, so a failed open is reported and the count is still returned.
int sampleRecords(int n)
{
    store::DbfTable t;
    t.setReadOnly(true);
    t.setFileName(sample(n));
    EXPECT_TRUE(t.open()) << t.errorString().toStdString();
    return t.recordCount();
}

class Transfer : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The eight tables have to be in place before the program starts, since the start opens
        // what it finds.
        makeDatabase(kIC, {1, 2, 3, 4, 5, 6, 7, 8});
        startProgram();
        // Drops what the start itself recorded, so that each case counts just its own dialogs and
        // messages.
        dialogs.clear();
    }

    // A snapshot of the data folder, file name to content. Comparing two of them shows an added, a
    // removed and a changed file alike. The map is sorted by name, which the backup case relies on
    // for the order in its message.
    QMap<QString, QByteArray> dataFiles() const
    {
        QMap<QString, QByteArray> files;
        const QDir data(dir.file(QStringLiteral("Data")));
        for (const QString &name : data.entryList(QDir::Files))
            files.insert(name, TestDir::readBytes(data.filePath(name)));
        return files;
    }

    // Tables are numbered from 1. A transfer may close them while it works, so the cases ask this
    // afterwards, whether the transfer succeeded, was refused or was cancelled.
    bool allTablesOpen() const
    {
        for (int n = 1; n <= 8; ++n) {
            if (!main->database().table(n).isOpen())
                return false;
        }
        return true;
    }
};

TEST_F(Transfer, LoadingTheSampleFillsEverySheet)
{
    // The dialogs run inside the click on the menu panel, which returns after the whole transfer
    // is over. Their answers must therefore be queued before the click.
    dialogs.fileAnswers = {sample(3)};
    // Both start at values other than those expected below, so a dialog that never opened fails
    // the checks instead of passing them.
    bool checked = true;
    int shownItem = -1;
    dialogs.screens = {drive<app::TFormParamPrevodu>([&](app::TFormParamPrevodu *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Parametry převodu"));
        EXPECT_EQ(d->CheckBox1->text(), QString());
        EXPECT_TRUE(d->Label1->text().startsWith(QStringLiteral("při převodu údajů z databáze roku 2002 nebo starší")));
        EXPECT_EQ(d->RadioItem[0]->text(), QStringLiteral("převod bez proměnných údajů"));
        EXPECT_EQ(d->RadioItem[1]->text(), QStringLiteral("převod všech údajů"));
        EXPECT_EQ(d->BitBtn2->text(), QStringLiteral("Zrušit"));
        // The initial state is read before the clicks that follow change it.
        checked = d->CheckBox1->isChecked();
        shownItem = d->itemIndex();
        QTest::mouseClick(d->Label1, Qt::LeftButton); // the text ticks the box
        // on the button's circle: the button is wider than its text
        QTest::mouseClick(d->RadioItem[1], Qt::LeftButton, {}, QPoint(8, d->RadioItem[1]->height() / 2));
        EXPECT_EQ(d->itemIndex(), 1);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    })};
    QTest::mouseClick(main->PanelObnovitDB, Qt::LeftButton);

    EXPECT_EQ(dialogs.dialogTitles, QStringList({QStringLiteral("Vyberte soubor z databáze k načtení")}));
    EXPECT_EQ(dialogs.dialogRoots, QStringList({store::paths::programDir()}));
    EXPECT_EQ(dialogs.executed, QStringList({QStringLiteral("FormParamPrevodu")}));
    EXPECT_FALSE(checked);
    EXPECT_EQ(shownItem, 0);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(main->CurrentIC(), kIC);
    for (int n = 1; n <= 8; ++n) {
        store::DbfTable &t = main->database().table(n);
        EXPECT_TRUE(t.isOpen()) << n;
        // The example's count, neither more nor less: records left over from the database made in
        // SetUp would raise it.
        EXPECT_EQ(t.recordCount(), sampleRecords(n)) << "table " << n;
        // Reads the record the table stands on, so one record of each table is checked for the
        // current IC.
        EXPECT_EQ(t.value(u"IC"), kIC) << "table " << n;
    }
    // Every variable value came too: the fuels' monthly consumption, for one.
    EXPECT_FALSE(main->database().table(4).value(u"Spotreba01").isEmpty());
    EXPECT_EQ(visiblePanels().size(), 16);
    // The title outlives the window's display, so it still tells which transfer used the progress
    // window last.
    EXPECT_EQ(main->FormProgres->windowTitle(), QStringLiteral("Probíhá načtení databáze..."));
    EXPECT_FALSE(main->FormProgres->isVisible());

    // Again: the check box keeps its state, the radio group starts at item 0, and "Zrušit" leaves
    // the database as it is.
    const QMap<QString, QByteArray> before = dataFiles();
    // Forgets the first load, so the empty message list below speaks of the second one alone.
    dialogs.clear();
    dialogs.fileAnswers = {sample(1)};
    dialogs.screens = {drive<app::TFormParamPrevodu>([&](app::TFormParamPrevodu *d) {
        // The variable comes in as false from the first load, so the true expected below has to
        // come from this dialog.
        checked = d->CheckBox1->isChecked();
        shownItem = d->itemIndex();
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    })};
    QTest::mouseClick(main->PanelObnovitDB, Qt::LeftButton);
    EXPECT_TRUE(checked);
    EXPECT_EQ(shownItem, 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(dataFiles(), before);
    EXPECT_TRUE(allTablesOpen());
}

TEST_F(Transfer, LoadingTheCurrentDatabaseOntoItselfIsRefused)
{
    const QMap<QString, QByteArray> before = dataFiles();
    // Sheet 5 is picked, not the first one, so the program has to know its own database by
    // whichever sheet is chosen.
    dialogs.fileAnswers = {dir.file(QStringLiteral("Data/%1-5.dbf").arg(kIC))};
    QTest::mouseClick(main->PanelObnovitDB, Qt::LeftButton);
    EXPECT_TRUE(dialogs.executed.isEmpty()); // no options are asked for
    // Stops the case here when no message came, because first() must not be called on an empty
    // list.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().icon, ui::MsgIcon::Error);
    EXPECT_TRUE(dialogs.messages.first().text.contains(QStringLiteral("právě otevřené databáze")));
    EXPECT_EQ(dataFiles(), before);
    EXPECT_TRUE(allTablesOpen());
    EXPECT_EQ(visiblePanels().size(), 16);
}

TEST_F(Transfer, ABackupIntoAFolderAndTheDatabaseOpenAgain)
{
    // A table of another IC joins the eight of the current database. The nine files expected below
    // show that the backup takes the whole data folder and not just the open database.
    writeTable(dir.file(QStringLiteral("Data/0000000999-1.dbf")), store::schemas::sheetFields(1), {{QStringLiteral("0000000999")}});
    const QStringList panels = visiblePanels();
    // The case does not make this folder beforehand, unlike the export case, which calls mkpath
    // first.
    dialogs.folderAnswers = {dir.file(QStringLiteral("zaloha"))};
    QTest::mouseClick(main->PanelZalohovatDB, Qt::LeftButton);

    EXPECT_EQ(dialogs.dialogTitles, QStringList({QStringLiteral("Vyber adresář pro zálohu databáze")}));
    EXPECT_EQ(dialogs.dialogRoots, QStringList({store::paths::programDir()}));
    // Taken after the backup: nine files mean that none was lost from the data folder and none of
    // the copies landed in it.
    const QMap<QString, QByteArray> data = dataFiles();
    EXPECT_EQ(data.size(), 9);
    // The message names the folder and the files.
    ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.messages.first().icon, ui::MsgIcon::Information);
    // The names are joined in the map's order, so the message has to list the files sorted by
    // name, one on a line.
    EXPECT_EQ(dialogs.messages.first().text,
              QStringLiteral("Záloha databáze je hotova.\nDo adresáře \"%1\" bylo zkopírováno 9 souborů:\n%2")
                  .arg(QDir::cleanPath(dir.file(QStringLiteral("zaloha"))), QStringList(data.keys()).join(u'\n')));
    for (auto it = data.cbegin(); it != data.cend(); ++it)
        EXPECT_EQ(TestDir::readBytes(dir.file(QStringLiteral("zaloha/") + it.key())), it.value()) << it.key().toStdString();
    EXPECT_TRUE(allTablesOpen());
    EXPECT_EQ(visiblePanels(), panels);
    EXPECT_EQ(main->FormProgres->windowTitle(), QStringLiteral("Probíhá kopírování databáze..."));

    // The data directory itself is refused, and the database is open again.
    dialogs.clear();
    // Copying the folder onto itself would put the originals at risk, so the bytes are compared
    // with the snapshot taken after the first backup.
    dialogs.folderAnswers = {dir.file(QStringLiteral("Data"))};
    QTest::mouseClick(main->PanelZalohovatDB, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().icon, ui::MsgIcon::Error);
    EXPECT_EQ(dataFiles(), data);
    EXPECT_TRUE(allTablesOpen());
}

TEST_F(Transfer, AnExportIntoAFolder)
{
    dialogs.folderAnswers = {dir.file(QStringLiteral("export"))};
    QDir().mkpath(dir.file(QStringLiteral("export")));
    QTest::mouseClick(main->PanelExport, Qt::LeftButton);
    EXPECT_EQ(dialogs.dialogTitles, QStringList({QStringLiteral("Vyber adresář pro export")}));
    EXPECT_EQ(dialogs.dialogRoots, QStringList({store::paths::programDir()}));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().text, QStringLiteral("Export je hotov.\nArchiv \"%1_KALUN.zip\" je uložen v adresáři \"%2\".")
                                                 .arg(kIC, QDir::cleanPath(dir.file(QStringLiteral("export")))));
    EXPECT_EQ(dialogs.messages.first().icon, ui::MsgIcon::Information);
    // Checks that the archive is there under the name the message gave; its content is not opened
    // here.
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("export/%1_KALUN.zip").arg(kIC))).isFile());
    EXPECT_TRUE(allTablesOpen());
}

TEST_F(Transfer, CancellingAChooserChangesNothing)
{
    const QMap<QString, QByteArray> before = dataFiles();
    for (app::MenuPanel *panel : {main->PanelObnovitDB, main->PanelZalohovatDB, main->PanelExport})
        QTest::mouseClick(panel, Qt::LeftButton);
    // Three titles prove that each click reached its chooser. Without this, panels that did
    // nothing would pass the checks below as well.
    EXPECT_EQ(dialogs.dialogTitles.size(), 3);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.executed.isEmpty());
    EXPECT_EQ(dataFiles(), before);
    EXPECT_TRUE(allTablesOpen());
    // A cancelled transfer must stop before it makes its working folder.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("Temp"))));
}

} // namespace

namespace {

// A source table whose header counts fewer records than its file holds is said before the
// load, which then takes every record of the file.
TEST_F(Transfer, ASourceHeaderThatDisagreesWithItsFileIsSaidAndTheFileCounts)
{
    // The sheets are copied to a folder of their own because one of them is altered below and the
    // examples must stay as they are.
    QDir().mkpath(dir.file(QStringLiteral("zdroj")));
    for (int n = 1; n <= 8; ++n)
        QFile::copy(sample(n), dir.file(QStringLiteral("zdroj/%1-%2.dbf").arg(kSampleIC).arg(n)));
    const QString path = dir.file(QStringLiteral("zdroj/%1-3.dbf").arg(kSampleIC));
    QByteArray bytes = TestDir::readBytes(path);
    const int records = sampleRecords(3);
    // With a single record the lowered count would be 0, an empty table, which is a different case
    // from a header that is merely short.
    ASSERT_GT(records, 1);
    // A dBASE header keeps the record count as a 32-bit little-endian number from offset 4, so
    // this is its lowest byte. With 5 records in the file the header now says 4.
    bytes[4] = char(records - 1);
    TestDir::writeBytes(path, bytes);

    dialogs.fileAnswers = {path};
    // Accepts the options as the dialog shows them, without touching any control.
    dialogs.screens = {[](QDialog *) { return int(QDialog::Accepted); }};
    QTest::mouseClick(main->PanelObnovitDB, Qt::LeftButton);
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_EQ(dialogs.messages.first().icon, ui::MsgIcon::Warning);
    EXPECT_TRUE(dialogs.messages.first().text.contains(path)) << dialogs.messages.first().text.toStdString();
    EXPECT_TRUE(dialogs.messages.first().text.contains(QStringLiteral("v souboru jich je %1").arg(records)));
    // The full count of the unaltered example, not the header's one less.
    EXPECT_EQ(main->database().table(3).recordCount(), records);
}

} // namespace
