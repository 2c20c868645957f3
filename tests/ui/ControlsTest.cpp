/*
 * Drives data-bound form controls with key, mouse, wheel, clipboard and input-method events, and
 * checks both the widget and the table record behind it. The tests built on the shared fixture
 * work on one open table, a window with edits bound to its fields and scripted message boxes, so a
 * change made in one control can be followed into the table and on to its neighbours. The usual
 * path is to focus a control, send events, look at the table's Browse or Edit state, then post and
 * read the stored value. The tests outside that fixture cover the edit mask, the file and folder
 * dialogs, form captions and the delayed progress window, with temporary folders where files are
 * needed. A QApplication must exist before they run, since nearly all of them create widgets.
 */
#include "support/RecordingProgress.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDir.h"

#include "ui/DBComboBox.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBNavigator.h"
#include "ui/EditMask.h"
#include "ui/FileDialog.h"
#include "ui/FolderChooser.h"
#include "ui/FormRows.h"
#include "ui/TableModel.h"
#include "ui/TFormProgres.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTableView>
#include <QClipboard>
#include <QDateTime>
#include <QHeaderView>
#include <QTreeView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUrl>
#include <QHelpEvent>
#include <QToolTip>
#include <QInputMethodEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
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
    // Order matters: the file is written before the table opens it, and the table is open before
    // the edits are bound, so they start on the first record.
    void SetUp() override
    {
        // The rows serve the cases below: the first record has every field filled, the second has
        // an empty amount and IDF, and the third gives two values for three fields, which leaves
        // its IDF blank.
        writeTable(dir.file(QStringLiteral("t.dbf")),
                   {{QStringLiteral("Kod"), 'C', 3, 0}, {QStringLiteral("Mnozstvi"), 'C', 7, 0},
                    {QStringLiteral("IDF"), 'C', 9, 0}},
                   {{QStringLiteral("001"), QStringLiteral("1.5"), QStringLiteral("123456781")},
                    {QStringLiteral("002"), QString(), QString()},
                    {QStringLiteral("003"), QStringLiteral("7")}});
        table.setFileName(dir.file(QStringLiteral("t.dbf")));
        ASSERT_TRUE(table.open());
        // The window is the parent of the edits and deletes them; the fixture's pointers do not
        // own them.
        code = new DBEdit(&table, QStringLiteral("Kod"), &window);
        amount = new DBEdit(&table, QStringLiteral("Mnozstvi"), &window);
        idf = new DBEdit(&table, QStringLiteral("IDF"), &window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(code);
        layout->addWidget(amount);
        layout->addWidget(idf);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // In a window that is not active, setFocus only notes the widget and no focus events
        // follow. The tests depend on those events, so the window is first exposed and then
        // activated.
        QApplication::setActiveWindow(&window);
    }
    // Moves the focus as the Tab key would, which makes the edit left behind run its exit steps:
    // storing its text and checking its mask. The focus need not end up in w, because an
    // incomplete masked edit takes it back; a test that cares has to look at focusWidget().
    // Pending events are processed before returning, so the caller sees the settled state.
    void leaveTo(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

    // A drop-down of Kod over a code list of these rows (code, text), in the window.
    ui::DBLookupComboBox *addLookup(const QList<QStringList> &rows)
    {
        writeTable(dir.file(QStringLiteral("Cis-K.DBF")),
                   {{QStringLiteral("KOD"), 'C', 3, 0}, {QStringLiteral("TEXT"), 'C', 60, 0}}, rows);
        list.setFileName(dir.file(QStringLiteral("Cis-K.DBF")));
        list.setReadOnly(true);
        // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and so do not
        // compile in a function that returns one.
        EXPECT_TRUE(list.open());
        auto *lookup = new ui::DBLookupComboBox(&window);
        lookup->setListSource(&list, QStringLiteral("KOD"), {QStringLiteral("KOD"), QStringLiteral("TEXT")},
                              QStringLiteral("TEXT"));
        lookup->bind(&table, QStringLiteral("Kod"));
        // The box is a child of the window but not yet in its layout; the caller adds it there.
        return lookup;
    }

    // Members are destroyed in reverse order, so the order here counts: the window goes first with
    // its child controls, then the tables those controls point to, and the directory with the
    // files last.
    TestDir dir;
    ScriptedDialogs dialogs;
    store::DbfTable table;
    store::DbfTable list;
    QWidget window;
    DBEdit *code = nullptr;
    DBEdit *amount = nullptr;
    DBEdit *idf = nullptr;
};

TEST_F(Controls, AnEditFollowsTheCurrentRecordAndTakesTheFieldsWidth)
{
    EXPECT_EQ(code->text(), QStringLiteral("001"));
    // The limit is the width of the field Kod, three characters.
    EXPECT_EQ(code->maxLength(), 3);
    table.next();
    EXPECT_EQ(code->text(), QStringLiteral("002"));
    // Closing the table has to empty the edit; otherwise it would go on showing "002" with no
    // record behind it.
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
    // Focus gained by Tab selects the whole text, so a typed "2" would replace "1.5". Moving the
    // cursor to the end drops the selection and the key appends, giving "1.52".
    amount->end(false);
    QTest::keyClicks(amount, QStringLiteral("2"));
    EXPECT_EQ(table.state(), store::DbfTable::State::Edit);
    // The first key puts the record into editing, but the record keeps its old value until the
    // edit is left or the table is posted.
    EXPECT_EQ(table.value(u"Mnozstvi"), QStringLiteral("1.5"));
    leaveTo(code);
    EXPECT_EQ(exits, 1);
    ASSERT_TRUE(table.post());
    EXPECT_EQ(table.value(u"Mnozstvi"), QStringLiteral("1.52"));
}

// Nothing has left the edit here, so the post itself has to collect the pending text. The selected
// "001" is replaced by "9", and "9" is what the record must hold afterwards.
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
    // Leaving the edit normally stores its text. After Esc this must not bring the dropped "77"
    // back, which the post and the check below would show.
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
    // The letters and the minus are refused one by one and the digits around them stay, so "a1-b2"
    // leaves "12".
    QTest::keyClicks(code, QStringLiteral("a1-b2"));
    EXPECT_EQ(code->text(), QStringLiteral("12"));
    leaveTo(amount);
    // The first comma becomes the decimal point; the second comma, the "x" and the later point are
    // refused. "1,5,x.3" thus ends as "1.53".
    QTest::keyClicks(amount, QStringLiteral("1,5,x.3"));
    EXPECT_EQ(amount->text(), QStringLiteral("1.53"));
    // The clipboard's text passes the filter as typed text does: here nothing of it.
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    QTest::keyClick(amount, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(amount->text(), QStringLiteral("1.53"));
    // Backspace brings no character to judge, so the filter must let it through: "1.53" becomes
    // "1.5".
    QTest::keyClick(amount, Qt::Key_Backspace);
    EXPECT_EQ(amount->text(), QStringLiteral("1.5"));
}

// Ctrl+A, Ctrl+C and Ctrl+V work in the digit, decimal and masked edits; what is pasted passes
// the filter as typed text does.
TEST_F(Controls, TheClipboardKeysWorkInFilteredEdits)
{
    code->setKeyFilter(DBEdit::KeyFilter::Digits);
    amount->setKeyFilter(DBEdit::KeyFilter::Decimal);
    idf->setKeyFilter(DBEdit::KeyFilter::Digits);
    table.setEditMask(u"IDF", QStringLiteral("00000 000 0;0;_"));
    // Shown is the text on the screen, copied what Ctrl+C must put on the clipboard, and after
    // what is stored once pasted has gone through the filter. "x4,5y" leaves "45" among digits,
    // while "2,25 t" leaves "2.25" in a decimal edit. The masked edit copies its text with the
    // spaces but stores the nine digits alone.
    const struct
    {
        DBEdit *edit;
        const char *field;
        QString shown, copied, pasted, after;
    } cases[] = {
        {code, "Kod", QStringLiteral("001"), QStringLiteral("001"), QStringLiteral("x4,5y"), QStringLiteral("45")},
        {amount, "Mnozstvi", QStringLiteral("1.5"), QStringLiteral("1.5"), QStringLiteral("2,25 t"), QStringLiteral("2.25")},
        {idf, "IDF", QStringLiteral("12345 678 1"), QStringLiteral("12345 678 1"), QStringLiteral("98765 432 1"),
         QStringLiteral("987654321")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        leaveTo(c.edit);
        ASSERT_EQ(c.edit->displayText(), c.shown);
        QTest::keyClick(c.edit, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(c.edit->selectedText(), c.shown);
        // Cleared first, so that text left from the case before cannot pass for a successful copy.
        QApplication::clipboard()->clear();
        QTest::keyClick(c.edit, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), c.copied);
        // Selecting and copying read the field and must not put the record into editing; the paste
        // further down must.
        EXPECT_EQ(table.state(), store::DbfTable::State::Browse);
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(c.edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c.edit, Qt::Key_V, Qt::ControlModifier);
        // storedText and not text, because the masked edit shows spaces that do not belong to the
        // stored value.
        EXPECT_EQ(c.edit->storedText(), c.after);
        EXPECT_EQ(table.state(), store::DbfTable::State::Edit);
        // The post also brings the table back to Browse, which the next case expects before its
        // own paste.
        ASSERT_TRUE(table.post());
        EXPECT_EQ(table.value(QString::fromLatin1(c.field)), c.after);
    }
}

// The context menu's paste takes the clipboard through the filter as Ctrl+V does.
TEST_F(Controls, TheMenusPasteIsFilteredToo)
{
    code->setKeyFilter(DBEdit::KeyFilter::Digits);
    leaveTo(code);
    code->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("a4b"));
    // A menu asked for by the keyboard, placed at the middle of the edit; no mouse press is
    // involved that could change the selection.
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, code->rect().center(), code->mapToGlobal(code->rect().center()));
    QApplication::sendEvent(code, &menuEvent);
    // The edit opens its menu as a popup and returns at once, so the menu can be picked up here as
    // the active popup.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction *paste = nullptr;
    for (QAction *a : menu->actions()) {
        // The text of a menu action may carry its shortcut after a tab, so the part before the tab
        // is compared. Going through QLineEdit::tr finds the entry in whatever language is
        // installed.
        if (a->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste"))
            paste = a;
    }
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    // An open popup takes the input of the whole application, so it is closed before the checks go
    // on.
    menu->close();
    EXPECT_EQ(code->text(), QStringLiteral("4"));
    EXPECT_EQ(table.state(), store::DbfTable::State::Edit);
    table.cancel();
}

// A character the filter refuses is told at the field, so that "8,5" in a digits-only edit does
// not become 85 unseen; a decimal edit takes its point (or comma) first, before the digits.
TEST_F(Controls, ARefusedCharacterSaysWhyAtTheField)
{
    code->setKeyFilter(DBEdit::KeyFilter::Digits);
    amount->setKeyFilter(DBEdit::KeyFilter::Decimal);
    table.next(); // empty amount
    // Why is the expected message, empty where nothing is refused. In "1,5,2" the first comma
    // becomes the point and the second is refused, leaving "1.52"; in "2e3" the "e" is refused,
    // leaving "23".
    const struct
    {
        DBEdit *edit;
        QString typed, shown, why;
    } cases[] = {
        {code, QStringLiteral("8,5"), QStringLiteral("85"), DBEdit::kDigitsOnly},
        {code, QStringLiteral("12"), QStringLiteral("12"), QString()},
        {amount, QStringLiteral(".5"), QStringLiteral(".5"), QString()},
        {amount, QStringLiteral(",5"), QStringLiteral(".5"), QString()},
        {amount, QStringLiteral("1,5,2"), QStringLiteral("1.52"), DBEdit::kDigitsAndOneComma},
        {amount, QStringLiteral("2e3"), QStringLiteral("23"), DBEdit::kDigitsAndOneComma},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        leaveTo(c.edit);
        // Empties the edit by keys, so each case starts without the text of the one before, which
        // could already hold a decimal point or fill the field.
        c.edit->selectAll();
        QTest::keyClick(c.edit, Qt::Key_Delete);
        // Hides a hint left from the previous case, so that the visibility check below speaks for
        // this one.
        QToolTip::hideText();
        QStringList said;
        // The handler refers to this round's list, so it is disconnected before the list goes out
        // of scope.
        const auto connection = QObject::connect(c.edit, &DBEdit::refused, [&](const QString &why) { said.append(why); });
        QTest::keyClicks(c.edit, c.typed);
        QObject::disconnect(connection);
        EXPECT_EQ(c.edit->text(), c.shown);
        // value(0) gives an empty string for an empty list, so the same check covers the cases
        // with no refusal.
        EXPECT_EQ(said.value(0), c.why);
        EXPECT_EQ(said.size(), c.why.isEmpty() ? 0 : 1);
        if (!c.why.isEmpty()) {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), c.why);
        }
    }
    table.cancel();
}

