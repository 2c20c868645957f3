#include "support/ScriptedDialogs.h"
#include "support/TestDir.h"

#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBNavigator.h"
#include "ui/EditMask.h"
#include "ui/FormRows.h"
#include "ui/TableModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTableView>
#include <QClipboard>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using ui::DBEdit;

// A window with two edits over a small table of three records.
class Controls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeTable(dir.file(QStringLiteral("t.dbf")),
                   {{QStringLiteral("Kod"), 'C', 3, 0}, {QStringLiteral("Mnozstvi"), 'C', 7, 0},
                    {QStringLiteral("IDF"), 'C', 9, 0}},
                   {{QStringLiteral("001"), QStringLiteral("1.5"), QStringLiteral("123456781")},
                    {QStringLiteral("002"), QString(), QString()},
                    {QStringLiteral("003"), QStringLiteral("7")}});
        table.setFileName(dir.file(QStringLiteral("t.dbf")));
        ASSERT_TRUE(table.open());
        code = new DBEdit(&table, QStringLiteral("Kod"), &window);
        amount = new DBEdit(&table, QStringLiteral("Mnozstvi"), &window);
        idf = new DBEdit(&table, QStringLiteral("IDF"), &window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(code);
        layout->addWidget(amount);
        layout->addWidget(idf);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
    }
    void leaveTo(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

    TestDir dir;
    ScriptedDialogs dialogs;
    store::DbfTable table;
    QWidget window;
    DBEdit *code = nullptr;
    DBEdit *amount = nullptr;
    DBEdit *idf = nullptr;
};

TEST_F(Controls, AnEditFollowsTheCurrentRecordAndTakesTheFieldsWidth)
{
    EXPECT_EQ(code->text(), QStringLiteral("001"));
    EXPECT_EQ(code->maxLength(), 3);
    table.next();
    EXPECT_EQ(code->text(), QStringLiteral("002"));
    table.close();
    EXPECT_EQ(code->text(), QString());
}

TEST_F(Controls, TypingEditsTheRecordAndLeavingStoresTheText)
{
    int exits = 0;
    QObject::connect(amount, &DBEdit::exited, [&] {
        ++exits;
        EXPECT_EQ(table.value(u"Mnozstvi"), QStringLiteral("1.52")); // stored before the exit handler runs
    });
    leaveTo(amount);
    EXPECT_EQ(table.state(), store::DbfTable::State::Browse); // entering alone changes nothing
    amount->end(false);
    QTest::keyClicks(amount, QStringLiteral("2"));
    EXPECT_EQ(table.state(), store::DbfTable::State::Edit);
    EXPECT_EQ(table.value(u"Mnozstvi"), QStringLiteral("1.5"));
    leaveTo(code);
    EXPECT_EQ(exits, 1);
    ASSERT_TRUE(table.post());
    EXPECT_EQ(table.value(u"Mnozstvi"), QStringLiteral("1.52"));
}

TEST_F(Controls, APostTakesTheTextStillInTheEdit)
{
    leaveTo(code);
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("9"));
    ASSERT_TRUE(table.post()); // as the navigator does, with the focus still in the edit
    EXPECT_EQ(table.value(u"Kod"), QStringLiteral("9"));
}

TEST_F(Controls, EscDropsWhatWasTyped)
{
    leaveTo(code);
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("77"));
    QTest::keyClick(code, Qt::Key_Escape);
    EXPECT_EQ(code->text(), QStringLiteral("001"));
    leaveTo(amount);
    table.post();
    EXPECT_EQ(table.value(u"Kod"), QStringLiteral("001"));
}

TEST_F(Controls, KeyFiltersTakeOnlyTheirCharacters)
{
    code->setKeyFilter(DBEdit::KeyFilter::Digits);
    amount->setKeyFilter(DBEdit::KeyFilter::Decimal);
    table.next(); // empty amount
    leaveTo(code);
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("a1-b2"));
    EXPECT_EQ(code->text(), QStringLiteral("12"));
    leaveTo(amount);
    QTest::keyClicks(amount, QStringLiteral("1,5,x.3"));
    EXPECT_EQ(amount->text(), QStringLiteral("1.53"));
    // The clipboard does not reach a filtered edit.
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    QTest::keyClick(amount, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(amount->text(), QStringLiteral("1.53"));
    QTest::keyClick(amount, Qt::Key_Backspace);
    EXPECT_EQ(amount->text(), QStringLiteral("1.5"));
}

