// "KONTROLA ÚDAJŮ" on the real main window: a finding opens its sheet on its record with the
// focus in its field, the check runs again when the sheet closes, the list is saved and
// printed, and the export asks when the check finds errors.

#include "support/ProgramFixture.h"

#include "sheets/FuelRules.h"
#include "sheets/TFormPaliva.h"
#include "sheets/TFormProvozovatel.h"
#include "sheets/TFormVyduchEmise.h"
#include "sheets/TFormZarizeni.h"
#include "store/Clock.h"
#include "store/Codepage.h"
#include "summary/TFormKontrola.h"
#include "ui/DBEdit.h"
#include "ui/SlotPager.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

const QString kIC = QStringLiteral("0012345679"); // an IČO with its right check digit

// A database with four things to find, in the order of the sheets: the year on sheet A
// (a warning), a stack that the second device names and sheet F lacks, a fuel burnt in May in
// a device that works from January to April, and an amount above the stacks' limit in slot 9.
class Check : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        store::Clock::setFixed(QDateTime(QDate(2006, 3, 1), QTime(9, 5)));
        TestDir::writeBytes(dir.file(QStringLiteral("VELTCfg.txt")), kIC.toLatin1() + "\r\n");
        const auto sheet = [&](int n, const QList<FieldValues> &records) {
            QList<FieldValues> withIc;
            for (FieldValues r : records) {
                r.prepend({QStringLiteral("IC"), kIC});
                withIc.append(r);
            }
            writeSheet(dir.file(QStringLiteral("Data/%1-%2.dbf").arg(kIC).arg(n)), n, withIc);
        };
        FieldValues fuel = {{"IdfProv", "123456781"}, {"TypZar", "1"},          {"CisZar32", "001"},
                            {"CisZarX1", "001"},      {"DruhPal", "103"},       {"MJ", "1"},
                            {"Spotreba01", "10"},     {"Spotreba05", "20"}};
        const QHash<QString, QString> months = {{"Spotreba01", "10"}, {"Spotreba05", "20"}};
        for (const auto &[field, text] : sheets::fuel::annualValues([&](const QString &f) { return months.value(f); }).writes)
            fuel.append({field, text});
        sheet(1, {{{"Nazev", "Provozovatel"}, {"Rok", "2004"}}});
        sheet(2, {{{"IDF", "123456781"}, {"Nazev", "Teplárna"}, {"EMail", "teplarna@example.cz"}}});
        sheet(3, {{{"IdfProv", "123456781"}, {"TypZar", "1"}, {"CisZar29", "001"}, {"CisZar32", "001"}, {"OdMes", "1"},
                   {"DoMes", "4"}, {"Vyd1", "001"}},
                  {{"IdfProv", "123456781"}, {"TypZar", "1"}, {"CisZar29", "002"}, {"CisZar32", "001"}, {"Vyd1", "001"},
                   {"Vyd2", "003"}}});
        sheet(4, {fuel});
        sheet(7, {{{"IdfProv", "123456781"}, {"CisZar29", "001"}, {"CisZar32", "001"}, {"CisVyd", "001"},
                   {"KodZL1", "0001"}, {"MJ1", "2"}, {"Mnozstvi1", "1.5"}, {"KodZL9", "0002"}, {"MJ9", "1"},
                   {"Mnozstvi9", "1000"}}});
        for (int n : {5, 6, 8})
            sheet(n, {});
        startProgram();
        dialogs.clear();
    }
    void TearDown() override
    {
        ProgramFixture::TearDown();
        store::Clock::setFixed(QDateTime());
    }

    // The fields of the findings listed, top to bottom.
    static QStringList listed(const summary::TFormKontrola *window)
    {
        QStringList fields;
        for (int r = 0; r < window->Grid->rowCount(); ++r)
            fields.append(window->Grid->item(r, 0)->text() + u'|' + window->Grid->item(r, 1)->text() + u'|'
                          + window->findings().findings.at(r).field);
        return fields;
    }

    // Double-clicks the row of the list, as the user does.
    static void doubleClick(summary::TFormKontrola *window, int row)
    {
        const QRect cell = window->Grid->visualRect(window->Grid->model()->index(row, 3));
        QTest::mouseClick(window->Grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(window->Grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // The field of the edit that has the focus.
    static QString focusedField()
    {
        const auto *edit = qobject_cast<const ui::DBEdit *>(QApplication::focusWidget());
        return edit ? edit->field() : QStringLiteral("(%1)").arg(QApplication::focusWidget()
                                                                   ? QApplication::focusWidget()->objectName()
                                                                   : QStringLiteral("nothing"));
    }
};

TEST_F(Check, AFindingOpensItsSheetOnTheRecordAndFieldAndTheCheckRunsAgain)
{
    const QStringList all = {"Upozornění|A|Rok", "Chyba|B1|Vyd2", "Chyba|C1|Spotreba05", "Upozornění|F|Mnozstvi9"};
    QStringList shown;
    QList<int> rowsOpened;
    QStringList focused;
    int month = 0, slot = 0;
    dialogs.screens = {
        drive<summary::TFormKontrola>([&](summary::TFormKontrola *window) {
            EXPECT_EQ(window->windowTitle(), QStringLiteral("Kontrola údajů"));
            EXPECT_EQ(listed(window), all);
            EXPECT_EQ(window->LabelPocet->text(),
                      QStringLiteral("Nalezeno: 2 chyby a 2 upozornění. Dvojklik na nález (nebo Enter) otevře list na jeho "
                                     "záznamu."));
            doubleClick(window, 1); // the device's stack: mended on the sheet
            shown = listed(window);
            doubleClick(window, 1); // now the fuel's May
            window->Grid->setCurrentCell(2, 0);
            window->Grid->setFocus();
            QTest::keyClick(window->Grid, Qt::Key_Return); // the amount in slot 9, from the keyboard
            window->Grid->setCurrentCell(0, 0);
            QTest::keyClick(window->Grid, Qt::Key_Return); // the operator's year
        }),
        drive<sheets::TFormZarizeni>([&](sheets::TFormZarizeni *screen) {
            rowsOpened.append(screen->Dbf1->row());
            focused.append(focusedField());
            // The user empties the stack that does not exist and saves.
            gui::type(screen->DBEditVyd[1], QString());
            gui::click(screen, ui::DBNavigator::Post);
        }),
        drive<sheets::TFormPaliva>([&](sheets::TFormPaliva *screen) {
            rowsOpened.append(screen->Dbf1->row());
            focused.append(focusedField());
            month = screen->Pager->slot();
        }),
        drive<sheets::TFormVyduchEmise>([&](sheets::TFormVyduchEmise *screen) {
            rowsOpened.append(screen->Dbf1->row());
            focused.append(focusedField());
            slot = screen->Pager->slot();
        }),
        drive<sheets::TFormProvozovatel>([&](sheets::TFormProvozovatel *) { focused.append(focusedField()); }),
    };
    QTest::mouseClick(main->PanelKontrola, Qt::LeftButton);
    EXPECT_EQ(dialogs.executed, QStringList({"FormKontrola", "FormZarizeni", "FormPaliva", "FormVyduchEmise",
                                             "FormProvozovatel"}));
    EXPECT_EQ(rowsOpened, QList<int>({1, 0, 0}));
    EXPECT_EQ(focused, QStringList({"Vyd2", "Spotreba05", "Mnozstvi9", "Rok"}));
    EXPECT_EQ(month, 5);
    EXPECT_EQ(slot, 9);
    // The check ran again when the devices sheet closed: the stack is gone from the list.
    EXPECT_EQ(shown, QStringList({"Upozornění|A|Rok", "Chyba|C1|Spotreba05", "Upozornění|F|Mnozstvi9"}));
    EXPECT_EQ(main->database().table(3).valueAt(1, main->database().table(3).fieldIndex(u"Vyd2")), QString());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messageTexts().join(u'\n').toStdString();
}

TEST_F(Check, TheExportAsksWhenErrorsExistAndNoShowsThem)
{
    const QString folder = dir.file(QStringLiteral("export"));
    QDir().mkpath(folder);
    dialogs.folderAnswers = {folder};
    QTest::mouseClick(main->PanelExport, Qt::LeftButton); // "Ne", the default
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().text,
              QStringLiteral("Kontrola údajů našla 2 chyby, které by úřad mohl namítnout. Exportovat databázi přesto?\n\n"
                             "Ne: zobrazí se, co kontrola našla."));
    EXPECT_EQ(dialogs.messages.first().buttons, ui::MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(dialogs.executed, QStringList({"FormKontrola"}));
    EXPECT_TRUE(dialogs.dialogTitles.isEmpty()) << "no folder chosen";
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/%1_KALUN.zip").arg(kIC)));

    dialogs.clear();
    dialogs.answers = {ui::MsgResult::Yes};
    QTest::mouseClick(main->PanelExport, Qt::LeftButton);
    EXPECT_EQ(dialogs.dialogTitles, QStringList({QStringLiteral("Vyber adresář pro export")}));
    EXPECT_TRUE(dialogs.messageTexts().last().startsWith(QStringLiteral("Export je hotov.")))
        << dialogs.messageTexts().join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/%1_KALUN.zip").arg(kIC)));
}

TEST_F(Check, TheListIsSavedAsTextAndPrinted)
{
    const QString text = dir.file(QStringLiteral("nalezy"));
    const QString pdf = dir.file(QStringLiteral("nalezy.pdf"));
    dialogs.fileAnswers = {text, pdf};
    dialogs.screens = {drive<summary::TFormKontrola>([&](summary::TFormKontrola *window) {
        gui::click(window->BitBtn2);
        gui::click(window->BitBtnPdf);
        gui::click(window->BitBtnNahled);
    })};
    dialogs.printAnswers = {true};
    QTest::mouseClick(main->PanelKontrola, Qt::LeftButton);
    // Proposed beside the sheet tables, as the sums' listing is.
    EXPECT_EQ(dialogs.dialogRoots.first(), dir.file(QStringLiteral("Data/Kontrola")));
    // Windows-1250, CR LF, a line per finding between the rules.
    const QByteArray bytes = TestDir::readBytes(text + QStringLiteral(".txt"));
    const QStringList lines = store::codepage::fromCp1250(bytes).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 11) << bytes.toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("Kontrola údajů, IČ 0012345679, 1.3.2006 9:05"));
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("Úroveň     | List | Provozovna  | Záznam")));
    EXPECT_TRUE(lines.at(5).endsWith(QStringLiteral("| Výduch 003 není na listu F v provozovně 12345 678 1.")))
        << lines.at(5).toStdString();
    EXPECT_EQ(lines.at(9), QStringLiteral("Nalezeno: 2 chyby a 2 upozornění."));
    EXPECT_EQ(lines.at(10), QString());
    EXPECT_FALSE(bytes.contains("\n\n"));
    // The PDF and the preview of the report document.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_EQ(dialogs.previews, QStringList({QStringLiteral("Kontrola údajů")}));
    EXPECT_EQ(dialogs.messageTexts(), QStringList({QStringLiteral("Kontrola údajů byla uložena do souboru \"%1\".")
                                                       .arg(QDir::toNativeSeparators(pdf))}));
}

} // namespace