// A value already stored is never filtered again: the filters judge what comes in, and a
// stored "abc" followed by a typed "5" is "abc5", not "5".
TEST_F(Controls, AStoredValueIsNotFilteredAgain)
{
    code->setKeyFilter(DBEdit::KeyFilter::Digits);
    amount->setKeyFilter(DBEdit::KeyFilter::Decimal);
    // The values are set on the table itself, past the edits and their filters.
    ASSERT_TRUE(table.edit()); // values another program stored
    table.setValue(u"Kod", QStringLiteral("ab"));
    table.setValue(u"Mnozstvi", QStringLiteral("x.1"));
    ASSERT_TRUE(table.post());
    for (DBEdit *e : {code, amount}) {
        leaveTo(e);
        // Tab focus selected the whole value; End drops the selection and puts the cursor behind
        // it, so that the digit is added and does not replace the value.
        QTest::keyClick(e, Qt::Key_End);
        QTest::keyClicks(e, QStringLiteral("5"));
    }
    EXPECT_EQ(code->text(), QStringLiteral("ab5"));
    EXPECT_EQ(amount->text(), QStringLiteral("x.15"));
    // The text of code was stored when the focus moved on to amount, and amount still has the
    // focus, so its text is collected by this post. Both ways of storing are covered.
    ASSERT_TRUE(table.post());
    EXPECT_EQ(table.value(u"Kod"), QStringLiteral("ab5"));
    EXPECT_EQ(table.value(u"Mnozstvi"), QStringLiteral("x.15"));
}