TEST_F(Controls, AMaskedEditStoresTheDigitsAlone)
{
    table.setEditMask(u"IDF", QStringLiteral("00000 000 0;0;_"));
    EXPECT_EQ(idf->displayText(), QStringLiteral("12345 678 1"));
    EXPECT_EQ(idf->storedText(), QStringLiteral("123456781"));
    table.next();
    leaveTo(idf);
    QTest::keyClick(idf, Qt::Key_Home);
    QTest::keyClicks(idf, QStringLiteral("987654321"));
    leaveTo(code);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(table.value(u"IDF"), QStringLiteral("987654321"));
    // An empty masked edit can be left; an incomplete one cannot.
    table.post();
    table.last();
    leaveTo(idf);
    leaveTo(code);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), code);
    leaveTo(idf);
    QTest::keyClick(idf, Qt::Key_Home);
    QTest::keyClicks(idf, QStringLiteral("12"));
    leaveTo(code);
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), idf);
    // Without the mask the edit shows the plain digits again.
    QTest::keyClick(idf, Qt::Key_Escape);
    table.cancel();
    table.first();
    table.setEditMask(u"IDF", QString());
    EXPECT_EQ(idf->text(), QStringLiteral("123456781"));
    EXPECT_EQ(idf->maxLength(), 9);
}

TEST(EditMask, TranslatesTheFormsNotation)
{
    const ui::EditMask m(QStringLiteral("00000 000 0;0;_"));
    EXPECT_EQ(m.qtMask(), QStringLiteral("99999 999 9;_"));
    EXPECT_EQ(m.display(QStringLiteral("123456781")), QStringLiteral("12345 678 1"));
    EXPECT_EQ(m.display(QStringLiteral("1234")), QStringLiteral("1234       "));
    EXPECT_EQ(m.stored(QStringLiteral("12345 678 1")), QStringLiteral("123456781"));
    EXPECT_EQ(m.stored(QStringLiteral("123__ ___ _")), QStringLiteral("123"));
    EXPECT_TRUE(m.isBlank(QStringLiteral("_____ ___ _")));
    EXPECT_FALSE(m.isBlank(QStringLiteral("1____ ___ _")));
    const ui::EditMask literals(QStringLiteral("00/00;1;_"));
    EXPECT_EQ(literals.stored(QStringLiteral("12/34")), QStringLiteral("12/34"));
}

