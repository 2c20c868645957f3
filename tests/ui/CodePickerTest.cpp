/*
 * Drives the code picker dialog over a small code table and checks what it hands back. SetUp
 * writes and opens the table, and each test queues a script in dialogs that selects a node and
 * presses a button while the picker runs. The result has three forms: no value when the pick is
 * cancelled, an empty string for a heading, and text starting with the code for a code row.
 */
#include "support/ScriptedDialogs.h"
#include "support/TestDir.h"

#include "ui/TFormVyberCis.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class CodePicker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A code row before the first heading, two groups, the second empty.
        writeTable(dir.file(QStringLiteral("Cis-V1.DBF")),
                   {{QStringLiteral("KOD"), 'C', 4, 0}, {QStringLiteral("TEXT"), 'C', 30, 0}},
                   {{QString(), QStringLiteral("Základní látky")},
                    {QStringLiteral("0001"), QStringLiteral("tuhé znečišťující látky")},
                    {QStringLiteral("0004"), QStringLiteral("oxid siřičitý")},
                    {QString(), QStringLiteral("Ostatní")}});
        // Opened once and shared by every pick in the test, so the table stays open while the
        // picker reads it.
        list.setFileName(dir.file(QStringLiteral("Cis-V1.DBF")));
        list.setReadOnly(true);
        ASSERT_TRUE(list.open());
    }
    // Shows the picker, runs the steps in it and returns its result.
    std::optional<QString> pickWith(std::function<void(ui::TFormVyberCis *)> steps, int expand = -1)
    {
        // Replaces any script left from an earlier pick. The result is read after the steps, so it
        // carries what their click set.
        dialogs.screens = {[steps](QDialog *d) {
            steps(static_cast<ui::TFormVyberCis *>(d));
            return d->result();
        }};
        picker.setTreeMode(true);
        return picker.pick(nullptr, {.list = &list, .refill = true, .expand = expand});
    }
    // Searches all levels for the exact label, which for a code row is code, space, text. No match
    // gives null, and the tests use the pointer unchecked, so labels must follow the rows in
    // SetUp.
    QTreeWidgetItem *item(const QString &label)
    {
        const auto found = picker.TreeView1->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
        return found.value(0);
    }

    // Members are destroyed in reverse order, so the picker and the table go before the directory
    // that holds the file.
    TestDir dir;
    ScriptedDialogs dialogs;
    store::DbfTable list;
    ui::TFormVyberCis picker;
};

TEST_F(CodePicker, TheTreeHasHeadingsAndCodes)
{
    picker.FillCodeTree(list);
    // Rows with an empty KOD become top-level headings; the rows with a code go under the heading
    // before them.
    ASSERT_EQ(picker.TreeView1->topLevelItemCount(), 2);
    QTreeWidgetItem *first = picker.TreeView1->topLevelItem(0);
    EXPECT_EQ(first->text(0), QStringLiteral("Základní látky"));
    ASSERT_EQ(first->childCount(), 2);
    EXPECT_EQ(first->child(1)->text(0), QStringLiteral("0004 oxid siřičitý"));
    // Filling walks the table to its end and leaves it there.
    EXPECT_TRUE(list.eof());
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Vyber"));
    EXPECT_FALSE(picker.treeMode());
}

TEST_F(CodePicker, VyberTakesTheChosenCode)
{
    // The expand position 1 passed below is the first code, 0001, so it exists and the picker is
    // shown.
    const auto result = pickWith([this](ui::TFormVyberCis *p) {
        item(QStringLiteral("0004 oxid siřičitý"))->setSelected(true);
        QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
    }, 1);
    ASSERT_TRUE(result);
    // KOD is four characters wide; what follows it in the result is not checked here.
    EXPECT_EQ(result->left(4), QStringLiteral("0004"));
}

TEST_F(CodePicker, AHeadingGivesAnEmptyResultAndNothingSelectedCancels)
{
    auto result = pickWith([this](ui::TFormVyberCis *p) {
        item(QStringLiteral("Ostatní"))->setSelected(true);
        QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
    });
    // Tests that a value is present, which holds for an empty string too.
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, QString());

    // The refill drops the heading chosen before, so the same button now finds no selection and
    // gives no value.
    result = pickWith([](ui::TFormVyberCis *p) { QTest::mouseClick(p->BitBtn1, Qt::LeftButton); });
    EXPECT_FALSE(result);

    // Here a code is selected, but the other button discards it.
    result = pickWith([this](ui::TFormVyberCis *p) {
        item(QStringLiteral("0001 tuhé znečišťující látky"))->setSelected(true);
        QTest::mouseClick(p->BitBtn2, Qt::LeftButton);
    });
    EXPECT_FALSE(result);
}

// A screen that keeps its tree between uses finds the node it chose still selected.
TEST_F(CodePicker, AKeptTreeKeepsItsSelection)
{
    ASSERT_TRUE(pickWith([this](ui::TFormVyberCis *p) {
        item(QStringLiteral("0004 oxid siřičitý"))->setSelected(true);
        QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
    }));
    QStringList selected;
    // Set up by hand because pickWith always refills, which would lose the selection under test.
    dialogs.screens = {[&](QDialog *d) {
        for (QTreeWidgetItem *i : picker.TreeView1->selectedItems())
            selected.append(i->text(0));
        QTest::mouseClick(picker.BitBtn1, Qt::LeftButton);
        return d->result();
    }};
    const auto again = picker.pick(nullptr, {.list = &list, .refill = false});
    EXPECT_EQ(selected, QStringList({QStringLiteral("0004 oxid siřičitý")}));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->left(4), QStringLiteral("0004"));
}

TEST_F(CodePicker, ADoubleClickChooses)
{
    const auto result = pickWith([this](ui::TFormVyberCis *p) {
        QTreeWidgetItem *heading = item(QStringLiteral("Ostatní"));
        // Emitting the signal selects nothing by itself, so the node is selected first.
        heading->setSelected(true);
        emit p->TreeView1->itemDoubleClicked(heading, 0);
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, QString());
}

TEST_F(CodePicker, ExpandsTheNodeAtAPositionInDepthFirstOrder)
{
    // Both start as the opposite of what is expected, so the checks fail if the script never runs.
    bool firstExpanded = false, secondCodeExpanded = true;
    pickWith([&](ui::TFormVyberCis *) {
        firstExpanded = item(QStringLiteral("Základní látky"))->isExpanded();
        secondCodeExpanded = item(QStringLiteral("Ostatní"))->isExpanded();
    }, 0);
    EXPECT_TRUE(firstExpanded);
    EXPECT_FALSE(secondCodeExpanded);
    // Position 3 is the second heading; position 4 does not exist.
    EXPECT_TRUE(picker.expandNode(3));
    // Counting depth first, the two headings and two codes take positions 0 to 3, so 4 ends the
    // pick with one error message and no dialog.
    const auto missing = pickWith([](ui::TFormVyberCis *) { ADD_FAILURE() << "the picker must not be shown"; }, 4);
    EXPECT_FALSE(missing);
    // Only the first pick of this test ran the dialog.
    EXPECT_EQ(dialogs.executed.size(), 1);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.at(0).icon, ui::MsgIcon::Error);
}

} // namespace