// Characters the table's code page lacks come in as the text it stores, so that the field's
// width holds for what is stored and the user sees it: "…" is "...", and where two places are
// left only ".." of it comes in.
TEST_F(Controls, TypographicCharactersComeInAsTheTableKeepsThem)
{
    // The field is seven characters wide: "12345" leaves two places, so of the three dots that
    // stand for "…" two come in. The low and high quotation marks both become a plain double
    // quote, and the dash becomes a hyphen.
    const struct
    {
        QString before, typed, shown;
    } cases[] = {
        {QString(), QStringLiteral("a…"), QStringLiteral("a...")},
        {QStringLiteral("12345"), QStringLiteral("…"), QStringLiteral("12345..")},
        {QString(), QStringLiteral("„x“–y"), QStringLiteral("\"x\"-y")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        leaveTo(amount);
        amount->setText(c.before);
        amount->end(false);
        // Each character goes as the text of a key event with no known key code, as keys outside
        // the basic layout do.
        for (const QChar ch : c.typed)
            QTest::sendKeyEvent(QTest::Click, amount, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        EXPECT_EQ(amount->text(), c.shown);
        // Pasted the same.
        amount->setText(c.before);
        amount->end(false);
        QApplication::clipboard()->setText(c.typed);
        QTest::keyClick(amount, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(amount->text(), c.shown);
    }
    // The edit still holds the last case, pasted into an empty field, so this checks that the
    // converted text is stored as it was shown.
    ASSERT_TRUE(table.post());
    EXPECT_EQ(table.value(u"Mnozstvi"), QStringLiteral("\"x\"-y"));
}

// An input method's commit reaches the edit without key presses: the filter holds for it too,
// and it puts the record into editing like typing does.
TEST_F(Controls, TextWithoutKeysPassesTheFilterAndBeginsTheEdit)
{
    idf->setKeyFilter(DBEdit::KeyFilter::Digits);
    amount->setKeyFilter(DBEdit::KeyFilter::Decimal);
    // The code edit has no filter in this test, so its "x9" comes in whole; the other two lose
    // what their filters refuse. In "a1-b2ř3" that includes a letter outside ASCII.
    const struct
    {
        DBEdit *edit;
        const char *field;
        QString committed;
        QString stored;
    } cases[] = {{idf, "IDF", QStringLiteral("a1-b2ř3"), QStringLiteral("123")},
                 {amount, "Mnozstvi", QStringLiteral("1,5,x.3"), QStringLiteral("1.53")},
                 {code, "Kod", QStringLiteral("x9"), QStringLiteral("x9")}};
    for (const auto &c : cases) {
        leaveTo(c.edit);
        // Clearing by code is not typing and must leave the table in Browse. The next line makes
        // sure of it, so that the later change to Edit can come from the commit alone.
        c.edit->clear();
        ASSERT_EQ(table.state(), store::DbfTable::State::Browse) << c.field;
        QInputMethodEvent commit;
        commit.setCommitString(c.committed);
        QApplication::sendEvent(c.edit, &commit);
        EXPECT_EQ(c.edit->text(), c.stored) << c.field;
        EXPECT_EQ(table.state(), store::DbfTable::State::Edit) << c.field;
        // Ends the editing, so that the next case can again start from Browse.
        EXPECT_TRUE(table.post()) << c.field;
        EXPECT_EQ(table.value(QString::fromLatin1(c.field)), c.stored) << c.field;
    }
}

TEST_F(Controls, AMaskedEditStoresTheDigitsAlone)
{
    // The mask is set after the edit was bound, so the edit has to take up a change of mask while
    // it shows a record.
    table.setEditMask(u"IDF", QStringLiteral("00000 000 0;0;_"));
    EXPECT_EQ(idf->displayText(), QStringLiteral("12345 678 1"));
    EXPECT_EQ(idf->storedText(), QStringLiteral("123456781"));
    // The second record has an empty IDF, so the digits typed next meet nothing but blank
    // positions.
    table.next();
    leaveTo(idf);
    // In a masked edit the cursor may stand at any position; Home makes the typing start at the
    // first one.
    QTest::keyClick(idf, Qt::Key_Home);
    // The cursor steps over the mask's spaces by itself, so nine digits in a row fill it
    // completely and leaving raises no message.
    QTest::keyClicks(idf, QStringLiteral("987654321"));
    leaveTo(code);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(table.value(u"IDF"), QStringLiteral("987654321"));
    // An empty masked edit can be left; an incomplete one cannot.
    table.post();
    // The last record was written without an IDF, which makes it the blank case.
    table.last();
    leaveTo(idf);
    leaveTo(code);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), code);
    leaveTo(idf);
    QTest::keyClick(idf, Qt::Key_Home);
    // Two digits of nine: neither blank nor complete. Leaving must give one message and bring the
    // focus back to the edit.
    QTest::keyClicks(idf, QStringLiteral("12"));
    leaveTo(code);
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), idf);
    // Without the mask the edit shows the plain digits again.
    QTest::keyClick(idf, Qt::Key_Escape);
    // Esc has dropped the two digits and cancel ends the record's editing, so that moving to the
    // first record meets no unfinished value.
    table.cancel();
    table.first();
    table.setEditMask(u"IDF", QString());
    EXPECT_EQ(idf->text(), QStringLiteral("123456781"));
    // Under the mask the edit has eleven positions, spaces included; without it the limit must
    // return to the nine characters of the field.
    EXPECT_EQ(idf->maxLength(), 9);
}

