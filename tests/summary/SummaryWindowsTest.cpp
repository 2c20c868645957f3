// The two summaries driven through the menu on the real main window, their dialogs answered by
// the test.

#include "SummaryFixture.h"

#include "support/ProgramFixture.h"

#include "summary/TFormStruk.h"
#include "summary/TFormSumace.h"

#include "store/Codepage.h"
#include "ui/TFormProgres.h"

#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTreeWidget>

namespace {

const QString kIC = QStringLiteral("0000000777");
const QString kIdf = QStringLiteral("724810011");

Fields slot(const QString &idf, const QString &stack, const QString &code, const QString &unit, const QString &amount)
{
    return {{QStringLiteral("IdfProv"), idf}, {QStringLiteral("CisVyd"), stack}, {QStringLiteral("KodZL1"), code},
            {QStringLiteral("MJ1"), unit}, {QStringLiteral("Mnozstvi1"), amount}};
}

class SummaryWindows : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        makeDatabase(kIC, {1, 2, 3, 4, 5, 6, 7, 8});
        writeOperatorSheet(kIC, 1, {{{QStringLiteral("Nazev"), QStringLiteral("Teplo a.s.")}}});
        writeOperatorSheet(kIC, 2, {{{QStringLiteral("IDF"), kIdf}, {QStringLiteral("Nazev"), QStringLiteral("Teplárna")}}});
    }
    QString data(const QString &name) const { return dir.file(QStringLiteral("Data/") + name); }

    // The lines of the tree that show: the top line and the lines under open ones.
    static QStringList shownLines(QTreeWidget *tree)
    {
        QStringList shown;
        std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
            shown.append(item->text(0));
            if (item->isExpanded())
                for (int i = 0; i < item->childCount(); ++i)
                    walk(item->child(i));
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i));
        return shown;
    }
};

