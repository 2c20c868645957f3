// The sheets from the keyboard alone: the navigator's and the pager's keys, Tab through every
// input control in screen order, the device slots' "Výběr", the code drop-downs' keys, and a
// record of the fuels, stacks and measurements sheets inserted, filled, saved, cancelled and
// deleted without the mouse.

#include "support/ProgramFixture.h"

#include "sheets/DeviceSlots.h"
#include "sheets/PollutantSheet.h"
#include "sheets/TFormMereni.h"
#include "sheets/TFormPaliva.h"
#include "sheets/TFormProvozovatel.h"
#include "sheets/TFormVyberNad.h"
#include "sheets/TFormVyduchEmise.h"
#include "store/SheetChecks.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/SheetFrame.h"
#include "ui/SlotPager.h"
#include "ui/SortGrid.h"
#include "ui/UnsavedEdit.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

using ui::DBEdit;
using ui::DBNavigator;
using ui::SheetFrame;

const QString kIC = QStringLiteral("0000000123");
const QString kIdf = QStringLiteral("123456781");

// Every sheet with two records that pass its checks.
class Keyboard : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        makeDatabase(kIC, {});
        const auto data = [this](int n) { return dir.file(QStringLiteral("Data/%1-%2.dbf").arg(kIC).arg(n)); };
        writeSheet(data(1), 1, {{{"IC", kIC}, {"Nazev", "Teplárny, a.s."}}});
        writeSheet(data(2), 2,
                   {{{"IC", kIC}, {"IDF", kIdf}, {"Nazev", "Teplárna Jih"}},
                    {{"IC", kIC}, {"IDF", "223456781"}, {"Nazev", "Teplárna Sever"}}});
        const auto device = [](const char *n29) {
            return FieldValues{{"IC", kIC}, {"IdfProv", kIdf}, {"TypZar", "1"}, {"CisZar29", n29}, {"CisZar32", "005"}};
        };
        writeSheet(data(3), 3, {device("005"), device("006")});
        const auto fuel = [](const char *kind) {
            return FieldValues{{"IC", kIC},        {"IdfProv", kIdf},   {"TypZar", "1"}, {"CisZar32", "005"},
                               {"CisZarX1", "005"}, {"CisZ29_1", "005"}, {"DruhPal", kind}, {"MJ", "1"}};
        };
        writeSheet(data(4), 4, {fuel("103"), fuel("104")});
        writeSheet(data(5), 5,
                   {{{"IC", kIC}, {"IdfProv", kIdf}, {"CisZar32", "101"}}, {{"IC", kIC}, {"IdfProv", kIdf}, {"CisZar32", "102"}}});
        writeSheet(data(6), 6,
                   {{{"IC", kIC}, {"IdfProv", kIdf}, {"CisOdl", "001"}, {"RokDoProv", "1999"}},
                    {{"IC", kIC}, {"IdfProv", kIdf}, {"CisOdl", "002"}}});
        writeSheet(data(7), 7,
                   {{{"IC", kIC}, {"IdfProv", kIdf}, {"CisZar32", "005"}, {"CisVyd", "001"}},
                    {{"IC", kIC}, {"IdfProv", kIdf}, {"CisZar32", "005"}, {"CisVyd", "002"}}});
        writeSheet(data(8), 8,
                   {{{"IC", kIC}, {"IdfProv", kIdf}, {"CisZar32", "005"}, {"EvCMer", "01"}},
                    {{"IC", kIC}, {"IdfProv", kIdf}, {"CisZar32", "005"}, {"EvCMer", "02"}}});
        startProgram();
    }

    template <typename Screen>
    void onSheet(int tab, std::function<void(Screen *)> steps)
    {
        openScreen<Screen>(tab, std::move(steps));
    }
    QByteArray tableBytes(int n) const
    {
        QFile f(dir.file(QStringLiteral("Data/%1-%2.dbf").arg(kIC).arg(n)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QWidget *focused()
{
    return QApplication::focusWidget();
}

// A key pressed where the focus is, as the user presses it.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = focused() ? focused() : QApplication::activeWindow();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, Qt::Key(key), modifiers);
    QCoreApplication::processEvents();
}

void typeKeys(const QString &text)
{
    ASSERT_NE(focused(), nullptr);
    typeText(focused(), text);
    QCoreApplication::processEvents();
}

// Tab until the focus is in the control; fails when Tab never gets there.
void tabTo(QWidget *target, bool back = false)
{
    ASSERT_NE(target, nullptr);
    for (int i = 0; i < 120 && focused() != target; ++i)
        press(back ? Qt::Key_Backtab : Qt::Key_Tab);
    ASSERT_EQ(focused(), target) << "Tab does not reach " << target->objectName().toStdString();
}

bool takesTab(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled();
}

// The stops of Tab (or Shift+Tab) round the window, from the first of the record's controls
// (the one after "Seřadit", the last); each is looked at when the focus arrives in it.
QList<QWidget *> tabWalk(QWidget *window, bool back, const std::function<void(QWidget *)> &atStop = {})
{
    if (auto *sort = window->findChild<QPushButton *>(QStringLiteral("BitBtnSort"))) {
        sort->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
    } else {
        QWidget *first = window->nextInFocusChain();
        while (!takesTab(first))
            first = first->nextInFocusChain();
        first->setFocus(Qt::TabFocusReason);
    }
    QCoreApplication::processEvents();
    QList<QWidget *> stops{focused()};
    if (atStop)
        atStop(focused());
    for (int i = 0; i < 300; ++i) {
        press(back ? Qt::Key_Backtab : Qt::Key_Tab);
        if (focused() == stops.first())
            break;
        stops.append(focused());
        if (atStop)
            atStop(focused());
    }
    return stops;
}

QString names(const QList<QWidget *> &widgets)
{
    QStringList n;
    for (const QWidget *w : widgets)
        n.append(w ? w->objectName() : QStringLiteral("(none)"));
    return n.join(u' ');
}

// Whether b comes after a in reading order: below it, or beside it to the right. Compared as
// the children of their nearest common ancestor, so that a frame of rows is read whole before
// the frame beside it.
bool readsAfter(QWidget *a, QWidget *b)
{
    QWidget *common = a;
    while (common && !common->isAncestorOf(b) && common != b)
        common = common->parentWidget();
    if (!common || common == a || common == b)
        return true; // one lies over the other (a "..." over its drop-down)
    const auto childOf = [common](QWidget *w) {
        while (w->parentWidget() != common)
            w = w->parentWidget();
        return w;
    };
    const QRect ra = childOf(a)->geometry(), rb = childOf(b)->geometry();
    if (rb.top() >= ra.bottom() - 2)
        return true;
    const bool sameRow = rb.top() < ra.bottom() && ra.top() < rb.bottom();
    return sameRow && rb.left() >= ra.left();
}

// Tab reaches every control that takes input once, in reading order, and scrolls it into view;
// nothing else stops it: no shaded edit (the device slots are the picker's to fill and are
// marked by the focus), no cell of the list. Shift+Tab goes the same way back.
TEST_F(Keyboard, TabReachesEveryInputControlInScreenOrder)
{
    for (int tab = 1; tab <= 8; ++tab) {
        SCOPED_TRACE(tab);
        openScreen<QDialog>(tab, [&](QDialog *s) {
            QScrollArea *scroll = s->findChild<QScrollArea *>(QStringLiteral("ScrollBox1"));
            const sheets::DeviceSlots *deviceSlots = s->findChild<sheets::DeviceSlots *>();
            const QList<QWidget *> stops = tabWalk(s, false, [&](QWidget *w) {
                SCOPED_TRACE(w->objectName().toStdString());
                EXPECT_TRUE(takesTab(w));
                if (auto *e = qobject_cast<DBEdit *>(w)) {
                    EXPECT_TRUE(!e->isReadOnly() || (deviceSlots && deviceSlots->isAncestorOf(e)));
                }
                if (scroll && scroll->widget()->isAncestorOf(w)) {
                    const QRect shown(w->mapTo(scroll->viewport(), QPoint()), w->size());
                    EXPECT_TRUE(scroll->viewport()->rect().contains(shown));
                }
            });
            QList<QWidget *> distinct;
            for (QWidget *w : stops) {
                // "Výběr" follows each marked slot.
                if (deviceSlots && w == deviceSlots->BitBtnVybZar)
                    continue;
                EXPECT_FALSE(distinct.contains(w)) << names(stops).toStdString();
                distinct.append(w);
            }
            for (int i = 1; i < distinct.size(); ++i)
                EXPECT_TRUE(readsAfter(distinct.at(i - 1), distinct.at(i)))
                    << distinct.at(i - 1)->objectName().toStdString() << " before "
                    << distinct.at(i)->objectName().toStdString();
            // Every control that takes input is among them.
            for (QWidget *w : s->findChildren<QWidget *>()) {
                if (takesTab(w) && w->window() == s && !(deviceSlots && w == deviceSlots->BitBtnVybZar)) {
                    EXPECT_TRUE(distinct.contains(w)) << w->objectName().toStdString() << " is not reached";
                }
            }
            QList<QWidget *> back = tabWalk(s, true);
            back.removeAll(deviceSlots ? deviceSlots->BitBtnVybZar : nullptr);
            QList<QWidget *> forth = distinct;
            std::reverse(forth.begin() + 1, forth.end());
            EXPECT_EQ(names(back), names(forth));
        });
    }
}

// The list is one stop of Tab: its arrows move between the records, and Tab goes on.
TEST_F(Keyboard, TabLeavesTheListAndItsArrowsMoveTheRecord)
{
    onSheet<SheetFrame>(7, [](SheetFrame *s) {
        s->listGrid()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Down);
        EXPECT_EQ(s->Dbf1->row(), 1);
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), s->sortButton());
    });
}

