// Pictures of the windows for a person to look at: run with VELT_SCREENSHOT_DIR set (under Xvfb
// with QT_QPA_PLATFORM=xcb for whole-screen pictures); without it the test is skipped.

#include "support/ProgramFixture.h"

#include "sheets/TFormProvozovatel.h"
#include "sheets/TFormMereni.h"
#include "sheets/TFormProvozovna.h"
#include "sheets/TFormVyberNad.h"
#include "sheets/TFormVyduchEmise.h"
#include "sheets/TFormZarizeni.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/FileDialog.h"
#include "ui/TFormVyberCis.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QComboBox>
#include <QTreeWidget>

namespace {

// Both tests share one operator with two establishments and three devices, enough rows for the
// grids and drop-downs to show something. SetUp() writes the tables and starts the program; the
// tests open the windows and hand them to shoot(), which stores PNG files under m_out.
class Screenshots : public ProgramFixture
{
protected:
    // The variable is read before ProgramFixture::SetUp(), so a skipped run neither writes tables
    // nor starts the program. GTEST_SKIP returns from SetUp(), and GoogleTest then leaves out the
    // test body.
    void SetUp() override
    {
        m_out = qEnvironmentVariable("VELT_SCREENSHOT_DIR");
        if (m_out.isEmpty())
            GTEST_SKIP() << "VELT_SCREENSHOT_DIR is not set";
        ASSERT_TRUE(QDir().mkpath(m_out));
        ProgramFixture::SetUp();
        // Sheets 2 and 3 are not in this list because their tables are written below with records
        // in them.
        makeDatabase(QStringLiteral("0012345678"), {1, 4, 5, 6, 7, 8});
        const FieldValues est = {{"IC", "0012345678"}, {"IDF", "123456781"}, {"Nazev", "Teplárna Jih"},
                                 {"Ulice", "Průmyslová"}, {"CP", "1024"}, {"Obec", "Benešov"}, {"PSC", "25601"},
                                 {"CKO", "3201"}, {"NUTS", "CZ0201"}, {"Stav", "1"}, {"Datum", "22.12.2026"}};
        // The copy is changed by position: entry 1 is IDF and entry 2 is Nazev. A field put before
        // them in est would shift these indexes and change the wrong values.
        FieldValues est2 = est;
        est2[1].second = QStringLiteral("234567891");
        est2[2].second = QStringLiteral("Slévárna Sever");
        writeSheet(dir.file(QStringLiteral("Data/0012345678-2.dbf")), 2, {est, est2});
        QList<FieldValues> devices;
        // The columns follow their use below: CisZar29, CisZar30, CisZar32, CisZar31, TypZar,
        // TypOzn, so 32 comes before 31. The third row is the one with TypZar 2.
        const char *rows[][6] = {{"001", "", "001", "001", "1", "Kotel K1 - Dukla"},
                                 {"002", "", "001", "001", "1", "Kotel K2 - Dukla"},
                                 {"101", "101", "101", "002", "2", "Sušicí pec"}};
        for (const auto &r : rows)
            devices.append(FieldValues{{"IC", "0012345678"}, {"IdfProv", "123456781"}, {"CisZar29", r[0]}, {"CisZar30", r[1]},
                            {"CisZar32", r[2]}, {"CisZar31", r[3]}, {"TypZar", r[4]}, {"TypOzn", r[5]},
                            {"OdMes", "1"}, {"DoMes", "12"}, {"KodMJ1", "1"}, {"KapZar1", "5.8"}, {"KodMJ2", "11"},
                            {"KapZar2", "7"}, {"ucinnost", "85"}});
        writeSheet(dir.file(QStringLiteral("Data/0012345678-3.dbf")), 3, devices);
        startProgram();
    }
    void shoot(QWidget *window, const QString &name)
    {
        window->raise();
        // The wait runs the event loop so that the window is painted first. Under xcb the whole
        // screen is taken, with whatever else is on it; on other platforms grab() renders this one
        // widget alone.
        QTest::qWait(300);
        QPixmap picture = QGuiApplication::platformName() == u"xcb"
                              ? window->screen()->grabWindow(0)
                              : window->grab();
        EXPECT_TRUE(picture.save(m_out + u'/' + name + QStringLiteral(".png")));
    }
    // A drop-down opened over its screen.
    void shootDropDown(QComboBox *box, const QString &name)
    {
        box->window()->raise();
        // showPopup() returns with the list still open, and the view's window() is the popup's own
        // top-level widget. hidePopup() has to follow, or the list could lie over the next
        // whole-screen picture.
        box->showPopup();
        QTest::qWait(200);
        shoot(box->view()->window(), name);
        box->hidePopup();
    }
    QString m_out;
};

TEST_F(Screenshots, MainWindowAndSheets)
{
    shoot(main.get(), QStringLiteral("main"));
    // A screen's handler is queued before the click that opens it, because it has to run while the
    // sheet is up.
    dialogs.screens = {drive<sheets::TFormProvozovatel>([this](sheets::TFormProvozovatel *s) { shoot(s, QStringLiteral("provozovatel")); })};
    QTest::mouseClick(main->PanelTab[1], Qt::LeftButton);
    dialogs.screens = {drive<sheets::TFormProvozovna>([this](sheets::TFormProvozovna *s) {
        shoot(s, QStringLiteral("provozovna"));
        shootDropDown(s->DBLookupComboBox2, QStringLiteral("provozovna-nuts"));
        shootDropDown(s->Skladba[0].lookup, QStringLiteral("provozovna-skladba"));
    })};
    QTest::mouseClick(main->PanelTab[2], Qt::LeftButton);
    dialogs.screens = {drive<sheets::TFormZarizeni>([this](sheets::TFormZarizeni *s) {
        shoot(s, QStringLiteral("zarizeni-b1"));
        shootDropDown(s->DBLookupComboBox1, QStringLiteral("zarizeni-provozovny"));
        shootDropDown(s->KatKatal.lookup, QStringLiteral("zarizeni-katkatal"));
        s->listGrid()->selectRow(2);
        shoot(s, QStringLiteral("zarizeni-b2"));
        s->listGrid()->selectRow(0);
        // Queued at the front from inside the running handler, so that it is the next one taken
        // when BitBtn1Click() opens the picker. It answers Rejected, as cancelling the dialog
        // would.
        dialogs.screens.prepend([this](QDialog *d) {
            auto *p = static_cast<ui::TFormVyberCis *>(d);
            p->TreeView1->topLevelItem(0)->child(1)->setSelected(true);
            shoot(p, QStringLiteral("vybercis"));
            return int(QDialog::Rejected);
        });
        s->BitBtn1Click();
    })};
    QTest::mouseClick(main->PanelTab[3], Qt::LeftButton);
    sheets::TFormVyberNad *picker = main->FormVyberNad;
    picker->FillDevicePicker(QStringLiteral("123456781"), QStringLiteral("CisZar32"), QStringLiteral("X"));
    picker->place(28, 230, 256);
    picker->show();
    shoot(picker, QStringLiteral("vybernad"));
    picker->hide();
    // The dialog has main as its parent but is deleted at the end of the test body, while main
    // still exists; Qt then takes it off the parent's list, so it is not deleted twice.
    std::unique_ptr<QFileDialog> files(ui::makeFileDialog(main.get(), QStringLiteral("Vyberte soubor z databáze k načtení"),
                                                          dir.file(QStringLiteral("Data")), QString(),
                                                          QFileDialog::AcceptOpen));
    files->show();
    QTest::qWait(500);
    shoot(files.get(), QStringLiteral("soubory"));
}

TEST_F(Screenshots, StacksAndMeasurements)
{
    // The program started by SetUp() is closed before its tables 7 and 8 are replaced, and
    // startProgram() opens the new ones. Their records refer to establishment 123456781 and device
    // 001 from SetUp().
    main.reset();
    writeSheet(dir.file(QStringLiteral("Data/0012345678-7.dbf")), 7,
               {{{"IC", "0012345678"}, {"IdfProv", "123456781"}, {"CisZar29", "001"}, {"CisZar32", "001"}, {"CisVyd", "001"},
                 {"Vyska", "45"}, {"MJSv", "1"}, {"Svetlost", "1.13"}, {"Material", "2"}, {"KodZL1", "0001"}, {"MJ1", "2"},
                 {"Mnozstvi1", "4.62"}, {"ZpStanov1", "4"}}});
    writeSheet(dir.file(QStringLiteral("Data/0012345678-8.dbf")), 8,
               {{{"IC", "0012345678"}, {"IdfProv", "123456781"}, {"CisZar32", "001"}, {"EvCMer", "1"}, {"DruhMer", "1"},
                 {"MistMer", "1"}, {"KodZL1", "0003"}, {"EmLimJed1", "1"}, {"EmLimHod1", "650"}, {"KoncJed1", "1"},
                 {"KoncHod1", "412"}, {"HmTokJed1", "2"}, {"HmTokHod1", "9.9"}, {"MerEmJed1", "5"}, {"MerEmHod1", "143"}}});
    startProgram();
    dialogs.screens = {drive<sheets::TFormVyduchEmise>([this](sheets::TFormVyduchEmise *s) { shoot(s, QStringLiteral("emise")); })};
    QTest::mouseClick(main->PanelTab[7], Qt::LeftButton);
    dialogs.screens = {drive<sheets::TFormMereni>([this](sheets::TFormMereni *s) { shoot(s, QStringLiteral("mereni")); })};
    QTest::mouseClick(main->PanelTab[8], Qt::LeftButton);
}

} // namespace
