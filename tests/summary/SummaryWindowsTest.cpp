// The two summaries driven through the menu on the real main window, their dialogs answered by
// the test.

#include "SummaryFixture.h"

#include "support/ProgramFixture.h"

#include "summary/TFormStruk.h"
#include "summary/TFormSumace.h"

#include "store/Codepage.h"
#include "ui/TFormProgres.h"

#include <QAccessible>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTreeView>

namespace {

// An operator of its own: the fixture below is a ProgramFixture, and only the writing of sheet
// tables is shared with SummaryTest.
const QString kIC = QStringLiteral("0000000777");
const QString kIdf = QStringLiteral("724810011");

// A record of table -7 with only its first pollutant slot filled: the code, the unit and the
// amount.
Fields slot(const QString &idf, const QString &stack, const QString &code, const QString &unit, const QString &amount)
{
    return {{QStringLiteral("IdfProv"), idf}, {QStringLiteral("CisVyd"), stack}, {QStringLiteral("KodZL1"), code},
            {QStringLiteral("MJ1"), unit}, {QStringLiteral("Mnozstvi1"), amount}};
}

// Each test writes its sheet tables, queues the answers for the file dialogs and the actions for
// the windows, and only then clicks a panel of the main window. Panel2 leads to the sums and
// Panel1 to the structure.
class SummaryWindows : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // All eight tables have to exist, since both summaries refuse to run without one. Tables 1
        // and 2 are then written again with the operator's name and one establishment.
        makeDatabase(kIC, {1, 2, 3, 4, 5, 6, 7, 8});
        writeOperatorSheet(kIC, 1, {{{QStringLiteral("Nazev"), QStringLiteral("Teplo a.s.")}}});
        writeOperatorSheet(kIC, 2, {{{QStringLiteral("IDF"), kIdf}, {QStringLiteral("Nazev"), QStringLiteral("Teplárna")}}});
    }
    QString data(const QString &name) const { return dir.file(QStringLiteral("Data/") + name); }

    // The lines that the depth chosen shows by itself: those under a line of depth up to the
    // depth less two, and the top ones.
    static QStringList linesOfDepth(const QAbstractItemModel *model, int depth)
    {
        // Worked out from the model alone, without the view, so it can serve as a second opinion
        // on what the view shows.
        QStringList lines;
        const std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int d) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex line = model->index(row, 0, parent);
                lines.append(line.data().toString());
                // For depth 3 the lines at 0 and 1 are entered, which lists the lines at 2 but
                // nothing under them. For depth 1 not even the top line is entered.
                if (d <= depth - 2)
                    walk(line, d + 1);
            }
        };
        walk(QModelIndex(), 0);
        return lines;
    }

    // The lines of the tree that show, top down as the view lays them out.
    static QStringList shownLines(QTreeView *tree)
    {
        QStringList shown;
        // Goes by the view and not the model: indexBelow() passes over lines inside a closed one.
        // An empty model gives an invalid first index and so an empty list.
        for (QModelIndex i = tree->model()->index(0, 0); i.isValid(); i = tree->indexBelow(i))
            shown.append(i.data().toString());
        return shown;
    }
};