// After Insert the identifier has the focus and stands in view, however far the panel was
// scrolled.
TEST_F(Keyboard, TheFocusedControlIsScrolledIntoView)
{
    onSheet<SheetFrame>(3, [](SheetFrame *s) {
        s->scrollArea()->verticalScrollBar()->setValue(s->scrollArea()->verticalScrollBar()->maximum());
        s->establishmentRow().lookup->setFocus(Qt::TabFocusReason);
        s->scrollArea()->verticalScrollBar()->setValue(s->scrollArea()->verticalScrollBar()->maximum());
        ASSERT_GT(s->scrollArea()->verticalScrollBar()->value(), 0);
        press(Qt::Key_N, Qt::ControlModifier);
        ASSERT_EQ(focused(), s->establishmentRow().edit);
        QWidget *viewport = s->scrollArea()->viewport();
        EXPECT_TRUE(viewport->rect().contains(
            QRect(s->establishmentRow().edit->mapTo(viewport, QPoint()), s->establishmentRow().edit->size())));
    });
}

// Each button of the navigator is an action with its key, shown in its hint.
TEST_F(Keyboard, TheNavigatorsKeysAreInItsHints)
{
    const struct
    {
        DBNavigator::Button button;
        const char *hint;
    } cases[] = {
        {DBNavigator::First, "První záznam (Ctrl+Shift+Nahoru)"},
        {DBNavigator::Prior, "Předchozí záznam (Ctrl+Nahoru)"},
        {DBNavigator::Next, "Další záznam (Ctrl+Dolů)"},
        {DBNavigator::Last, "Poslední záznam (Ctrl+Shift+Dolů)"},
        {DBNavigator::Insert, "Vložit záznam (Ctrl+N)"},
        {DBNavigator::Delete, "Odstranit záznam (Ctrl+D)"},
        {DBNavigator::Post, "Uložit změny (Ctrl+S)"},
        {DBNavigator::Cancel, "Zrušit změny (Esc)"},
    };
    onSheet<SheetFrame>(6, [&](SheetFrame *s) {
        for (const auto &c : cases) {
            EXPECT_EQ(s->navigator()->button(c.button)->toolTip(), QString::fromUtf8(c.hint));
            EXPECT_EQ(s->navigator()->button(c.button)->defaultAction(), s->navigator()->action(c.button));
        }
    });
}

