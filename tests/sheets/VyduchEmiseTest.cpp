// Sheet F, the stacks and their pollutants, driven through its real controls from the menu.

#include "support/ProgramFixture.h"

#include "sheets/TFormVyduchEmise.h"
#include "sheets/TFormVyberNad.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/ScreenRows.h"
#include "ui/SlotPager.h"
#include "ui/SortGrid.h"
#include "ui/TFormVyberCis.h"

#include "store/CodeLists.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using sheets::TFormVyduchEmise;
using State = store::DbfTable::State;

const QString kLimit = QStringLiteral("Maximální přípustná hodnota je 999.999. Zvolte vhodnější měrnou jednotku.");

class VyduchEmise : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        makeDatabase(QStringLiteral("0000000123"), {1, 4, 5, 6, 8});
        writeSheet(dir.file(QStringLiteral("Data/0000000123-2.dbf")), 2,
                   {{{"IC", "0000000123"}, {"IDF", "123456781"}, {"Nazev", "Teplárna Jih"}}});
        writeSheet(dir.file(QStringLiteral("Data/0000000123-3.dbf")), 3,
                   {{{"IdfProv", "123456781"}, {"TypZar", "1"}, {"CisZar29", "001"}, {"CisZar32", "001"}},
                    {{"IdfProv", "123456781"}, {"TypZar", "1"}, {"CisZar29", "002"}, {"CisZar32", "001"}},
                    {{"IdfProv", "123456781"}, {"TypZar", "2"}, {"CisZar29", "105"}, {"CisZar32", "101"}},
                    {{"IdfProv", "999999991"}, {"TypZar", "2"}, {"CisZar29", "107"}, {"CisZar32", "102"}}});
        writeSheet(dir.file(QStringLiteral("Data/0000000123-7.dbf")), 7, stacks);
        startProgram();
    }
    void onScreen(std::function<void(TFormVyduchEmise *)> steps) { openScreen<TFormVyduchEmise>(7, std::move(steps)); }
    store::DbfTable &table() { return main->database().table(7); }
    QStringList texts() const { return dialogs.messageTexts(); }
    void forget()
    {
        dialogs.messages.clear();
        dialogs.beeps = 0;
    }
    // A new stack of the establishment, in editing.
    static void newStack(TFormVyduchEmise *s)
    {
        gui::click(s, ui::DBNavigator::Insert);
        gui::choose(s->establishmentRow().lookup, QStringLiteral("123456781"));
    }

    QList<FieldValues> stacks = {
        {{"IC", "0000000123"}, {"IdfProv", "123456781"}, {"CisZar29", "001"}, {"CisZar32", "001"}, {"CisVyd", "001"},
         {"KodZL1", "0001"}, {"MJ1", "2"}, {"Mnozstvi1", "4.62"}, {"KodZL2", "9999"}, {"KodZL9", "0003"}, {"Mnozstvi9", "7.5"}},
    };
};

TEST_F(VyduchEmise, PagesThroughFifteenSlotsLetteredAToO)
{
    onScreen([](TFormVyduchEmise *s) {
        EXPECT_EQ(s->windowTitle(), QStringLiteral("F. Emise"));
        EXPECT_EQ(s->GroupBoxZL->title(), QStringLiteral(" Údaje o znečišťující látce A "));
        EXPECT_EQ(s->SpeedButton1->text(), QStringLiteral(">"));
        EXPECT_EQ(s->SpeedButton1->toolTip(), QStringLiteral("Další látka"));
        EXPECT_EQ(s->SpeedButton2->toolTip(), QStringLiteral("Předchozí látka"));
        gui::click(s->SpeedButton2); // "<" on the first slot
        EXPECT_EQ(s->SlotNo(), 1);
        EXPECT_EQ(s->DBEdit13->text(), QStringLiteral("4.62"));
        gui::click(s->SpeedButton1);
        EXPECT_EQ(s->GroupBoxZL->title(), QStringLiteral(" Údaje o znečišťující látce B "));
        for (int i = 0; i < 20; ++i)
            gui::click(s->SpeedButton1);
        EXPECT_EQ(s->SlotNo(), 15);
        EXPECT_EQ(s->GroupBoxZL->title(), QStringLiteral(" Údaje o znečišťující látce O "));
        for (const QString &name : {QStringLiteral("DBEdit11"), QStringLiteral("DBEditMJ"), QStringLiteral("DBEdit13"),
                                    QStringLiteral("DBEditZpStanov")})
            EXPECT_TRUE(gui::control<ui::DBEdit>(s, name)->field().endsWith(u"15")) << name.toStdString();
        EXPECT_EQ(s->DBLookupComboBox11->field(), QStringLiteral("KodZL15"));
        // Moving through slots changed nothing.
        EXPECT_EQ(s->Dbf1->state(), State::Browse);
    });
}