// A form's mask has three parts split by semicolons: the pattern, whether the literals are stored,
// and the character shown in blank places. With "0" in the middle "12345 678 1" is stored as
// "123456781"; with "1" the slash of "12/34" stays in the value.
TEST(EditMask, TranslatesTheFormsNotation)
{
    const ui::EditMask m(QStringLiteral("00000 000 0;0;_"));
    // The digit place "0" has to become Qt's "9", which demands a digit; Qt's own "0" would let
    // the place stay empty.
    EXPECT_EQ(m.qtMask(), QStringLiteral("99999 999 9;_"));
    EXPECT_EQ(m.display(QStringLiteral("123456781")), QStringLiteral("12345 678 1"));
    // A short value is padded to the mask's full length of eleven, so four digits are followed by
    // seven spaces.
    EXPECT_EQ(m.display(QStringLiteral("1234")), QStringLiteral("1234       "));
    EXPECT_EQ(m.stored(QStringLiteral("12345 678 1")), QStringLiteral("123456781"));
    // Both the blank characters and the spaces are left out, which leaves the digits that were
    // really typed.
    EXPECT_EQ(m.stored(QStringLiteral("123__ ___ _")), QStringLiteral("123"));
    // The spaces of the mask do not count as content; a single digit, as in the next check, does.
    EXPECT_TRUE(m.isBlank(QStringLiteral("_____ ___ _")));
    EXPECT_FALSE(m.isBlank(QStringLiteral("1____ ___ _")));
    const ui::EditMask literals(QStringLiteral("00/00;1;_"));
    EXPECT_EQ(literals.stored(QStringLiteral("12/34")), QStringLiteral("12/34"));
}