// The keys do what the buttons do, from wherever the focus is in the sheet.
TEST_F(Keyboard, TheNavigatorWorksFromTheKeys)
{
    onSheet<SheetFrame>(6, [&](SheetFrame *s) {
        store::DbfTable *t = s->Dbf1;
        auto *stage = gui::control<DBEdit>(s, QStringLiteral("DBEditStupen"));
        stage->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(t->row(), 1);
        press(Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(t->row(), 0);
        press(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(t->row(), 1);
        press(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(t->row(), 0);

        // Typed and saved, typed and cancelled by Esc.
        auto *maker = gui::control<DBEdit>(s, QStringLiteral("DBEditVyrTypVel"));
        maker->setFocus(Qt::TabFocusReason);
        typeKeys(QStringLiteral("Kotel"));
        EXPECT_TRUE(t->isEditing());
        EXPECT_TRUE(s->isWindowModified());
        press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(t->isEditing());
        EXPECT_FALSE(s->isWindowModified());
        EXPECT_EQ(t->value(u"VyrTypVel"), QStringLiteral("Kotel"));
        EXPECT_EQ(focused(), maker);
        typeKeys(QStringLiteral(" K2"));
        EXPECT_EQ(maker->text(), QStringLiteral("Kotel K2"));
        press(Qt::Key_Escape);
        EXPECT_FALSE(t->isEditing());
        EXPECT_EQ(maker->text(), QStringLiteral("Kotel"));
        EXPECT_TRUE(s->isVisible());

        // A new record, and the focus in its identifier.
        press(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(t->state(), store::DbfTable::State::Insert);
        EXPECT_EQ(focused(), s->establishmentRow().edit);
        press(Qt::Key_Escape);
        EXPECT_FALSE(t->isEditing());
        EXPECT_EQ(t->recordCount(), 2);

        // Ctrl+D deletes after asking; Del in an edit deletes a character, in the list the record.
        dialogs.answers = {ui::MsgResult::Cancel};
        maker->setFocus(Qt::TabFocusReason);
        press(Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Odstranit záznam?")});
        EXPECT_EQ(t->recordCount(), 2);
        dialogs.messages.clear();
        press(Qt::Key_Home);
        press(Qt::Key_Delete);
        EXPECT_TRUE(dialogs.messages.isEmpty());
        EXPECT_EQ(maker->text(), QStringLiteral("otel"));
        press(Qt::Key_Escape);
        EXPECT_EQ(t->recordCount(), 2);
        s->listGrid()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Delete);
        EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Odstranit záznam?")});
        EXPECT_EQ(t->recordCount(), 1);

        // With no edit left, a second Esc closes the sheet.
        press(Qt::Key_Escape);
        EXPECT_FALSE(s->isVisible());
    });
}

// Months and pollutant slots page from the keys of "<" and ">", with the same write-back: a
// value typed and paged away from at once is kept in its month or slot.
TEST_F(Keyboard, MonthsAndSlotsPageFromTheKeys)
{
    const struct
    {
        int tab;
        const char *edit;
        const char *field;
        const char *nextField;
    } cases[] = {
        {4, "DBEdit9", "Spotreba01", "Spotreba02"},
        {7, "DBEdit13", "Mnozstvi1", "Mnozstvi2"},
        {8, "DBEditKoncHod", "KoncHod1", "KoncHod2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tab);
        onSheet<SheetFrame>(c.tab, [&](SheetFrame *s) {
            auto *edit = gui::control<DBEdit>(s, QString::fromLatin1(c.edit));
            auto *pager = s->findChild<ui::SlotPager *>();
            ASSERT_NE(pager, nullptr);
            edit->setFocus(Qt::TabFocusReason);
            typeKeys(QStringLiteral("12,5"));
            press(Qt::Key_PageDown, Qt::ControlModifier);
            EXPECT_EQ(pager->slot(), 2);
            EXPECT_EQ(s->Dbf1->value(QString::fromLatin1(c.field)), QStringLiteral("12.5"));
            EXPECT_EQ(edit->field(), QString::fromLatin1(c.nextField));
            EXPECT_EQ(focused(), edit);
            typeKeys(QStringLiteral("3"));
            press(Qt::Key_PageUp, Qt::ControlModifier);
            EXPECT_EQ(pager->slot(), 1);
            EXPECT_EQ(s->Dbf1->value(QString::fromLatin1(c.nextField)), QStringLiteral("3"));
            EXPECT_EQ(edit->text(), QStringLiteral("12.5"));
            // At the first slot the key changes nothing.
            press(Qt::Key_PageUp, Qt::ControlModifier);
            EXPECT_EQ(pager->slot(), 1);
            press(Qt::Key_S, Qt::ControlModifier);
            EXPECT_FALSE(s->Dbf1->isEditing());
        });
    }
}

// Tab stops at "Výběr" after the first empty slot, and "Výběr" chooses for that slot; Tab from
// "Výběr" goes on to the next slot. Enter in a slot chooses for it, filled or not.
TEST_F(Keyboard, VyberChoosesForTheSlotMarkedBeforeIt)
{
    onSheet<sheets::TFormPaliva>(4, [&](sheets::TFormPaliva *s) {
        sheets::DeviceSlots *deviceSlots = s->GroupBoxZar;
        tabTo(deviceSlots->slot(1)); // holds 005
        EXPECT_EQ(deviceSlots->DeviceSlotNo, 1);
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), deviceSlots->slot(2));
        press(Qt::Key_Tab);
        ASSERT_EQ(focused(), deviceSlots->BitBtnVybZar);
        EXPECT_EQ(deviceSlots->DeviceSlotNo, 2);
        dialogs.screens.append(gui::choosesDevice(QStringLiteral("006")));
        press(Qt::Key_Space);
        EXPECT_EQ(s->Dbf1->value(u"CisZarX2"), QStringLiteral("006"));
        EXPECT_EQ(s->Dbf1->value(u"CisZarX1"), QStringLiteral("005"));
        // Shift+Tab from "Výběr" goes back to its slot, filled now: Tab goes on to the next slot,
        // the first empty one, and from there to "Výběr" again.
        ASSERT_EQ(focused(), deviceSlots->BitBtnVybZar);
        press(Qt::Key_Backtab);
        EXPECT_EQ(focused(), deviceSlots->slot(2));
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), deviceSlots->slot(3));
        EXPECT_EQ(deviceSlots->DeviceSlotNo, 3);
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), deviceSlots->BitBtnVybZar);
        EXPECT_EQ(deviceSlots->DeviceSlotNo, 3);
        // The slots after the first empty one lead out of the frame without "Výběr".
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), deviceSlots->slot(4));
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), deviceSlots->slot(5));
        tabTo(s->DBEdit4);
        // Enter in a filled slot chooses for that slot.
        tabTo(deviceSlots->slot(1), true);
        const qsizetype shown = dialogs.executed.size();
        dialogs.screens.append(gui::choosesDevice(QStringLiteral("006")));
        press(Qt::Key_Return);
        EXPECT_EQ(dialogs.executed.size(), shown + 1);
        EXPECT_EQ(s->Dbf1->value(u"CisZarX1"), QStringLiteral("006"));
        press(Qt::Key_Escape);
    });
}