TEST_F(SummaryWindows, SumsAreShownSortedByAClickedTitleAndSaved)
{
    writeOperatorSheet(kIC, 7, {slot(kIdf, "001", "0001", "3", "2.5"), slot(kIdf, "002", "0002", "2", "5.5")});
    startProgram();
    const QString listing = dir.file(QStringLiteral("vystup/soucty"));
    QDir().mkpath(dir.file(QStringLiteral("vystup")));
    dialogs.fileAnswers = {listing};
    dialogs.screens = {drive<summary::TFormSumace>([&](summary::TFormSumace *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Sumace emisí"));
        EXPECT_TRUE(QFile::exists(data(QStringLiteral("Sumace.dbf"))));
        QAbstractItemModel *model = w->DBGrid1->model();
        QStringList titles;
        for (int c = 0; c < model->columnCount(); ++c)
            titles.append(model->headerData(c, Qt::Horizontal).toString());
        EXPECT_EQ(titles, QStringList({"Poř.č.", "ČKÚ_IČP_R", "Název provozovny", "Kód ZL", "Název ZL", "Emise (t)"}));
        ASSERT_EQ(model->rowCount(), 2);
        EXPECT_EQ(model->index(0, 5).data().toString(), QString(19, u'.') + QStringLiteral("2 500,000 000 000 000"));
        EXPECT_EQ(model->index(0, 5).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        EXPECT_EQ(model->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

        // A click on the title of the totals sorts by them: 5.5 before 2500.
        QHeaderView *header = w->DBGrid1->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(5) + 20, header->height() / 2));
        ASSERT_EQ(model->rowCount(), 2);
        EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("...2"));
        EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("...1"));

        QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
    })};
    QTest::mouseClick(main->Panel2, Qt::LeftButton);

    EXPECT_EQ(dialogs.executed, QStringList({"FormSumace"}));
    EXPECT_EQ(dialogs.dialogRoots, QStringList({data(QStringLiteral("Sumace"))}));
    const QList<QByteArray> lines = TestDir::readBytes(listing + QStringLiteral(".txt")).split('\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines.at(2).startsWith("|    2 | 724810011 | Tepl\xe1rna ")) << lines.at(2).toStdString();
    EXPECT_TRUE(lines.at(3).endsWith("  2 500,000 000 000 000 |\r"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(QFile::exists(data(QStringLiteral("Sumace.dbf"))));
}

TEST_F(SummaryWindows, ASumsStopShowsItsMessageAndNoWindow)
{
    writeOperatorSheet(kIC, 7, {slot(kIdf, "003", "0001", "2", "x")});
    startProgram();
    QTest::mouseClick(main->Panel2, Qt::LeftButton);
    EXPECT_TRUE(dialogs.executed.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().text,
              QStringLiteral("Součty emisí nelze spočítat: množství \"x\" látky 1 u výduchu 003 provozovny 724810011 není číslo."));
    EXPECT_EQ(dialogs.messages.first().icon, ui::MsgIcon::Error);
    EXPECT_FALSE(main->FormProgres->isVisible());
    EXPECT_FALSE(QFile::exists(data(QStringLiteral("Sumace.dbf"))));
}

TEST_F(SummaryWindows, AMissingSheetTableIsNamedForBothSummaries)
{
    QFile::remove(data(kIC + QStringLiteral("-7.dbf")));
    startProgram();
    ASSERT_TRUE(main->Panel1->isVisible());
    ASSERT_TRUE(main->Panel2->isVisible());
    QTest::mouseClick(main->Panel2, Qt::LeftButton);
    QTest::mouseClick(main->Panel1, Qt::LeftButton);
    EXPECT_TRUE(dialogs.executed.isEmpty());
    const QString file = data(kIC + QStringLiteral("-7.dbf"));
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList({QStringLiteral("Součty emisí nelze spočítat: tabulka \"%1\" neexistuje nebo není otevřena.").arg(file),
                           QStringLiteral("Strukturu provozovatele nelze sestavit: tabulka \"%1\" neexistuje nebo není otevřena.")
                               .arg(file)}));
    EXPECT_FALSE(QDir(dir.file(QStringLiteral("TEMP"))).exists());
}

TEST_F(SummaryWindows, TheStructureOpensToTheChosenDepthAndIsSaved)
{
    writeOperatorSheet(kIC, 3, {{{QStringLiteral("IdfProv"), kIdf}, {QStringLiteral("CisZar29"), QStringLiteral("001")},
                         {QStringLiteral("TypOzn"), QStringLiteral("Kotel")}}});
    writeOperatorSheet(kIC, 4, {{{QStringLiteral("IdfProv"), kIdf}, {QStringLiteral("CisZarX1"), QStringLiteral("001")},
                         {QStringLiteral("CisZ29_1"), QStringLiteral("001")}, {QStringLiteral("DruhPal"), QStringLiteral("301")}}});
    startProgram();
    const QString saved = dir.file(QStringLiteral("struktura.txt"));
    dialogs.fileAnswers = {saved};
    const QString root = QStringLiteral("A/1 : 0000000777 - A/2 : Teplo a.s.");
    const QString place = QStringLiteral("A/8 : 724810011 - A/9 : Teplárna");
    const QString boiler = QStringLiteral("B/29 : Z_001 - B/36 : Kotel");
    const QString gas = QStringLiteral("C/52 : 301 - ZP Zemní plyn");
    dialogs.screens = {
        drive<summary::TFormStruk>([&](summary::TFormStruk *w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Struktura provozovatele"));
            EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("TEMP/Struktura.dbf"))));
            EXPECT_EQ(w->itemIndex(), 0);
            EXPECT_EQ(w->SpinEdit1->value(), 1);
            EXPECT_EQ(shownLines(w->TreeView1), QStringList({root}));

            QTest::mouseClick(w->RadioItem[2], Qt::LeftButton);
            EXPECT_EQ(w->SpinEdit1->value(), 3);
            EXPECT_EQ(shownLines(w->TreeView1), QStringList({root, place, boiler}));
            EXPECT_TRUE(w->TreeView1->hasFocus());

            w->SpinEdit1->setFocus();
            QTest::keyClick(w->SpinEdit1, Qt::Key_Up);
            EXPECT_TRUE(w->RadioItem[3]->isChecked());
            EXPECT_EQ(shownLines(w->TreeView1), QStringList({root, place, boiler, gas}));
            QTest::keyClick(w->SpinEdit1, Qt::Key_Down);
            QTest::keyClick(w->SpinEdit1, Qt::Key_Down);
            EXPECT_TRUE(w->RadioItem[1]->isChecked());
            EXPECT_EQ(shownLines(w->TreeView1), QStringList({root, place}));

            QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
        }),
        drive<summary::TFormStruk>([&](summary::TFormStruk *w) {
            // The choice stays, the new tree opens collapsed.
            EXPECT_EQ(w->itemIndex(), 1);
            EXPECT_EQ(shownLines(w->TreeView1), QStringList({root}));
            QTest::mouseClick(w->RadioItem[1], Qt::LeftButton);
            EXPECT_EQ(shownLines(w->TreeView1), QStringList({root, place}));
        }),
    };
    QTest::mouseClick(main->Panel1, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("TEMP/Struktura.dbf"))));
    QTest::mouseClick(main->Panel1, Qt::LeftButton);

    EXPECT_EQ(dialogs.executed, QStringList({"FormStruk", "FormStruk"}));
    EXPECT_EQ(dialogs.dialogTitles, QStringList({"Zadej název souboru"}));
    EXPECT_EQ(TestDir::readBytes(saved), store::codepage::toCp1250(root + "\r\n\t" + place + "\r\n\t\t" + boiler
                                                                    + "\r\n\t\t\t" + gas + "\r\n"));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("TEMP/Struktura.dbf"))));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

} // namespace