TEST_F(SummaryWindows, SumsAreShownSortedByAClickedTitleAndSaved)
{
    // The unit decides the size of the total: 2.5 in unit 3 is shown as 2500 t, while 5.5 in unit
    // 2 stays 5.5 t. The order by total is thus the reverse of the order by stack.
    writeOperatorSheet(kIC, 7, {slot(kIdf, "001", "0001", "3", "2.5"), slot(kIdf, "002", "0002", "2", "5.5")});
    startProgram();
    // The answer has no extension; the listing is read below from the same name with .txt added.
    const QString listing = dir.file(QStringLiteral("vystup/soucty"));
    QDir().mkpath(dir.file(QStringLiteral("vystup")));
    dialogs.fileAnswers = {listing};
    // Queued before the click that opens the window, because that click comes back only when the
    // window has been closed.
    dialogs.screens = {drive<summary::TFormSumace>([&](summary::TFormSumace *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Sumace emisí"));
        // The table of sums is on disk while the window is open. The end of the test checks that
        // it is gone after the window closes.
        EXPECT_TRUE(QFile::exists(data(QStringLiteral("Sumace.dbf"))));
        QAbstractItemModel *model = w->DBGrid1->model();
        QStringList titles;
        for (int c = 0; c < model->columnCount(); ++c)
            titles.append(model->headerData(c, Qt::Horizontal).toString());
        EXPECT_EQ(titles, QStringList({"Poř.č.", "ČKÚ_IČP_R", "Název provozovny", "Kód ZL", "Název ZL", "Emise (t)"}));
        ASSERT_EQ(model->rowCount(), 2);
        // The 19 dots and the 21 characters of the number fill a width of 40.
        EXPECT_EQ(model->index(0, 5).data().toString(), QString(19, u'.') + QStringLiteral("2 500,000 000 000 000"));
        EXPECT_EQ(model->index(0, 5).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        EXPECT_EQ(model->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

        // A click on the title of the totals sorts by them: 5.5 before 2500.
        QHeaderView *header = w->DBGrid1->horizontalHeader();
        // Aims 20 pixels into the section, because a press close to its edge would take hold of
        // the border and resize the column.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(5) + 20, header->height() / 2));
        ASSERT_EQ(model->rowCount(), 2);
        // The order number belongs to its row: after the sort the first row still carries 2, so
        // the rows are moved and not numbered again.
        EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("...2"));
        EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("...1"));

        // Saves after the sort, so that the listing can be checked for the clicked order.
        QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
    })};
    QTest::mouseClick(main->Panel2, Qt::LeftButton);

    EXPECT_EQ(dialogs.executed, QStringList({"FormSumace"}));
    EXPECT_EQ(dialogs.dialogRoots, QStringList({data(QStringLiteral("Sumace"))}));
    const QList<QByteArray> lines = TestDir::readBytes(listing + QStringLiteral(".txt")).split('\n');
    ASSERT_EQ(lines.size(), 6);
    // Row 2 comes first in the file as well, so the listing follows the order on screen. The byte
    // e1 is the á of Teplárna in code page 1250.
    EXPECT_TRUE(lines.at(2).startsWith("|    2 | 724810011 | Tepl\xe1rna ")) << lines.at(2).toStdString();
    EXPECT_TRUE(lines.at(3).endsWith("  2 500,000 000 000 000 |\r"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(QFile::exists(data(QStringLiteral("Sumace.dbf"))));
}

TEST_F(SummaryWindows, ASumsStopShowsItsMessageAndNoWindow)
{
    // An amount that is no number stops the whole calculation. The message names the stack and the
    // establishment as entered, but the substance without its leading zeros: 0001 becomes 1.
    writeOperatorSheet(kIC, 7, {slot(kIdf, "003", "0001", "2", "x")});
    startProgram();
    QTest::mouseClick(main->Panel2, Qt::LeftButton);
    // No window may open on sums that were not finished; the user gets the message alone.
    EXPECT_TRUE(dialogs.executed.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().text,
              QStringLiteral("Součty emisí nelze spočítat: množství \"x\" látky 1 u výduchu 003 provozovny 724810011 není číslo."));
    EXPECT_EQ(dialogs.messages.first().icon, ui::MsgIcon::Error);
    // The stop must also take down the progress window and leave no table of sums behind.
    EXPECT_FALSE(main->FormProgres->isVisible());
    EXPECT_FALSE(QFile::exists(data(QStringLiteral("Sumace.dbf"))));
}

TEST_F(SummaryWindows, AMissingSheetTableIsNamedForBothSummaries)
{
    // Removed before the program starts, so the operator's database is opened without this table.
    QFile::remove(data(kIC + QStringLiteral("-7.dbf")));
    startProgram();
    // The missing table does not hide the panels. Both summaries can still be chosen, and each
    // explains for itself why it cannot run.
    ASSERT_TRUE(main->Panel1->isVisible());
    ASSERT_TRUE(main->Panel2->isVisible());
    QTest::mouseClick(main->Panel2, Qt::LeftButton);
    QTest::mouseClick(main->Panel1, Qt::LeftButton);
    EXPECT_TRUE(dialogs.executed.isEmpty());
    const QString file = data(kIC + QStringLiteral("-7.dbf"));
    // The messages come in the order of the clicks, the sums first, each with the full path of the
    // table.
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList({QStringLiteral("Součty emisí nelze spočítat: tabulka \"%1\" neexistuje nebo není otevřena.").arg(file),
                           QStringLiteral("Strukturu provozovatele nelze sestavit: tabulka \"%1\" neexistuje nebo není otevřena.")
                               .arg(file)}));
    // The structure stops before it makes the directory of its work table.
    EXPECT_FALSE(QDir(dir.file(QStringLiteral("TEMP"))).exists());
}

TEST_F(SummaryWindows, TheStructureOpensToTheChosenDepthAndIsSaved)
{
    // The device and the fuel give the tree one line at each of its four depths, so each step of
    // the depth adds or removes exactly one line.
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
    // Two entries for two openings of the window. The first chooses depths and saves; the second
    // checks what is kept from the first.
    dialogs.screens = {
        drive<summary::TFormStruk>([&](summary::TFormStruk *w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Struktura provozovatele"));
            EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("TEMP/Struktura.dbf"))));
            // The radio items count from 0 and the spin edit from 1, so item 0 and value 1 both
            // stand for depth 1.
            EXPECT_EQ(w->itemIndex(), 0);
            EXPECT_EQ(w->SpinEdit1->value(), 1);
            EXPECT_EQ(shownLines(w->TreeView1), QStringList({root}));

            // The radio group and the spin edit have to follow each other: a click on item 2 must
            // set the spin to 3.
            QTest::mouseClick(w->RadioItem[2], Qt::LeftButton);
            EXPECT_EQ(w->SpinEdit1->value(), 3);
            EXPECT_EQ(shownLines(w->TreeView1), QStringList({root, place, boiler}));
            // A choice of depth hands the focus to the tree, so the arrow keys work there at once.
            EXPECT_TRUE(w->TreeView1->hasFocus());

            // The choice above left the focus in the tree, so the spin edit needs it back before a
            // key can reach it.
            w->SpinEdit1->setFocus();
            QTest::keyClick(w->SpinEdit1, Qt::Key_Up);
            EXPECT_TRUE(w->RadioItem[3]->isChecked());
            EXPECT_EQ(shownLines(w->TreeView1), QStringList({root, place, boiler, gas}));
            // Two steps from 4 lead to 2, which is item 1. The second press has to reach the spin
            // edit although the depth has already changed once.
            QTest::keyClick(w->SpinEdit1, Qt::Key_Down);
            QTest::keyClick(w->SpinEdit1, Qt::Key_Down);
            EXPECT_TRUE(w->RadioItem[1]->isChecked());
            EXPECT_EQ(shownLines(w->TreeView1), QStringList({root, place}));

            // Saved while only two lines show. The file is expected to hold all four, so the text
            // comes from the lines and not from the view.
            QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
        }),
        drive<summary::TFormStruk>([&](summary::TFormStruk *w) {
            // The choice stays, the new tree opens collapsed.
            EXPECT_EQ(w->itemIndex(), 1);
            // Item 1 stands for depth 2, yet only the root shows: the remembered choice is not
            // applied to the new tree by itself.
            EXPECT_EQ(shownLines(w->TreeView1), QStringList({root}));
            // The item is already checked, so a click changes no button. It must still open the
            // tree to its depth.
            QTest::mouseClick(w->RadioItem[1], Qt::LeftButton);
            EXPECT_EQ(shownLines(w->TreeView1), QStringList({root, place}));
        }),
    };
    QTest::mouseClick(main->Panel1, Qt::LeftButton);
    // Checked between the two openings: closing the window removes the work table, and the second
    // click has to build it afresh.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("TEMP/Struktura.dbf"))));
    QTest::mouseClick(main->Panel1, Qt::LeftButton);

    EXPECT_EQ(dialogs.executed, QStringList({"FormStruk", "FormStruk"}));
    // One title for two windows, since only the first one saved.
    EXPECT_EQ(dialogs.dialogTitles, QStringList({"Zadej název souboru"}));
    EXPECT_EQ(TestDir::readBytes(saved), store::codepage::toCp1250(root + "\r\n\t" + place + "\r\n\t\t" + boiler
                                                                    + "\r\n\t\t\t" + gas + "\r\n"));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("TEMP/Struktura.dbf"))));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Each depth opens and closes each line by itself, whatever the user opened or closed by hand