// "Výpočet ročních údajů" is disabled by a change of the annual consumption typed, not by
// Tab or Shift passing through; typing a monthly consumption enables it again.
TEST_F(Keyboard, TheAnnualComputationIsDisabledOnlyByTypingTheAnnualConsumption)
{
    onSheet<sheets::TFormPaliva>(4, [&](sheets::TFormPaliva *s) {
        ASSERT_TRUE(s->BitBtn1->isEnabled());
        tabTo(s->DBEdit17);
        press(Qt::Key_Shift, Qt::ShiftModifier);
        press(Qt::Key_Tab);
        press(Qt::Key_Backtab);
        EXPECT_EQ(focused(), s->DBEdit17);
        EXPECT_TRUE(s->BitBtn1->isEnabled());
        typeKeys(QStringLiteral("5"));
        EXPECT_FALSE(s->BitBtn1->isEnabled());
        tabTo(s->DBEdit9, true);
        EXPECT_FALSE(s->BitBtn1->isEnabled());
        typeKeys(QStringLiteral("1"));
        EXPECT_TRUE(s->BitBtn1->isEnabled());
        press(Qt::Key_Escape);
    });
}

// On a closed code drop-down Up and Down move between codes and never onto a group heading, so
// they never clear a code; typing finds the text shown.
TEST_F(Keyboard, CodeDropDownsMoveBetweenCodesAndFindTheTextTyped)
{
    onSheet<sheets::TFormVyduchEmise>(7, [&](sheets::TFormVyduchEmise *s) {
        ui::DBLookupComboBox *code = s->DBLookupComboBox11;
        store::DbfTable *t = s->Dbf1;
        tabTo(code);
        ASSERT_EQ(t->value(u"KodZL1"), QString());
        press(Qt::Key_Up);
        EXPECT_EQ(t->value(u"KodZL1"), QString()) << "Up from no code";
        press(Qt::Key_Down);
        EXPECT_EQ(t->value(u"KodZL1"), QStringLiteral("0001")) << "Down from no code skips the heading";
        press(Qt::Key_Up);
        EXPECT_EQ(t->value(u"KodZL1"), QStringLiteral("0001")) << "Up from the first code";
        press(Qt::Key_Home);
        EXPECT_EQ(t->value(u"KodZL1"), QStringLiteral("0001"));
        // Down across a heading goes to the first code of the next group.
        auto *model = code->model();
        int lastOfGroup = -1;
        for (int r = 1; r < model->rowCount() && lastOfGroup < 0; ++r) {
            if (model->index(r, model->columnCount() - 1).data().toString().isEmpty())
                lastOfGroup = r - 1;
        }
        ASSERT_GT(lastOfGroup, 0);
        const QString lastCode = model->index(lastOfGroup, model->columnCount() - 1).data().toString();
        const QString nextCode = model->index(lastOfGroup + 2, model->columnCount() - 1).data().toString();
        while (t->value(u"KodZL1") != lastCode)
            press(Qt::Key_Down);
        press(Qt::Key_Down);
        EXPECT_EQ(t->value(u"KodZL1"), nextCode);
        press(Qt::Key_Up);
        EXPECT_EQ(t->value(u"KodZL1"), lastCode);
        press(Qt::Key_End);
        EXPECT_FALSE(t->value(u"KodZL1").isEmpty());

        // Type-ahead on the shown text, in the closed box and in the open list.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        typeKeys(QStringLiteral("oxid u"));
        EXPECT_EQ(t->value(u"KodZL1"), QStringLiteral("0004"));
        EXPECT_EQ(code->currentText(), QStringLiteral("Oxid uhelnatý (CO)"));
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        tabTo(s->findChild<ui::DBLookupComboBox *>(QStringLiteral("DBLookupComboBoxMJ")));
        typeKeys(QStringLiteral("t"));
        EXPECT_EQ(t->value(u"MJ1"), QStringLiteral("2"));
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        tabTo(code, true);
        press(Qt::Key_F4);
        ASSERT_TRUE(code->view()->isVisible());
        QTest::keyClicks(code->view(), QStringLiteral("amon"));
        QTest::keyClick(code->view(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(t->value(u"KodZL1"), QStringLiteral("0006"));
        press(Qt::Key_Escape);
    });
}

// Closing a sheet with an edit in progress asks first: Ano saves (a save the checks refuse keeps
// the sheet open), Ne drops the edit, Storno keeps the sheet open. The title marks the edit.
TEST_F(Keyboard, ClosingWithAnEditInProgressAsks)
{
    onSheet<SheetFrame>(6, [&](SheetFrame *s) {
        auto *stage = gui::control<DBEdit>(s, QStringLiteral("DBEditStupen"));
        auto *year = gui::control<DBEdit>(s, QStringLiteral("DBEdit7"));
        // Nothing typed: it closes without a word.
        EXPECT_FALSE(s->isWindowModified());

        // Storno.
        gui::type(stage, QStringLiteral("3"));
        EXPECT_TRUE(s->isWindowModified());
        EXPECT_EQ(s->windowHandle()->title(), QStringLiteral("E. Odlučovače*"));
        dialogs.answers = {ui::MsgResult::Cancel};
        s->close();
        EXPECT_EQ(dialogs.messageTexts(), QStringList{ui::UnsavedEdit::kQuestion});
        EXPECT_EQ(dialogs.messages.value(0).buttons, ui::MsgButtons::YesNoCancel);
        EXPECT_TRUE(s->isVisible());
        EXPECT_TRUE(s->Dbf1->isEditing());

        // Ano, and the save refused by the year.
        gui::type(year, QStringLiteral("99"));
        dialogs.messages.clear();
        dialogs.answers = {ui::MsgResult::Yes};
        s->close();
        EXPECT_EQ(dialogs.messageTexts(), QStringList({ui::UnsavedEdit::kQuestion, store::kYearMessage}));
        EXPECT_TRUE(s->isVisible());
        EXPECT_TRUE(s->Dbf1->isEditing());
        EXPECT_EQ(focused(), year);

        // Ano with the year put right: saved and closed.
        gui::type(year, QStringLiteral("1999"));
        dialogs.answers = {ui::MsgResult::Yes};
        s->close();
        EXPECT_FALSE(s->isVisible());
    });
    store::DbfTable &t = main->database().table(6);
    t.first();
    EXPECT_EQ(t.value(u"Stupen"), QStringLiteral("3"));
    EXPECT_EQ(t.value(u"RokDoProv"), QStringLiteral("1999"));

    // Ne drops what was typed, on the operator's sheet too.
    openScreen<sheets::TFormProvozovatel>(1, [&](sheets::TFormProvozovatel *s) {
        gui::type(s->DBEditNazev, QStringLiteral("Jiný název"));
        EXPECT_EQ(s->windowHandle()->title(), QStringLiteral("A. Provozovatel*"));
        dialogs.messages.clear();
        dialogs.answers = {ui::MsgResult::No};
        s->close();
        EXPECT_EQ(dialogs.messageTexts(), QStringList{ui::UnsavedEdit::kQuestion});
        EXPECT_FALSE(s->isVisible());
    });
    main->database().table(1).first();
    EXPECT_EQ(main->database().table(1).value(u"Nazev"), QStringLiteral("Teplárny, a.s."));
}

// Passing through an edit that puts the record into editing (a number zero-filled on leaving)
// changes nothing: no mark, and closing asks nothing.
TEST_F(Keyboard, ARecordPutIntoEditingUnchangedClosesWithoutAQuestion)
{
    onSheet<SheetFrame>(6, [&](SheetFrame *s) {
        tabTo(gui::control<DBEdit>(s, QStringLiteral("DBEditCisOdl")));
        press(Qt::Key_Tab);
        EXPECT_TRUE(s->Dbf1->isEditing());
        EXPECT_FALSE(s->isWindowModified());
        typeKeys(QStringLiteral("x"));
        EXPECT_FALSE(s->isWindowModified()) << "refused by the digit filter";
        dialogs.messages.clear();
        s->close();
        EXPECT_FALSE(s->isVisible());
        EXPECT_FALSE(s->Dbf1->isEditing());
        EXPECT_TRUE(dialogs.messages.isEmpty());
    });
}

// The driver of the device picker from the keyboard: Down to the row of the value in column
// "29." (or "32."), Enter.
std::function<int(QDialog *)> choosesDeviceByKeys(const QString &value, int column)
{
    return [value, column](QDialog *dialog) {
        auto *picker = qobject_cast<sheets::TFormVyberNad *>(dialog);
        EXPECT_NE(picker, nullptr);
        if (!picker)
            return int(QDialog::Rejected);
        for (int i = 0; i < 10 && focused() != picker->SortGrid1; ++i)
            press(Qt::Key_Tab);
        EXPECT_EQ(focused(), picker->SortGrid1);
        for (int i = 0; i < 20 && picker->SortGrid1->cell(column, picker->SortGrid1->selectedRow()) != value; ++i)
            press(Qt::Key_Down);
        EXPECT_EQ(picker->SortGrid1->cell(column, picker->SortGrid1->selectedRow()), value);
        press(Qt::Key_Return);
        return picker->result();
    };
}

// A fuel record inserted, its devices chosen, its months filled and paged, saved, then changed
// and cancelled, and deleted, all from the keyboard.
TEST_F(Keyboard, AFuelRecordFromTheKeyboardAlone)
{
    onSheet<sheets::TFormPaliva>(4, [&](sheets::TFormPaliva *s) {
        // The keys begin in the record's first control.
        EXPECT_EQ(focused(), s->DBLookupComboBox1);
        press(Qt::Key_N, Qt::ControlModifier);
        ASSERT_EQ(focused(), s->DBEdit2);
        press(Qt::Key_Down); // the establishment, from the drop-down under the identifier
        EXPECT_EQ(s->Dbf1->value(u"IdfProv"), kIdf);
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), s->DBLookupComboBox43);
        press(Qt::Key_Down);
        EXPECT_EQ(s->Dbf1->value(u"TypZar"), QStringLiteral("1"));
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), s->GroupBoxZar->slot(1));
        press(Qt::Key_Tab);
        ASSERT_EQ(focused(), s->GroupBoxZar->BitBtnVybZar);
        dialogs.screens.append(choosesDeviceByKeys(QStringLiteral("006"), 0));
        press(Qt::Key_Space);
        EXPECT_EQ(s->Dbf1->value(u"CisZarX1"), QStringLiteral("006"));
        EXPECT_EQ(s->Dbf1->value(u"CisZar32"), QStringLiteral("005"));
        tabTo(s->DBLookupComboBox2);
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        typeKeys(QStringLiteral("hnědé uhlí t"));
        EXPECT_EQ(s->Dbf1->value(u"DruhPal"), QStringLiteral("103"));
        press(Qt::Key_Tab);
        press(Qt::Key_Down);
        EXPECT_EQ(s->Dbf1->value(u"MJ"), QStringLiteral("1"));
        tabTo(s->DBEdit9);
        typeKeys(QStringLiteral("100"));
        press(Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(s->MonthNo(), 2);
        typeKeys(QStringLiteral("300"));
        press(Qt::Key_Tab);
        typeKeys(QStringLiteral("16000"));
        press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(s->Dbf1->isEditing());
        EXPECT_EQ(s->Dbf1->value(u"Spotreba01"), QStringLiteral("100"));
        EXPECT_EQ(s->Dbf1->value(u"Spotreba02"), QStringLiteral("300"));
        EXPECT_EQ(s->Dbf1->value(u"Vyhrev02"), QStringLiteral("16000"));
        EXPECT_EQ(s->Dbf1->recordCount(), 3);

        // A save puts the focus into the identifier; Tab leads on to the month again.
        EXPECT_EQ(focused(), s->DBEdit2);
        tabTo(s->DBEdit10);
        typeKeys(QStringLiteral("5"));
        EXPECT_TRUE(s->Dbf1->isEditing());
        press(Qt::Key_Escape);
        EXPECT_FALSE(s->Dbf1->isEditing());
        EXPECT_EQ(s->DBEdit10->text(), QStringLiteral("16000"));

        press(Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(s->Dbf1->recordCount(), 2);
    });
    EXPECT_EQ(main->database().table(4).recordCount(), 2);
}