TEST_F(VyduchEmise, AnAmountTypedAndPagedAtOnceStaysInItsSlot)
{
    onScreen([](TFormVyduchEmise *s) {
        gui::click(s->SpeedButton1);
        gui::type(s->DBEdit13, QStringLiteral("12,5")); // the comma is typed as a point
        gui::click(s->SpeedButton1);
        EXPECT_EQ(s->Dbf1->value(u"Mnozstvi2"), QStringLiteral("12.5"));
        EXPECT_EQ(s->Dbf1->value(u"Mnozstvi3"), QString());
        EXPECT_EQ(s->DBEdit13->text(), QString());
        gui::click(s->SpeedButton2);
        EXPECT_EQ(s->DBEdit13->text(), QStringLiteral("12.5"));
        gui::click(s, ui::DBNavigator::Post);
        EXPECT_EQ(s->Dbf1->state(), State::Browse);
    });
    EXPECT_EQ(table().value(u"Mnozstvi2"), QStringLiteral("12.5"));
    EXPECT_EQ(table().value(u"Mnozstvi1"), QStringLiteral("4.62"));
}

TEST_F(VyduchEmise, ANewRecordShowsSlot1WithNothingOfTheRecordBefore)
{
    onScreen([](TFormVyduchEmise *s) {
        for (int i = 1; i < 9; ++i)
            gui::click(s->SpeedButton1);
        EXPECT_EQ(s->DBEdit13->text(), QStringLiteral("7.5"));
        gui::click(s, ui::DBNavigator::Insert);
        EXPECT_EQ(s->SlotNo(), 1);
        EXPECT_EQ(s->GroupBoxZL->title(), QStringLiteral(" Údaje o znečišťující látce A "));
        EXPECT_EQ(s->DBEdit13->field(), QStringLiteral("Mnozstvi1"));
        EXPECT_EQ(s->Dbf1->value(u"IC"), QStringLiteral("0000000123"));
        EXPECT_EQ(QApplication::focusWidget(), s->establishmentRow().edit);
        gui::choose(s->establishmentRow().lookup, QStringLiteral("123456781"));
        for (int i = 1; i < 9; ++i)
            gui::click(s->SpeedButton1);
        EXPECT_EQ(s->Dbf1->value(u"Mnozstvi9"), QString());
        EXPECT_EQ(s->Dbf1->value(u"KodZL9"), QString());
        EXPECT_EQ(s->DBEdit13->text(), QString());
    });
}

TEST_F(VyduchEmise, TheAmountOnLeavingIt)
{
    const struct
    {
        const char *typed;
        const char *stored;
    } zeros[] = {{"0", "0.00"}, {"0.", "0.00"}, {"0.0", "0.00"}, {"0.00", "0.00"}, {"00", "00"}, {"999.999", "999.999"}};
    onScreen([&](TFormVyduchEmise *s) {
        newStack(s);
        for (const auto &c : zeros) {
            gui::type(s->DBEdit13, QString::fromLatin1(c.typed));
            gui::leaveTo(s->DBEditCisVyd);
            EXPECT_EQ(s->Dbf1->value(u"Mnozstvi1"), QString::fromLatin1(c.stored)) << c.typed;
            EXPECT_EQ(s->DBEdit13->text(), QString::fromLatin1(c.stored)) << c.typed;
        }
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();

        // Above the limit: reported, kept, the focus goes on, and the record is saved.
        gui::type(s->DBEdit13, QStringLiteral("1000"));
        gui::leaveTo(s->DBEditCisVyd);
        EXPECT_EQ(texts(), QStringList({kLimit}));
        EXPECT_EQ(dialogs.messages.value(0).icon, ui::MsgIcon::Error);
        EXPECT_EQ(QApplication::focusWidget(), s->DBEditCisVyd);
        EXPECT_EQ(s->Dbf1->value(u"Mnozstvi1"), QStringLiteral("1000"));
        forget();
        gui::click(s, ui::DBNavigator::Post);
        EXPECT_EQ(texts(), QStringList({kLimit}));
        EXPECT_EQ(s->Dbf1->state(), State::Browse);
    });
    ASSERT_EQ(table().recordCount(), 2);
    table().last();
    EXPECT_EQ(table().value(u"Mnozstvi1"), QStringLiteral("1000"));
}