TEST_F(Controls, TheModelServesAListAndPassesTheModelTester)
{
    ui::TableModel model(&table, {{QStringLiteral("Kod"), QStringLiteral("Kód")}, {QStringLiteral("IDF"), QStringLiteral("ČKÚ_IČP_R")}});
    // The tester listens to the model for the rest of the test and aborts at the first broken
    // rule, for example rows that change without the matching signals. The changes to the table
    // below therefore test the signals as well as the counts.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("ČKÚ_IČP_R"));
    table.setEditMask(u"IDF", QStringLiteral("00000 000 0;0;_"));
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("12345 678 1"));
    // The list shows the masked text, while storedValue gives the value as the record holds it.
    EXPECT_EQ(model.storedValue(0, 1), QStringLiteral("123456781"));
    table.append();
    table.setValue(u"Kod", QStringLiteral("004"));
    table.post();
    EXPECT_EQ(model.rowCount(), 4);
    // Of the rows 001, 002, 003 and 004 the one at index 1 is deleted, so 003 moves up into its
    // place and three rows remain.
    table.goToRow(1);
    table.deleteRecord();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("003"));
    // A closed table must leave the model with no rows, though the model itself lives on.
    table.close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(Controls, ChoosingARowInTheListMovesTheTable)
{
    ui::DBGrid grid(&table, {{QStringLiteral("Kod"), QStringLiteral("Kód")}});
    grid.show();
    // The link works both ways: choosing a row moves the table, and moving the table a few lines
    // below moves the list's current row.
    grid.selectRow(2);
    EXPECT_EQ(table.value(u"Kod"), QStringLiteral("003"));
    table.first();
    EXPECT_EQ(grid.currentIndex().row(), 0);
    // A record that cannot be saved keeps the list where it is.
    table.onBeforePost = [] { return false; };
    table.edit();
    table.setValue(u"Kod", QStringLiteral("x"));
    // Changing the row first has to post the record in editing. The hook refuses that, so both the
    // table and the list must stay on row 0, and the list adds no message box of its own.
    grid.selectRow(1);
    EXPECT_EQ(table.row(), 0);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A list of short fields, as narrow as a sheet's "Seznam :", shows its columns whole and side by
// side, with no scroll bar across: each as wide as its heading or its field, whichever is wider.
TEST_F(Controls, TheListsColumnsFitTheirHeadingsAndFields)
{
    ui::DBGrid grid(&table, {{QStringLiteral("IDF"), QStringLiteral("ČKÚ_IČP_R")},
                             {QStringLiteral("Kod"), QStringLiteral("Uk. 32")},
                             {QStringLiteral("Mnozstvi"), QStringLiteral("Čís. výd.")}});
    // The mask adds two spaces to the nine digits, so the column has to fit eleven characters and
    // not the field's nine.
    table.setEditMask(QStringLiteral("IDF"), QStringLiteral("00000 000 0;0;_"));
    grid.resize(300, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // Sample texts of full length, one for each column: eleven characters for the masked IDF,
    // three for Kod and seven for Mnozstvi.
    const QString widest[] = {QStringLiteral("72481 001 1"), QStringLiteral("000"), QStringLiteral("0000000")};
    int right = 0;
    for (int c = 0; c < 3; ++c) {
        EXPECT_GE(grid.columnWidth(c), grid.horizontalHeader()->sectionSizeHint(c)) << c;
        EXPECT_GE(grid.columnWidth(c), grid.fontMetrics().horizontalAdvance(widest[c])) << c;
        // Keeps the right edge of the column that reaches furthest. If it lies within the
        // viewport, all the columns are visible side by side without scrolling.
        right = std::max(right, grid.columnViewportPosition(c) + grid.columnWidth(c));
    }
    EXPECT_LE(right, grid.viewport()->width());
    EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
}

TEST_F(Controls, TheNavigatorAsksBeforeDeleting)
{
    ui::DBNavigator nav(&table, ui::DBNavigator::First | ui::DBNavigator::Next | ui::DBNavigator::Delete
                                    | ui::DBNavigator::Post | ui::DBNavigator::Cancel);
    nav.show();
    // The table stands on its first record and nothing is being edited, so there is nowhere to go
    // back to and nothing to post.
    EXPECT_FALSE(nav.button(ui::DBNavigator::First)->isEnabled());
    EXPECT_FALSE(nav.button(ui::DBNavigator::Post)->isEnabled());
    // A click on the navigator must not take the focus from the edit being typed in. That is why a
    // post has to collect the text from an edit that still has the focus.
    EXPECT_EQ(nav.button(ui::DBNavigator::Next)->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(nav.button(ui::DBNavigator::Next), Qt::LeftButton);
    EXPECT_EQ(table.value(u"Kod"), QStringLiteral("002"));
    // One scripted answer, used up by the first Delete: Cancel keeps all three records. The second
    // Delete finds none waiting, and the count of two shows that it went ahead.
    dialogs.answers = {ui::MsgResult::Cancel};
    QTest::mouseClick(nav.button(ui::DBNavigator::Delete), Qt::LeftButton);
    EXPECT_EQ(table.recordCount(), 3);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.at(0).icon, ui::MsgIcon::Confirmation);
    QTest::mouseClick(nav.button(ui::DBNavigator::Delete), Qt::LeftButton);
    EXPECT_EQ(table.recordCount(), 2);
    // While a record is being edited, Post becomes available and Delete is closed.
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
    // A list of this test's own, which hides the fixture's member of the same name. It is declared
    // before the box, so it outlives the box that points to it.
    store::DbfTable list;
    list.setFileName(dir.file(QStringLiteral("Cis-J.DBF")));
    list.setReadOnly(true);
    ASSERT_TRUE(list.open());
    ui::DBLookupComboBox lookup;
    lookup.setListSource(&list, QStringLiteral("KOD"), {QStringLiteral("KOD"), QStringLiteral("TEXT")}, QStringLiteral("TEXT"));
    lookup.bind(&table, QStringLiteral("Kod"));
    EXPECT_EQ(lookup.currentIndex(), -1); // "001" is not in the list
    EXPECT_EQ(lookup.currentText(), QString());
    // Emits what a user's choice of the second row would. The signal alone does not change the
    // box's index, so the new text must come by way of the field: row 1 has the code "2", the code
    // goes into Kod, and the box and the edit both follow it.
    emit lookup.activated(1);
    EXPECT_EQ(table.state(), store::DbfTable::State::Edit);
    EXPECT_EQ(table.value(u"Kod"), QStringLiteral("2"));
    EXPECT_EQ(code->text(), QStringLiteral("2"));
    EXPECT_EQ(lookup.currentText(), QStringLiteral("mimo provoz"));
    // The list table has moved to the chosen row too, so its other fields can be read for that
    // code.
    EXPECT_EQ(list.row(), 1);
    // An empty field shows an empty box, not the heading whose code is empty.
    table.setValue(u"Kod", QString());
    EXPECT_EQ(lookup.currentIndex(), -1);
}

// A shaded edit laid over a drop-down's text (the establishment's identifier) takes no typing,
// and what is typed into it does not reach the drop-down under it, which would choose the first
// row whose code starts with the first key.
TEST_F(Controls, TypingIntoAShadedEditOverADropDownChoosesNothing)
{
    ui::DBLookupComboBox *lookup = addLookup({{QStringLiteral("001"), QStringLiteral("jedna")},
                                              {QStringLiteral("002"), QStringLiteral("dva")}});
    window.layout()->addWidget(lookup);
    // The edit is a child of the drop-down, and Qt passes a key event that a widget ignores on to
    // its parent. The shaded edit therefore has to consume the keys it does not take.
    auto *shaded = new DBEdit(&table, QStringLiteral("Kod"), lookup);
    shaded->setShaded(true);
    // The field is emptied and posted first, so that a row chosen by a stray key would show up
    // both in the value and in the state.
    ASSERT_TRUE(table.edit());
    table.setValue(u"Kod", QString());
    ASSERT_TRUE(table.post());
    leaveTo(shaded);
    QTest::keyClicks(shaded, QStringLiteral("002"));
    EXPECT_TRUE(table.value(u"Kod").isEmpty());
    EXPECT_EQ(lookup->currentIndex(), -1);
    EXPECT_EQ(table.state(), store::DbfTable::State::Browse);
}

// The wheel over a closed drop-down scrolls the form: it neither focuses the box nor changes
// the stored value.
TEST_F(Controls, TheWheelOverAClosedDropDownChangesNothing)
{
    ui::DBLookupComboBox *lookup = addLookup({{QStringLiteral("001"), QStringLiteral("jedna")},
                                              {QStringLiteral("002"), QStringLiteral("dva")},
                                              {QStringLiteral("003"), QStringLiteral("tři")}});
    auto *fixed = new ui::DBComboBox(&table, QStringLiteral("Kod"),
                                     {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")}, &window);
    window.layout()->addWidget(lookup);
    window.layout()->addWidget(fixed);
    QCoreApplication::processEvents();
    // Both kinds of drop-down are tried, the one over a code list and the one with fixed items.
    // The field holds "001", so each starts at index 0.
    for (QComboBox *box : {static_cast<QComboBox *>(lookup), static_cast<QComboBox *>(fixed)}) {
        // The first round leaves the focus in another edit and checks that the wheel does not draw
        // it to the box; the second focuses the box, where a plain QComboBox would change its
        // choice.
        for (bool focused : {false, true}) {
            if (focused)
                box->setFocus(Qt::TabFocusReason);
            else
                amount->setFocus(Qt::TabFocusReason);
            // One notch down, one up, one down. An obeyed wheel would go from index 0 to 1, back
            // to 0 and to 1 again, so the turns do not cancel out and the change would be seen.
            for (int delta : {-120, 120, -120}) {
                const QPointF at(box->rect().center());
                QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(box, &wheel);
            }
            EXPECT_EQ(table.value(u"Kod"), QStringLiteral("001")) << box->metaObject()->className();
            EXPECT_EQ(table.state(), store::DbfTable::State::Browse) << box->metaObject()->className();
            EXPECT_EQ(box->currentIndex(), 0) << box->metaObject()->className();
            EXPECT_EQ(QApplication::focusWidget() == box, focused) << box->metaObject()->className();
        }
    }
}

// A closed text cut by the box's width is its hint in whole; a text that fits keeps the
// box's own hint.
TEST_F(Controls, ACutClosedTextIsItsHint)
{
    ui::DBLookupComboBox *lookup =
        addLookup({{QStringLiteral("001"), QStringLiteral("Nepřetržitý provoz (24 hodin denně, 7 dní v týdnu)")},
                   {QStringLiteral("002"), QStringLiteral("Jedna")}});
    // Wide enough for "Jedna" but not for the long text of the first row, so one list gives both
    // cases.
    lookup->setFixedWidth(180);
    lookup->setToolTip(QStringLiteral("Výrobní rytmus"));
    window.layout()->addWidget(lookup);
    QCoreApplication::processEvents();
    // Hides an earlier hint, asks for one as a resting mouse pointer would, and returns the text
    // then shown.
    const auto hint = [lookup] {
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, lookup->rect().center(), lookup->mapToGlobal(lookup->rect().center()));
        QApplication::sendEvent(lookup, &help);
        return QToolTip::text();
    };
    EXPECT_EQ(hint(), QStringLiteral("Nepřetržitý provoz (24 hodin denně, 7 dní v týdnu)"));
    // The next record holds the code 002, so the box changes to the short text without being
    // touched.
    table.next();
    EXPECT_EQ(lookup->currentText(), QStringLiteral("Jedna"));
    EXPECT_EQ(hint(), QStringLiteral("Výrobní rytmus"));
    QToolTip::hideText();
}

// The file dialog's list speaks Czech in every column, dates in the Czech form, and its
// columns are as wide as their texts.
TEST(FileDialog, TheListIsCzechAndItsColumnsFit)
{
    TestDir dir;
    const QString name = QStringLiteral("spuštění zákazu provozu kotelny.dbf");
    // 888 times 1024 bytes must read "888 kB", which fixes the divisor at 1024 and not 1000.
    TestDir::writeBytes(dir.file(name), QByteArray(888 * 1024, 'x'));
    TestDir::writeBytes(dir.file(QStringLiteral("Data/a.dbf")), "x");
    // The hour is a single digit and the minutes need a leading zero, so the expected "9:05"
    // checks both.
    const QDateTime changed(QDate(2026, 12, 22), QTime(9, 5));
    {
        // The file has to be open for its time to be set. The inner block closes it before the
        // dialog reads the folder.
        QFile f(dir.file(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(changed, QFileDevice::FileModificationTime));
    }
    // The dialog is made without a parent, so nothing else would delete it; the unique_ptr does.
    std::unique_ptr<QFileDialog> dialog(ui::makeFileDialog(nullptr, QStringLiteral("Vyberte soubor"), dir.file(QString()),
                                                           QString(), QFileDialog::AcceptOpen));
    dialog->show();
    // The detail list inside Qt's own file dialog goes by this object name. The system's native
    // dialog has no such child, so the lookup also depends on Qt's dialog being used.
    auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    // Finds a row by its name, since the sort order is no concern here, and gives -1 when the name
    // is not listed yet.
    const auto rowOf = [&](const QString &text) {
        for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r) {
            if (view->model()->index(r, 0, view->rootIndex()).data().toString() == text)
                return r;
        }
        return -1;
    };
    const auto cell = [&](const QString &row, int column) {
        return view->model()->index(rowOf(row), column, view->rootIndex()).data().toString();
    };
    // The file model gathers the names first and their details on its own thread afterwards.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The names are checked before the details: until a row exists, cell() would ask for
            // row -1 and get an empty text. The wait ends once size, type and date are filled in.
            return rowOf(name) >= 0 && rowOf(QStringLiteral("Data")) >= 0 && !cell(name, 1).isEmpty() &&
                   !cell(name, 3).isEmpty() && !cell(QStringLiteral("Data"), 2).isEmpty();
        },
        5000));
    // Lets queued work run, such as column widths adjusted after the details arrived, before the
    // widths are measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(name, 1), QStringLiteral("888 kB"));
    EXPECT_EQ(cell(QStringLiteral("Data"), 1), QString());
    EXPECT_EQ(cell(name, 2), QStringLiteral("Soubor DBF"));
    EXPECT_EQ(cell(name, 3), QStringLiteral("22.12.2026 9:05"));
    EXPECT_EQ(cell(QStringLiteral("Data"), 2), QStringLiteral("Složka"));
    QStringList headers;
    for (int c = 0; c < 4; ++c)
        headers.append(view->model()->headerData(c, Qt::Horizontal).toString());
    EXPECT_EQ(headers, QStringList({QStringLiteral("Název"), QStringLiteral("Velikost"), QStringLiteral("Typ"),
                                    QStringLiteral("Změněno")}));
    for (int c = 0; c < 4; ++c) {
        const QModelIndex index = view->model()->index(rowOf(name), c, view->rootIndex());
        const int needed = view->fontMetrics().horizontalAdvance(index.data().toString());
        EXPECT_GE(view->columnWidth(c), needed) << c;
    }
}