// A stack and a measurement the same way: the source from its picker, pollutants in two
// slots, saved, cancelled and deleted.
TEST_F(Keyboard, StackAndMeasurementRecordsFromTheKeyboardAlone)
{
    const struct
    {
        int tab;
        const char *number, *numberField;
        const char *value, *valueField1, *valueField2;
    } cases[] = {
        {7, "DBEditCisVyd", "CisVyd", "DBEdit13", "Mnozstvi1", "Mnozstvi2"},
        {8, "DBEditEvCMer", "EvCMer", "DBEditKoncHod", "KoncHod1", "KoncHod2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tab);
        onSheet<sheets::PollutantSheet>(c.tab, [&](sheets::PollutantSheet *s) {
            store::DbfTable *t = s->Dbf1;
            auto *code = s->findChild<ui::DBLookupComboBox *>(s->objectName() == u"FormMereni"
                                                                  ? QStringLiteral("DBLookupComboBoxKodZL")
                                                                  : QStringLiteral("DBLookupComboBox11"));
            press(Qt::Key_N, Qt::ControlModifier);
            ASSERT_EQ(focused(), s->establishmentRow().edit);
            press(Qt::Key_Down);
            press(Qt::Key_Tab);
            ASSERT_EQ(focused(), s->SpeedButton3);
            dialogs.screens.append(choosesDeviceByKeys(QStringLiteral("005"), 3));
            press(Qt::Key_Space);
            EXPECT_EQ(t->value(u"CisZar32"), QStringLiteral("005"));
            press(Qt::Key_Tab);
            ASSERT_EQ(focused()->objectName(), QString::fromLatin1(c.number));
            typeKeys(QStringLiteral("7"));
            tabTo(code);
            press(Qt::Key_Down);
            tabTo(gui::control<DBEdit>(s, QString::fromLatin1(c.value)));
            typeKeys(QStringLiteral("1.5"));
            press(Qt::Key_PageDown, Qt::ControlModifier);
            tabTo(code, true);
            press(Qt::Key_Down);
            press(Qt::Key_Down);
            tabTo(gui::control<DBEdit>(s, QString::fromLatin1(c.value)));
            typeKeys(QStringLiteral("2"));
            press(Qt::Key_S, Qt::ControlModifier);
            EXPECT_FALSE(t->isEditing());
            EXPECT_EQ(t->value(u"KodZL1"), QStringLiteral("0001"));
            EXPECT_EQ(t->value(u"KodZL2"), QStringLiteral("0002"));
            EXPECT_EQ(t->value(QString::fromLatin1(c.valueField1)), QStringLiteral("1.5"));
            EXPECT_EQ(t->value(QString::fromLatin1(c.valueField2)), QStringLiteral("2"));
            EXPECT_FALSE(t->value(QString::fromLatin1(c.numberField)).isEmpty());
            EXPECT_EQ(t->recordCount(), 3);

            tabTo(gui::control<DBEdit>(s, QString::fromLatin1(c.value)));
            typeKeys(QStringLiteral("9"));
            EXPECT_TRUE(t->isEditing());
            press(Qt::Key_Escape);
            EXPECT_FALSE(t->isEditing());
            EXPECT_EQ(t->value(QString::fromLatin1(c.valueField2)), QStringLiteral("2"));
            press(Qt::Key_D, Qt::ControlModifier);
            EXPECT_EQ(t->recordCount(), 2);
        });
    }
}

} // namespace