// An amount that is no number is named in Czech; the save is abandoned and the record stays in
// editing.
TEST_F(VyduchEmise, AnAmountThatIsNoNumberStopsTheSave)
{
    onScreen([this](TFormVyduchEmise *s) {
        newStack(s);
        gui::type(s->DBEdit13, QStringLiteral("."));
        gui::leaveTo(s->DBEditCisVyd);
        EXPECT_EQ(texts(), QStringList({QStringLiteral("\".\" není platné číslo.")}));
        EXPECT_EQ(QApplication::focusWidget(), s->DBEdit13);
        forget();
        gui::click(s, ui::DBNavigator::Post);
        EXPECT_EQ(texts(), QStringList({QStringLiteral("\".\" není platné číslo.")}));
        EXPECT_EQ(s->Dbf1->state(), State::Insert);
        gui::type(s->DBEdit13, QStringLiteral("0."));
        gui::click(s, ui::DBNavigator::Post);
        EXPECT_EQ(s->Dbf1->state(), State::Browse);
    });
    table().last();
    EXPECT_EQ(table().value(u"Mnozstvi1"), QStringLiteral("0.00"));
}

TEST_F(VyduchEmise, TheSaveChecksOnlyTheSlotShown)
{
    onScreen([this](TFormVyduchEmise *s) {
        newStack(s);
        gui::click(s->SpeedButton1);
        gui::click(s->SpeedButton1);
        gui::type(s->DBEdit13, QStringLiteral("5000"));
        gui::click(s->SpeedButton2);
        gui::click(s->SpeedButton2);
        EXPECT_TRUE(texts().isEmpty());
        gui::type(s->DBEditCisVyd, QStringLiteral("7"));
        gui::click(s, ui::DBNavigator::Post);
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(s->Dbf1->state(), State::Browse);
    });
    table().last();
    EXPECT_EQ(table().value(u"Mnozstvi3"), QStringLiteral("5000"));
    EXPECT_EQ(table().value(u"CisVyd"), QStringLiteral("007")); // zero-filled by the save
}

TEST_F(VyduchEmise, TheSaveChecksTheEstablishment)
{
    onScreen([this](TFormVyduchEmise *s) {
        gui::click(s, ui::DBNavigator::Insert);
        gui::click(s, ui::DBNavigator::Post);
        EXPECT_EQ(texts().mid(texts().size() - 2),
                  QStringList({QStringLiteral("ČKÚ_IČP_R nemá 9 znaků."), QStringLiteral("Poslední znak ČKÚ_IČP_R musí být \"1\".")}));
        EXPECT_EQ(s->Dbf1->state(), State::Insert);
        EXPECT_EQ(QApplication::focusWidget(), s->establishmentRow().edit);
    });
    EXPECT_EQ(table().recordCount(), 1);
}

TEST_F(VyduchEmise, ThePollutantsNameFollowsItsCode)
{
    onScreen([](TFormVyduchEmise *s) {
        EXPECT_EQ(s->LabelNazevZL->text(), QStringLiteral("Tuhé znečišťující látky (TZL)"));
        EXPECT_TRUE(s->LabelNazevZL->font().italic());
        gui::click(s->SpeedButton1);
        // A code missing from Cis-V1 shows no name, not the text of the list's first heading.
        EXPECT_EQ(s->DBEdit11->text(), QStringLiteral("9999"));
        EXPECT_EQ(s->LabelNazevZL->text(), QString());
        gui::choose(s->DBLookupComboBox11, QStringLiteral("0002"));
        EXPECT_EQ(s->Dbf1->value(u"KodZL2"), QStringLiteral("0002"));
        EXPECT_EQ(s->LabelNazevZL->text(), QStringLiteral("Oxid siřičitý (oxidy síry vyjádřené jako SO2)"));
        gui::click(s->SpeedButton1); // an empty slot
        EXPECT_EQ(s->LabelNazevZL->text(), QString());
    });
}

TEST_F(VyduchEmise, TheTreePickerSetsTheShownSlotsCode)
{
    QRect placed;
    onScreen([&](TFormVyduchEmise *s) {
        EXPECT_TRUE(main->FormVyberCis->treeMode());
        gui::click(s->SpeedButton1);
        const auto noting = [&](std::function<int(QDialog *)> then) {
            return [&, then](QDialog *d) {
                auto *p = static_cast<ui::TFormVyberCis *>(d);
                placed = p->geometry().translated(-s->frameGeometry().topLeft());
                EXPECT_EQ(p->TreeView1->topLevelItem(0)->text(0), QStringLiteral("Základní znečišťující látky"));
                return then(d);
            };
        };
        dialogs.screens.prepend(noting(gui::choosesCode(QStringLiteral("0003 "))));
        gui::click(s->BitBtn2);
        EXPECT_EQ(s->Dbf1->value(u"KodZL2"), QStringLiteral("0003"));
        EXPECT_EQ(s->Dbf1->value(u"KodZL1"), QStringLiteral("0001"));
        EXPECT_EQ(s->LabelNazevZL->text(), QStringLiteral("Oxidy dusíku vyjádřené jako oxid dusičitý (NOx jako NO2)"));
        EXPECT_EQ(placed.top(), 325);
        EXPECT_EQ(placed.left(), 0);
        EXPECT_EQ(placed.height(), 350);
        EXPECT_EQ(placed.width(), s->frameGeometry().width());

        // Cancelled: nothing changes; a heading: the code is cleared.
        dialogs.screens.prepend(gui::cancels());
        gui::click(s->BitBtn2);
        EXPECT_EQ(s->Dbf1->value(u"KodZL2"), QStringLiteral("0003"));
        dialogs.screens.prepend(gui::choosesCode(QStringLiteral("Těžké kovy")));
        gui::click(s->BitBtn2);
        EXPECT_EQ(s->Dbf1->value(u"KodZL2"), QString());
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    });
    EXPECT_FALSE(main->FormVyberCis->treeMode());
}

