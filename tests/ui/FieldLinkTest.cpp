/*
 * Drives a line edit, an item combo box and a lookup combo box that share one field of one table,
 * to check that they show the field, write user input back to it and undo input the table refuses.
 * Each test first calls open(), which writes the files, opens the tables and creates the controls;
 * until then the control pointers are null. Because the controls share the table, a value set
 * directly or through one control is expected in the others bound to that field.
 */
#include "support/Records.h"
#include "support/ScreenDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDir.h"

#include "ui/DBComboBox.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"

#include "store/DbfTable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

const store::FieldDefs kFields = {{QStringLiteral("A"), 'C', 2, 0}, {QStringLiteral("B"), 'C', 2, 0}};

// The three bound controls over a table of two fields and a list of codes.
class FieldLinkTest : public ::testing::Test
{
protected:
    void open(bool readOnly)
    {
        // A and B hold different values, so the text a control shows tells which field it is bound
        // to.
        writeTable(dir.file(QStringLiteral("t.dbf")), kFields, {record(kFields, {{"A", "1"}, {"B", "2"}})});
        writeTable(dir.file(QStringLiteral("c.dbf")), {{QStringLiteral("KOD"), 'C', 2, 0}, {QStringLiteral("TEXT"), 'C', 9, 0}},
                   {{QStringLiteral("1"), QStringLiteral("jedna")}, {QStringLiteral("2"), QStringLiteral("dvě")}});
        table.setFileName(dir.file(QStringLiteral("t.dbf")));
        table.setReadOnly(readOnly);
        list.setFileName(dir.file(QStringLiteral("c.dbf")));
        list.setReadOnly(true);
        ASSERT_TRUE(table.open());
        ASSERT_TRUE(list.open());
        edit = new ui::DBEdit(&table, QStringLiteral("A"), &window);
        items = new ui::DBComboBox(&table, QStringLiteral("A"), {QStringLiteral("1"), QStringLiteral("2")}, &window);
        lookup = new ui::DBLookupComboBox(&window);
        // KOD is matched with the field and TEXT is shown: a stored 2 appears as "dvě".
        lookup->setListSource(&list, QStringLiteral("KOD"), {QStringLiteral("KOD"), QStringLiteral("TEXT")},
                              QStringLiteral("TEXT"));
        lookup->bind(&table, QStringLiteral("A"));
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(items);
        layout->addWidget(lookup);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Focus goes only to widgets of the active window, and the tests rely on focus moving
        // between controls.
        QApplication::setActiveWindow(&window);
    }
    // Picks by zero-based row, so 0 is "1" and 1 is "2". Setting the view's current index only
    // moves the highlight; Return makes the choice.
    void chooseItem(int index)
    {
        gui::leaveTo(items);
        items->showPopup();
        items->view()->setCurrentIndex(items->model()->index(index, 0));
        QTest::keyClick(items->view(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    TestDir dir;
    ScriptedDialogs dialogs;
    store::DbfTable table, list;
    // Declared after the tables, so it is destroyed first, along with the child controls bound to
    // them.
    QWidget window;
    ui::DBEdit *edit = nullptr;
    ui::DBComboBox *items = nullptr;
    ui::DBLookupComboBox *lookup = nullptr;
};

TEST_F(FieldLinkTest, EveryControlCanBeBoundToAnotherField)
{
    open(false);
    edit->bind(&table, QStringLiteral("B"));
    items->bind(&table, QStringLiteral("B"));
    lookup->bind(&table, QStringLiteral("B"));
    EXPECT_EQ(edit->text(), QStringLiteral("2"));
    EXPECT_EQ(items->currentText(), QStringLiteral("2"));
    EXPECT_EQ(lookup->currentText(), QStringLiteral("dvě"));

    // They follow the new field only.
    ASSERT_TRUE(table.edit());
    table.setValue(u"A", QStringLiteral("2"));
    EXPECT_EQ(edit->text(), QStringLiteral("2"));
    EXPECT_EQ(lookup->currentText(), QStringLiteral("dvě"));
    table.setValue(u"B", QStringLiteral("1"));
    EXPECT_EQ(items->currentText(), QStringLiteral("1"));
    EXPECT_EQ(lookup->currentText(), QStringLiteral("jedna"));
    // Back to A=1, B=2, so choosing row 0 below really changes B from 2 to 1.
    table.cancel();

    chooseItem(0);
    EXPECT_EQ(table.value(u"B"), QStringLiteral("1"));
    EXPECT_EQ(table.value(u"A"), QStringLiteral("1"));
    gui::type(edit, QStringLiteral("7"));
    // The typed 7 is checked in B only after the focus has left the edit.
    gui::leaveTo(items);
    EXPECT_EQ(table.value(u"B"), QStringLiteral("7"));
    EXPECT_EQ(table.value(u"A"), QStringLiteral("1"));
}

TEST_F(FieldLinkTest, ATableThatRefusesEditingIsReportedByEveryControl)
{
    open(true);
    const QString refusal = QStringLiteral("jen pro čtení");
    gui::leaveTo(edit);
    QTest::keyClick(edit, Qt::Key_5);
    chooseItem(1);
    gui::choose(lookup, QStringLiteral("2"));
    // One message for each of the three attempts; a silent or repeated refusal changes the count.
    ASSERT_EQ(dialogs.messages.size(), 3) << dialogs.messageTexts().join(u'|').toStdString();
    for (const auto &m : dialogs.messages) {
        EXPECT_TRUE(m.text.contains(refusal)) << m.text.toStdString();
        EXPECT_EQ(m.icon, ui::MsgIcon::Error);
    }
    // The refused 5, "2" and "dvě" must give way to the stored value.
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    EXPECT_EQ(items->currentText(), QStringLiteral("1"));
    EXPECT_EQ(lookup->currentText(), QStringLiteral("jedna"));
    EXPECT_EQ(table.value(u"A"), QStringLiteral("1"));
}

} // namespace