namespace {

// A check that refuses a save refuses it on every way the record is left or saved: the list,
// the navigator's buttons and keys, "Seřadit", closing with Ano; paging a month or slot saves
// nothing. One sheet a case, with the check that refuses there: the establishment's identifier
// (stored short on the sheets where it is chosen, not typed), the device number, the year, the
// amount; and a year stored short, with another field typed.
class PostPaths : public Keyboard
{
protected:
    void SetUp() override
    {
        Keyboard::SetUp();
        for (int n : {4, 5, 8}) {
            store::DbfTable &t = main->database().table(n);
            ASSERT_TRUE(t.first() && t.edit());
            t.setValue(u"IdfProv", QStringLiteral("12345678"));
            ASSERT_TRUE(t.post());
        }
        // A year of two digits, as an older program may have stored it.
        store::DbfTable &separators = main->database().table(6);
        ASSERT_TRUE(separators.first() && separators.edit());
        separators.setValue(u"RokDoProv", QStringLiteral("99"));
        ASSERT_TRUE(separators.post());
    }
};

TEST_F(PostPaths, EveryWayOfLeavingTheRecordIsRefusedByTheSameCheck)
{
    const QString shortIdentifier = QStringLiteral("ČKÚ_IČP_R nemá 9 znaků.");
    const struct
    {
        int tab;
        const char *edit;
        const char *typed;
        QString message;
    } sheets[] = {
        {2, "DBEdit2", "123456789", QStringLiteral("Poslední znak ČKÚ_IČP_R musí být \"1\".")},
        {3, "DBEdit3", "100", QStringLiteral("Číslo zařízení (uk.29) není v rozsahu 001-099.")},
        {4, "DBEdit4", "7", shortIdentifier},
        {5, "DBEdit4", "7", shortIdentifier},
        {6, "DBEditStupen", "2", store::kYearMessage}, // the year stored before, the focus never in it
        {6, "DBEdit7", "98", store::kYearMessage},
        {7, "DBEdit13", ".", QStringLiteral("\".\" není platné číslo.")},
        {8, "DBEditEvCMer", "7", shortIdentifier},
    };
    using Path = std::function<void(SheetFrame *)>;
    const auto key = [](int k, Qt::KeyboardModifiers m) { return Path([k, m](SheetFrame *) { press(k, m); }); };
    const struct
    {
        const char *name;
        Path leave;
        bool saves; // false: the way saves nothing, and says nothing either
    } paths[] = {
        {"a click on another row of the list",
         [](SheetFrame *s) {
             QTableView *list = s->listGrid();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
         },
         true},
        {"Down in the list",
         [](SheetFrame *s) {
             s->listGrid()->setFocus(Qt::TabFocusReason);
             QCoreApplication::processEvents();
             if (focused() == s->listGrid())
                 press(Qt::Key_Down);
         },
         true},
        {"the navigator's save", [](SheetFrame *s) { gui::click(s, DBNavigator::Post); }, true},
        {"the navigator's next", [](SheetFrame *s) { gui::click(s, DBNavigator::Next); }, true},
        {"Ctrl+S", key(Qt::Key_S, Qt::ControlModifier), true},
        {"Ctrl+Down", key(Qt::Key_Down, Qt::ControlModifier), true},
        {"Ctrl+Up", key(Qt::Key_Up, Qt::ControlModifier), true},
        {"Ctrl+Shift+Down", key(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier), true},
        {"Ctrl+Shift+Up", key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier), true},
        {"Seřadit", [](SheetFrame *s) { QTest::mouseClick(s->sortButton(), Qt::LeftButton); }, true},
        {"closing, Ano",
         [this](SheetFrame *s) {
             dialogs.answers = {ui::MsgResult::Yes};
             s->close();
         },
         true},
        {"Ctrl+PgDown", key(Qt::Key_PageDown, Qt::ControlModifier), false},
    };
    for (const auto &sheet : sheets) {
        SCOPED_TRACE(sheet.tab);
        const QByteArray stored = tableBytes(sheet.tab);
        onSheet<SheetFrame>(sheet.tab, [&](SheetFrame *s) {
            auto *edit = gui::control<DBEdit>(s, QString::fromLatin1(sheet.edit));
            for (const auto &path : paths) {
                SCOPED_TRACE(path.name);
                gui::type(edit, QString::fromLatin1(sheet.typed));
                ASSERT_TRUE(s->Dbf1->isEditing());
                dialogs.messages.clear();
                path.leave(s);
                EXPECT_TRUE(s->isVisible());
                EXPECT_TRUE(s->Dbf1->isEditing());
                EXPECT_EQ(s->Dbf1->row(), 0);
                EXPECT_EQ(s->listGrid()->currentIndex().row(), 0);
                EXPECT_EQ(tableBytes(sheet.tab), stored);
                if (path.saves) {
                    EXPECT_TRUE(dialogs.messageTexts().contains(sheet.message)) << dialogs.messageTexts().join(u'|').toStdString();
                    EXPECT_LE(dialogs.messageTexts().count(sheet.message), 2) << dialogs.messageTexts().join(u'|').toStdString();
                }
                gui::click(s, DBNavigator::Cancel);
                ASSERT_FALSE(s->Dbf1->isEditing());
            }
        });
    }
}

} // namespace