// A name typed into a save dialog without an extension takes the filter's; an open dialog adds
// nothing.
TEST(FileDialog, ASavedNameWithoutExtensionTakesTheFilters)
{
    TestDir dir;
    const struct
    {
        QFileDialog::AcceptMode mode;
        const char *filter;
        const char *suffix;
    } cases[] = {{QFileDialog::AcceptSave, "Textový dokument (*.txt)", "txt"},
                 {QFileDialog::AcceptSave, "Soubory PDF (*.pdf)", "pdf"},
                 {QFileDialog::AcceptOpen, "Tabulky (*.dbf)", ""}};
    for (const auto &c : cases) {
        std::unique_ptr<QFileDialog> dialog(ui::makeFileDialog(nullptr, QStringLiteral("Zadej název souboru"),
                                                               dir.file(QString()), QString::fromUtf8(c.filter), c.mode));
        // The suffix comes from the pattern in the brackets, "(*.txt)" giving "txt". An open
        // dialog must have none, and its case ends here.
        EXPECT_EQ(dialog->defaultSuffix(), QString::fromLatin1(c.suffix)) << c.filter;
        if (c.mode != QFileDialog::AcceptSave)
            continue;
        dialog->show();
        dialog->selectFile(QStringLiteral("struktura"));
        // accept() is protected in QFileDialog but public in QDialog, so the call goes through the
        // base class and still runs the dialog's own version.
        static_cast<QDialog *>(dialog.get())->accept(); // as the Save button does
        EXPECT_EQ(dialog->selectedFiles().value(0), dir.file(QStringLiteral("struktura.") + QString::fromLatin1(c.suffix)));
    }
}