TEST_F(Controls, TheModelServesAListAndPassesTheModelTester)
{
    ui::TableModel model(&table, {{QStringLiteral("Kod"), QStringLiteral("Kód")}, {QStringLiteral("IDF"), QStringLiteral("ČKÚ_IČP_R")}});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("ČKÚ_IČP_R"));
    table.setEditMask(u"IDF", QStringLiteral("00000 000 0;0;_"));
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("12345 678 1"));
    EXPECT_EQ(model.storedValue(0, 1), QStringLiteral("123456781"));
    table.append();
    table.setValue(u"Kod", QStringLiteral("004"));
    table.post();
    EXPECT_EQ(model.rowCount(), 4);
    table.goToRow(1);
    table.deleteRecord();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("003"));
    table.close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(Controls, ChoosingARowInTheListMovesTheTable)
{
    ui::DBGrid grid(&table, {{QStringLiteral("Kod"), QStringLiteral("Kód")}});
    grid.show();
    grid.selectRow(2);
    EXPECT_EQ(table.value(u"Kod"), QStringLiteral("003"));
    table.first();
    EXPECT_EQ(grid.currentIndex().row(), 0);
    // A record that cannot be saved keeps the list where it is.
    table.onBeforePost = [] { return false; };
    table.edit();
    table.setValue(u"Kod", QStringLiteral("x"));
    grid.selectRow(1);
    EXPECT_EQ(table.row(), 0);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(Controls, TheNavigatorAsksBeforeDeleting)
{
    ui::DBNavigator nav(&table, ui::DBNavigator::First | ui::DBNavigator::Next | ui::DBNavigator::Delete
                                    | ui::DBNavigator::Post | ui::DBNavigator::Cancel);
    nav.show();
    EXPECT_FALSE(nav.button(ui::DBNavigator::First)->isEnabled());
    EXPECT_FALSE(nav.button(ui::DBNavigator::Post)->isEnabled());
    EXPECT_EQ(nav.button(ui::DBNavigator::Next)->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(nav.button(ui::DBNavigator::Next), Qt::LeftButton);
    EXPECT_EQ(table.value(u"Kod"), QStringLiteral("002"));
    dialogs.answers = {ui::MsgResult::Cancel};
    QTest::mouseClick(nav.button(ui::DBNavigator::Delete), Qt::LeftButton);
    EXPECT_EQ(table.recordCount(), 3);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.at(0).icon, ui::MsgIcon::Confirmation);
    QTest::mouseClick(nav.button(ui::DBNavigator::Delete), Qt::LeftButton);
    EXPECT_EQ(table.recordCount(), 2);
    table.edit();
    EXPECT_TRUE(nav.button(ui::DBNavigator::Post)->isEnabled());
    EXPECT_FALSE(nav.button(ui::DBNavigator::Delete)->isEnabled());
}

TEST_F(Controls, ALookupStoresTheKeyAndShowsTheText)
{
    writeTable(dir.file(QStringLiteral("Cis-J.DBF")),
               {{QStringLiteral("KOD"), 'C', 1, 0}, {QStringLiteral("TEXT"), 'C', 20, 0}},
               {{QStringLiteral("1"), QStringLiteral("v provozu")}, {QStringLiteral("2"), QStringLiteral("mimo provoz")},
                {QString(), QStringLiteral("skupina")}});
    store::DbfTable list;
    list.setFileName(dir.file(QStringLiteral("Cis-J.DBF")));
    list.setReadOnly(true);
    ASSERT_TRUE(list.open());
    ui::DBLookupComboBox lookup;
    lookup.setListSource(&list, QStringLiteral("KOD"), {QStringLiteral("KOD"), QStringLiteral("TEXT")}, QStringLiteral("TEXT"));
    lookup.bind(&table, QStringLiteral("Kod"));
    EXPECT_EQ(lookup.currentIndex(), -1); // "001" is not in the list
    EXPECT_EQ(lookup.currentText(), QString());
    emit lookup.activated(1);
    EXPECT_EQ(table.state(), store::DbfTable::State::Edit);
    EXPECT_EQ(table.value(u"Kod"), QStringLiteral("2"));
    EXPECT_EQ(code->text(), QStringLiteral("2"));
    EXPECT_EQ(lookup.currentText(), QStringLiteral("mimo provoz"));
    EXPECT_EQ(list.row(), 1);
    // An empty field shows an empty box, not the heading whose code is empty.
    table.setValue(u"Kod", QString());
    EXPECT_EQ(lookup.currentIndex(), -1);
}

// A drop-down of the units of Cis-4 over the field Kod, in the window.
class UnitLookup : public Controls
{
protected:
    void SetUp() override
    {
        Controls::SetUp();
        writeTable(dir.file(QStringLiteral("Cis-4.DBF")),
                   {{QStringLiteral("KOD"), 'C', 3, 0}, {QStringLiteral("TEXT"), 'C', 20, 0}},
                   {{QStringLiteral("001"), QStringLiteral("m3/h")}, {QStringLiteral("002"), QStringLiteral("m3/s")},
                    {QStringLiteral("003"), QStringLiteral("m3/min")}, {QStringLiteral("004"), QStringLiteral("tis. m3/h")}});
        list.setFileName(dir.file(QStringLiteral("Cis-4.DBF")));
        list.setReadOnly(true);
        ASSERT_TRUE(list.open());
        lookup = new ui::DBLookupComboBox(&window);
        lookup->setListSource(&list, QStringLiteral("KOD"), {QStringLiteral("KOD"), QStringLiteral("TEXT")},
                              QStringLiteral("TEXT"));
        lookup->bind(&table, QStringLiteral("Kod"));
        window.layout()->addWidget(lookup);
        lookup->show();
    }
    store::DbfTable list;
    ui::DBLookupComboBox *lookup = nullptr;
};

TEST_F(UnitLookup, TheWheelChangesOnlyTheDropDownTheUserIsIn)
{
    leaveTo(amount);
    const auto turn = [&] {
        const QPoint at = lookup->rect().center();
        QWheelEvent wheel(at, lookup->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(lookup, &wheel);
    };
    turn();
    EXPECT_EQ(table.value(u"Kod"), QStringLiteral("001"));
    EXPECT_EQ(table.state(), store::DbfTable::State::Browse);
    EXPECT_EQ(QApplication::focusWidget(), amount);
    leaveTo(lookup);
    turn();
    EXPECT_EQ(table.value(u"Kod"), QStringLiteral("002"));
}

TEST_F(UnitLookup, DropsDownWithAllItsRows)
{
    for (int drop = 0; drop < 2; ++drop) {
        lookup->showPopup();
        auto *view = qobject_cast<QTableView *>(lookup->view());
        ASSERT_NE(view, nullptr);
        // The list's window holds every row, not the first alone.
        EXPECT_GE(view->window()->height(), 4 * view->rowHeight(0)) << drop;
        lookup->hidePopup();
    }
}

TEST(FormRows, CaptionsLoseTheirDots)
{
    EXPECT_EQ(ui::FormRows::plainCaption(QStringLiteral("8. Ident. provozovny  (ČKÚ_IČP_R) ..........")),
              QStringLiteral("8. Ident. provozovny (ČKÚ_IČP_R)"));
    EXPECT_EQ(ui::FormRows::plainCaption(QStringLiteral("3. OKEČ (odvětvová klasif.ekonom.činností )......")),
              QStringLiteral("3. OKEČ (odvětvová klasif.ekonom.činností )"));
    EXPECT_EQ(ui::FormRows::plainCaption(QStringLiteral("9. Název ....")), QStringLiteral("9. Název"));
}

} // namespace