TEST_F(VyduchEmise, TheSourcePickerFillsBothNumbers)
{
    QString caption;
    QRect placed;
    QStringList listed;
    onScreen([&](TFormVyduchEmise *s) {
        newStack(s);
        const std::function<int(QDialog *)> choose = gui::choosesDevice(QStringLiteral("101"), 3);
        dialogs.screens.prepend([&](QDialog *d) {
            auto *p = static_cast<sheets::TFormVyberNad *>(d);
            caption = p->windowTitle();
            placed = QRect(p->frameGeometry().topLeft() - s->frameGeometry().topLeft(), p->size());
            for (int r = 1; r < p->SortGrid1->gridRowCount(); ++r)
                listed.append(p->SortGrid1->cell(0, r) + u'/' + p->SortGrid1->cell(3, r));
            return choose(d);
        });
        gui::click(s->SpeedButton3);
        EXPECT_EQ(s->Dbf1->value(u"CisZar29"), QStringLiteral("105"));
        EXPECT_EQ(s->Dbf1->value(u"CisZar32"), QStringLiteral("101"));
        EXPECT_EQ(s->DBEdit4->text(), QStringLiteral("101"));
        EXPECT_TRUE(caption.startsWith(QStringLiteral("32. Pořadové číslo zdroje znečišťování ovzduší ...")));
        EXPECT_EQ(placed.topLeft(), QPoint(8, 130));
        EXPECT_EQ(placed.height(), 256);
        dialogs.screens.prepend(gui::cancels());
        gui::click(s->SpeedButton3);
        EXPECT_EQ(s->Dbf1->value(u"CisZar32"), QStringLiteral("101"));
    });
    // Devices of every type, one row per source, of this establishment only.
    EXPECT_EQ(listed, QStringList({QStringLiteral("/"), QStringLiteral("001/001"), QStringLiteral("105/101")}));
}

TEST_F(VyduchEmise, SortingOrdersByEstablishmentSourceAndStack)
{
    stacks = {
        {{"IdfProv", "123456781"}, {"CisZar32", "002"}, {"CisVyd", "10"}},
        {{"IdfProv", "123456781"}, {"CisZar32", "002"}, {"CisVyd", "9"}},
        {{"IdfProv", "100000001"}, {"CisZar32", "005"}, {"CisVyd", "001"}},
        {{"IdfProv", "123456781"}, {"CisZar32", "001"}, {"CisVyd", "005"}},
    };
    main.reset();
    writeSheet(dir.file(QStringLiteral("Data/0000000123-7.dbf")), 7, stacks);
    startProgram();
    onScreen([](TFormVyduchEmise *s) { gui::click(s->sortButton()); });
    QStringList order;
    for (table().first(); !table().eof(); table().next())
        order.append(table().value(u"IdfProv") + u' ' + table().value(u"CisZar32") + u' ' + table().value(u"CisVyd"));
    EXPECT_EQ(order, QStringList({QStringLiteral("100000001 005 001"), QStringLiteral("123456781 001 005"),
                                  QStringLiteral("123456781 002 9"), QStringLiteral("123456781 002 10")}));
}

TEST_F(VyduchEmise, TheMenuOpensItsFiveCodeLists)
{
    QStringList open;
    onScreen([&](TFormVyduchEmise *s) {
        for (store::DbfTable *list : {s->DbfCis5, s->DbfCisX, s->DbfCisV1, s->DbfCis6, s->DbfCisY}) {
            if (list->isOpen())
                open.append(list->fileName().section(u'\\', -1));
        }
        EXPECT_EQ(s->Dbf1, &main->database().table(7));
    });
    EXPECT_EQ(open, QStringList({QStringLiteral("Cis-5.DBF"), QStringLiteral("Cis-X.DBF"), QStringLiteral("Cis-V1.DBF"),
                                 QStringLiteral("Cis-6.DBF"), QStringLiteral("Cis-Y.DBF")}));
    for (store::DbfTable *list : main->codeLists().tablesOf(u"TFormVyduchEmise"))
        EXPECT_FALSE(list->isOpen());
}

} // namespace