// before: a line left open inside a line closed by hand is closed by a depth that closes its
// depth, and shows closed when its parent is opened again. Driven by the mouse and the keys.
TEST_F(SummaryWindows, EachDepthOpensAndClosesEveryLineWhateverWasOpenedByHand)
{
    const QString kOther = QStringLiteral("724810021");
    writeOperatorSheet(kIC, 2, {{{QStringLiteral("IDF"), kIdf}, {QStringLiteral("Nazev"), QStringLiteral("Teplárna")}},
                                {{QStringLiteral("IDF"), kOther}, {QStringLiteral("Nazev"), QStringLiteral("Slévárna")}}});
    // The number is plain ASCII, but the type can hold letters such as those of Sušárna and so is
    // read as UTF-8.
    const auto device = [](const QString &idf, const char *number, const char *type) {
        return Fields {{QStringLiteral("IdfProv"), idf}, {QStringLiteral("CisZar29"), QString::fromLatin1(number)},
                       {QStringLiteral("TypOzn"), QString::fromUtf8(type)}};
    };
    writeOperatorSheet(kIC, 3, {device(kIdf, "001", "Kotel"), device(kIdf, "002", "Sušárna"), device(kOther, "001", "Pec")});
    const auto gas = [](const QString &idf) {
        return Fields {{QStringLiteral("IdfProv"), idf}, {QStringLiteral("CisZarX1"), QStringLiteral("001")},
                       {QStringLiteral("CisZ29_1"), QStringLiteral("001")}, {QStringLiteral("DruhPal"), QStringLiteral("301")}};
    };
    writeOperatorSheet(kIC, 4, {gas(kIdf), gas(kOther)});
    // A separator hangs directly under its establishment. With the dryer, which has no fuel, the
    // tree gets two lines at depth 2 that cannot be opened, next to the boiler and the furnace,
    // which can.
    writeOperatorSheet(kIC, 6, {{{QStringLiteral("IdfProv"), kIdf}, {QStringLiteral("CisOdl"), QStringLiteral("001")},
                                 {QStringLiteral("VyrTypVel"), QStringLiteral("Elektrofiltr")}}});
    startProgram();

    const QString root = QStringLiteral("A/1 : 0000000777 - A/2 : Teplo a.s.");
    const QString heat = QStringLiteral("A/8 : 724810011 - A/9 : Teplárna");
    const QString filter = QStringLiteral("E/43 : O_001 - E/69 : Elektrofiltr");
    const QString boiler = QStringLiteral("B/29 : Z_001 - B/36 : Kotel");
    const QString fuel = QStringLiteral("C/52 : 301 - ZP Zemní plyn");
    const QString dryer = QStringLiteral("B/29 : Z_002 - B/36 : Sušárna");
    const QString foundry = QStringLiteral("A/8 : 724810021 - A/9 : Slévárna");
    const QString furnace = QStringLiteral("B/29 : Z_001 - B/36 : Pec");
    // The whole tree from the top. The fuel's text stands in it twice, under the boiler and under
    // the furnace, so a search by that text would stop at the first one.
    const QStringList all = {root, heat, filter, boiler, fuel, dryer, foundry, furnace, fuel};

    const QString saved = dir.file(QStringLiteral("struktura.txt"));
    // One answer for two saves. The second file dialog finds the list used up and counts as
    // cancelled.
    dialogs.fileAnswers = {saved};
    dialogs.screens = {drive<summary::TFormStruk>([&](summary::TFormStruk *w) {
        QTreeView *tree = w->TreeView1;
        // The line of this text among those shown, clicked on.
        const auto click = [&](const QString &text) {
            // Looks only among the lines that show, as a user would: a line inside a closed one
            // cannot be clicked and fails the step.
            for (QModelIndex i = tree->model()->index(0, 0); i.isValid(); i = tree->indexBelow(i)) {
                if (i.data().toString() == text) {
                    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(i).center());
                    // Makes sure that the click landed on the line, since the keys that follow act
                    // on the current line.
                    ASSERT_EQ(tree->currentIndex(), i);
                    return;
                }
            }
            FAIL() << "not shown: " << text.toStdString();
        };
        const auto key = [&](Qt::Key k) { QTest::keyClick(tree, k); };
        // The depth chosen in the radio group, or stepped to in the spin edit by its keys.
        const auto radio = [&](int depth) { QTest::mouseClick(w->RadioItem[depth - 1], Qt::LeftButton); };
        const auto spin = [&](Qt::Key k) {
            focusTo(w->SpinEdit1);
            QTest::keyClick(w->SpinEdit1, k);
        };
        // The steps run in this order on one tree, and each starts from what the one before left
        // open. Moving or removing a step changes what the later ones should show.
        const struct
        {
            const char *step;
            std::function<void()> act;
            int depth; // chosen by the step, 0 where the step is by hand
            QStringList shown;
        } steps[] = {
            {"depth 4", [&] { radio(4); }, 4, all},
            {"the first establishment closed by its arrow key", [&] { click(heat); key(Qt::Key_Left); }, 0,
             {root, heat, foundry, furnace, fuel}},
            {"depth 3 by the spin's key", [&] { spin(Qt::Key_Down); }, 3,
             {root, heat, filter, boiler, dryer, foundry, furnace}},
            {"the boiler opened by +", [&] { click(boiler); key(Qt::Key_Plus); }, 0,
             {root, heat, filter, boiler, fuel, dryer, foundry, furnace}},
            {"depth 2", [&] { radio(2); }, 2, {root, heat, foundry}},
            {"the first establishment opened by its arrow key", [&] { click(heat); key(Qt::Key_Right); }, 0,
             {root, heat, filter, boiler, dryer, foundry}},
            {"the boiler opened, the operator's line closed by -", [&] {
                 // Leaves the boiler open inside the operator's closed line. The next step opens
                 // that line again and finds the fuel still showing.
                 click(boiler);
                 key(Qt::Key_Plus);
                 key(Qt::Key_Home);
                 key(Qt::Key_Minus);
             }, 0, {root}},
            {"the operator's line opened again by +", [&] { key(Qt::Key_Plus); }, 0,
             {root, heat, filter, boiler, fuel, dryer, foundry}},
            {"depth 1", [&] { radio(1); }, 1, {root}},
            {"the operator's line and the first establishment opened", [&] {
                 // Follows a choice of depth 1 made while the boiler was open. With the two lines
                 // above it opened again, the boiler must show without its fuel, so the depth
                 // closed it too and did not merely hide it.
                 click(root);
                 key(Qt::Key_Plus);
                 key(Qt::Key_Down);
                 key(Qt::Key_Plus);
             }, 0, {root, heat, filter, boiler, dryer, foundry}},
            {"depth 1 again, its item clicked once more", [&] { radio(1); }, 1, {root}},
            {"depth 3 from 1", [&] { radio(3); }, 3, {root, heat, filter, boiler, dryer, foundry, furnace}},
            {"depth 4 by the spin's key", [&] { spin(Qt::Key_Up); }, 4, all},
            {"the last line by End, the one above by Up, the second establishment closed", [&] {
                 focusTo(tree);
                 // End goes to the last line that shows, the fuel under the furnace. This works
                 // because the step before opened the whole tree.
                 key(Qt::Key_End);
                 ASSERT_EQ(tree->currentIndex().data().toString(), fuel);
                 key(Qt::Key_Up);
                 // The first Left closes the furnace and stays on it. The second, on a line
                 // already closed, moves up to the second establishment, and the third closes that
                 // one.
                 key(Qt::Key_Left);
                 ASSERT_EQ(tree->currentIndex().data().toString(), furnace);
                 key(Qt::Key_Left);
                 key(Qt::Key_Left);
             }, 0, {root, heat, filter, boiler, fuel, dryer, foundry}},
        };
        for (const auto &step : steps) {
            SCOPED_TRACE(step.step);
            step.act();
            EXPECT_EQ(shownLines(tree), step.shown);
            // A step by hand has only its list of lines to check. After a choice of depth, both
            // controls must agree with it, and the lines must match those worked out from the
            // model as well as the list written here.
            if (step.depth > 0) {
                EXPECT_EQ(w->SpinEdit1->value(), step.depth);
                EXPECT_EQ(w->itemIndex(), step.depth - 1);
                EXPECT_EQ(shownLines(tree), linesOfDepth(tree->model(), step.depth));
                // Holds for the steps made with the spin's keys too, which is why spin() takes the
                // focus back each time.
                EXPECT_TRUE(tree->hasFocus());
            }
        }

        // The lines shown are read as the items of a tree named after the window (after the
        // hidden header's cell).
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(tree);
        ASSERT_NE(access, nullptr);
        EXPECT_EQ(access->role(), QAccessible::Tree);
        EXPECT_EQ(access->text(QAccessible::Name), QStringLiteral("Struktura provozovatele"));
        QStringList read;
        for (int c = 0; c < access->childCount(); ++c) {
            // Only tree items are counted; the header's cell is among the children too and has
            // another role.
            if (access->child(c)->role() == QAccessible::TreeItem)
                read.append(access->child(c)->text(QAccessible::Name));
        }
        EXPECT_EQ(read, shownLines(tree));

        // The whole tree is saved, open and closed lines alike; a cancelled dialog writes nothing.
        QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
        QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    })};
    QTest::mouseClick(main->Panel1, Qt::LeftButton);

    EXPECT_EQ(dialogs.executed, QStringList({"FormStruk"}));
    EXPECT_EQ(dialogs.dialogTitles, QStringList({"Zadej název souboru", "Zadej název souboru"}));
    // The depth of each entry of the list above, in the same order. It gives the number of tabs,
    // so the two lists have to be changed together.
    const int depths[] = {0, 1, 2, 2, 3, 2, 1, 2, 3};
    QString text;
    for (int i = 0; i < all.size(); ++i)
        text += QString(depths[i], u'\t') + all.at(i) + QStringLiteral("\r\n");
    // Read after both saves, so it also shows that the cancelled one left the first file as it
    // was.
    EXPECT_EQ(TestDir::readBytes(saved), store::codepage::toCp1250(text));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

} // namespace
