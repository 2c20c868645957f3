// Pictures of the windows for a person to look at: run with VELT_SCREENSHOT_DIR set (under Xvfb
// with QT_QPA_PLATFORM=xcb for whole-screen pictures); without it the test is skipped.

#include "support/ProgramFixture.h"

#include "sheets/TFormMereni.h"
#include "sheets/TFormProvozovna.h"
#include "sheets/TFormVyberNad.h"
#include "sheets/TFormVyduchEmise.h"
#include "sheets/TFormZarizeni.h"
#include "ui/DBGrid.h"
#include "ui/TFormVyberCis.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTreeWidget>

namespace {

class Screenshots : public ProgramFixture
{
protected:
    void SetUp() override
    {
        m_out = qEnvironmentVariable("VELT_SCREENSHOT_DIR");
        if (m_out.isEmpty())
            GTEST_SKIP() << "VELT_SCREENSHOT_DIR is not set";
        ProgramFixture::SetUp();
        makeDatabase(QStringLiteral("0012345678"), {1, 4, 5, 6, 7, 8});
        QStringList est(25);
        est[0] = QStringLiteral("0012345678");
        est[1] = QStringLiteral("123456781");
        est[2] = QStringLiteral("Teplárna Jih");
        est[3] = QStringLiteral("Průmyslová");
        est[5] = QStringLiteral("1024");
        est[6] = QStringLiteral("Benešov");
        est[7] = QStringLiteral("25601");
        est[9] = QStringLiteral("CZ0201");
        est[8] = QStringLiteral("3201");
        est[20] = QStringLiteral("1");
        est[22] = QStringLiteral("22.12.2026");
        QStringList est2 = est;
        est2[1] = QStringLiteral("234567891");
        est2[2] = QStringLiteral("Slévárna Sever");
        writeTable(dir.file(QStringLiteral("Data/0012345678-2.dbf")), store::schemas::sheetFields(2), {est, est2});
        QList<QStringList> devices;
        const char *rows[][6] = {{"001", "", "001", "001", "1", "Kotel K1 - Dukla"},
                                 {"002", "", "001", "001", "1", "Kotel K2 - Dukla"},
                                 {"101", "101", "101", "002", "2", "Sušicí pec"}};
        for (const auto &r : rows) {
            QStringList v(44);
            v[0] = QStringLiteral("0012345678");
            v[1] = QStringLiteral("123456781");
            v[2] = QString::fromUtf8(r[0]);
            v[3] = QString::fromUtf8(r[1]);
            v[4] = QString::fromUtf8(r[2]);
            v[5] = QString::fromUtf8(r[3]);
            v[7] = QString::fromUtf8(r[4]);
            v[10] = QString::fromUtf8(r[5]);
            v[14] = QStringLiteral("1");
            v[15] = QStringLiteral("12");
            v[34] = QStringLiteral("1");
            v[35] = QStringLiteral("5.8");
            v[36] = QStringLiteral("11");
            v[37] = QStringLiteral("7");
            v[43] = QStringLiteral("85");
            devices.append(v);
        }
        writeTable(dir.file(QStringLiteral("Data/0012345678-3.dbf")), store::schemas::sheetFields(3), devices);
        startProgram();
    }
    void shoot(QWidget *window, const QString &name)
    {
        window->raise();
        QTest::qWait(300);
        QPixmap picture = QGuiApplication::platformName() == u"xcb"
                              ? window->screen()->grabWindow(0)
                              : window->grab();
        EXPECT_TRUE(picture.save(m_out + u'/' + name + QStringLiteral(".png")));
    }
    QString m_out;
};

TEST_F(Screenshots, MainWindowAndSheets)
{
    shoot(main.get(), QStringLiteral("main"));
    dialogs.screens = {drive<sheets::TFormProvozovna>([this](sheets::TFormProvozovna *s) { shoot(s, QStringLiteral("provozovna")); })};
    QTest::mouseClick(main->PanelTab[2], Qt::LeftButton);
    dialogs.screens = {drive<sheets::TFormZarizeni>([this](sheets::TFormZarizeni *s) {
        shoot(s, QStringLiteral("zarizeni-b1"));
        s->listGrid()->selectRow(2);
        shoot(s, QStringLiteral("zarizeni-b2"));
        s->listGrid()->selectRow(0);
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
}

TEST_F(Screenshots, StacksAndMeasurements)
{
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