// The folder chooser opens in its folder but goes anywhere: the places of its side bar, a typed
// path outside the folder, a new folder; long names are not cut.
TEST(FolderChooser, OpensInItsFolderAndGoesAnywhere)
{
    TestDir dir;
    const QString start = dir.file(QStringLiteral("Zalohy"));
    const QString name = QStringLiteral("Záloha provozní evidence spalovacích zdrojů za rok 2026 – kotelna Jih");
    ASSERT_TRUE(QDir().mkpath(start + u'/' + name));
    QTemporaryDir elsewhere;

    ui::FolderChooser chooser(start);
    chooser.show();
    // Within the screen (the offscreen one is smaller than the dialog would be).
    const QRect screen = chooser.screen()->availableGeometry();
    EXPECT_LE(chooser.width(), screen.width());
    EXPECT_LE(chooser.height(), screen.height());
    EXPECT_EQ(chooser.directory().absolutePath(), start);
    EXPECT_EQ(chooser.fileMode(), QFileDialog::Directory);
    EXPECT_EQ(chooser.sidebarUrls(), ui::sidePlaces());
    // The test's own directory stands first, in the place the side bar keeps for the program
    // directory.
    EXPECT_EQ(chooser.sidebarUrls().value(0), QUrl::fromLocalFile(QDir::cleanPath(dir.path())));
    EXPECT_TRUE(chooser.sidebarUrls().contains(QUrl::fromLocalFile(QDir::homePath())));
    auto *make = chooser.findChild<QToolButton *>(QStringLiteral("newFolderButton"));
    ASSERT_NE(make, nullptr);
    EXPECT_TRUE(make->isVisible());

    auto *view = chooser.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    // The folder is read on another thread, so the one subfolder made above appears after a delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 1; }, 5000));
    const QModelIndex item = view->model()->index(0, 0, view->rootIndex());
    EXPECT_EQ(item.data().toString(), name);
    QCoreApplication::processEvents();
    EXPECT_GE(view->columnWidth(0), view->fontMetrics().horizontalAdvance(name));

    auto *path = chooser.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(path, nullptr);
    // A path outside the starting folder, typed in full; the chooser must return it and not join
    // it to its own folder.
    path->setText(elsewhere.path());
    static_cast<QDialog &>(chooser).accept(); // as the choose button does
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.selectedFolder(), elsewhere.path());
}

// The side bar: the program directory, the home folder, each mounted medium and the computer;
// places that do not exist are left out, and none is given twice.
TEST(FileDialog, TheSideBarHoldsTheProgramDirectoryHomeAndMedia)
{
    QTemporaryDir temp;
    const auto at = [&temp](const char *relative) { return temp.filePath(QLatin1String(relative)); };
    // Nothing is made under "run/media/anna", though it is passed as a root below: a missing root
    // must simply add no places.
    for (const char *folder : {"velt", "home", "media/anna/KINGSTON", "media/anna/data 2", "mnt/usb"})
        ASSERT_TRUE(QDir().mkpath(at(folder)));
    // A plain file beside the mounted folders. It is in none of the expected lists, since only
    // folders count as media.
    TestDir::writeBytes(at("media/anna/soubor"), "x");
    const auto url = [&](const char *relative) { return QUrl::fromLocalFile(at(relative)); };
    // Qt's file dialog shows this bare address as the computer, the top of the file system.
    const QUrl computer(QStringLiteral("file:"));

    // "chybi" is never created, so the list starts with the home folder; where program and home
    // are the same folder it is given once. "data 2" stands before "KINGSTON" because case is
    // ignored: by character codes the capital would come first.
    const struct
    {
        const char *program;
        const char *home;
        QList<QUrl> expected;
    } cases[] = {
        {"velt", "home", {url("velt"), url("home"), url("media/anna/data 2"), url("media/anna/KINGSTON"), url("mnt/usb"), computer}},
        {"chybi", "home", {url("home"), url("media/anna/data 2"), url("media/anna/KINGSTON"), url("mnt/usb"), computer}},
        {"home", "home", {url("home"), url("media/anna/data 2"), url("media/anna/KINGSTON"), url("mnt/usb"), computer}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ui::sidePlaces(at(c.program), at(c.home), {at("media/anna"), at("run/media/anna"), at("mnt")}), c.expected)
            << c.program;
    }
    const QStringList roots = ui::mediaRoots();
    // The first two roots are checked by their beginnings alone, as what follows depends on the
    // account that runs the test.
    EXPECT_EQ(roots.size(), 3);
    EXPECT_TRUE(roots.value(0).startsWith(QStringLiteral("/media/"))) << roots.join(u' ').toStdString();
    EXPECT_TRUE(roots.value(1).startsWith(QStringLiteral("/run/media/")));
    EXPECT_EQ(roots.value(2), QStringLiteral("/mnt"));
}

// A drop-down of the units of Cis-4 over the field Kod, in the window.
class UnitLookup : public Controls
{
protected:
    void SetUp() override
    {
        // The base comes first: it opens the table and makes the window and the layout used below.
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
        // The window is already visible, and a child added to a visible window needs a show of its
        // own to appear at once.
        lookup->show();
    }
    store::DbfTable list;
    ui::DBLookupComboBox *lookup = nullptr;
};

TEST_F(UnitLookup, DropsDownWithAllItsRows)
{
    // Opened twice, so that a popup sized properly on one opening but not on the other is caught;
    // the number of the opening goes into the failure message.
    for (int drop = 0; drop < 2; ++drop) {
        lookup->showPopup();
        auto *view = qobject_cast<QTableView *>(lookup->view());
        ASSERT_NE(view, nullptr);
        // The list's window holds every row, not the first alone.
        EXPECT_GE(view->window()->height(), 4 * view->rowHeight(0)) << drop;
        lookup->hidePopup();
    }
}

// The row of dots at the end goes, with the space before it, and a double space becomes one. Dots
// inside the caption, as in "8. Ident." or "klasif.ekonom.", stay, and so does the space before a
// closing bracket.
TEST(FormRows, CaptionsLoseTheirDots)
{
    EXPECT_EQ(ui::FormRows::plainCaption(QStringLiteral("8. Ident. provozovny  (ČKÚ_IČP_R) ..........")),
              QStringLiteral("8. Ident. provozovny (ČKÚ_IČP_R)"));
    EXPECT_EQ(ui::FormRows::plainCaption(QStringLiteral("3. OKEČ (odvětvová klasif.ekonom.činností )......")),
              QStringLiteral("3. OKEČ (odvětvová klasif.ekonom.činností )"));
    EXPECT_EQ(ui::FormRows::plainCaption(QStringLiteral("9. Název ....")), QStringLiteral("9. Název"));
}

} // namespace

// The late progress window tells the window everything but shows it only once the work has run
// long enough, and closes it in any case.
TEST(LateProgress, ShowsTheWindowOnlyWhenTheWorkTakesLong)
{
    // Each pair is the limit and the expected number of show calls. The loop ends long before
    // 60000 runs out, so the window never appears; with 0 it appears, and exactly once although
    // the position changes ten times.
    for (const auto &[after, shows] : {std::pair {60000, 0}, std::pair {0, 1}}) {
        RecordingProgress window;
        ui::LateProgress late(window, after);
        late.setCaption(QStringLiteral("Třídím databázi ..."));
        late.show();
        late.setMaximum(9);
        for (int i = 0; i <= 9; ++i)
            late.setPosition(i);
        late.setCaption(QStringLiteral("Hotovo."));
        EXPECT_EQ(window.showCalls, shows) << after;
        // Closing has to be harmless for a window that was never shown, which is the first case.
        late.close();
        EXPECT_FALSE(window.shown);
        // Captions and maximum reach the window in both cases, so that a window shown late already
        // has the right contents.
        EXPECT_EQ(window.captions, QStringList({QStringLiteral("Třídím databázi ..."), QStringLiteral("Hotovo.")}));
        EXPECT_EQ(window.maximum, 9);
        EXPECT_EQ(late.position(), 9);
    }
}
