/*
 * Acts on screens through mouse and key events, and builds the drivers that answer modal pickers.
 * The plain functions act at once on a widget already shown; the picker functions only return a
 * closure, which ScriptedDialogs::exec() runs later with the dialog it was handed.
 */
#include "ScreenDriver.h"

#include "ProgramFixture.h"

#include "sheets/TFormVyberNad.h"
#include "ui/DBEdit.h"
#include "ui/SortGrid.h"
#include "ui/TFormVyberCis.h"
#include "ui/DBLookupComboBox.h"
#include "ui/SheetFrame.h"
#include "ui/TableModel.h"

#include <QAbstractButton>
#include <QToolButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace gui {

QString caption(const QWidget *window)
{
    // Qt keeps the "[*]" placeholder in windowTitle() whether or not the window is marked as
    // modified.
    return window->windowTitle().remove(QStringLiteral("[*]"));
}

void click(QAbstractButton *button)
{
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
}

void click(ui::SheetFrame *screen, ui::DBNavigator::Button button)
{
    click(screen->navigator()->button(button));
}

void choose(ui::DBLookupComboBox *lookup, const QString &key)
{
    ASSERT_NE(lookup, nullptr);
    focusTo(lookup);
    auto *model = static_cast<ui::TableModel *>(lookup->model());
    // The key is looked up in the model's last column, while the row is then selected through
    // column 0.
    const int row = model->findRow(model->columnCount() - 1, key);
    ASSERT_GE(row, 0) << "no row " << key.toStdString();
    lookup->showPopup();
    lookup->view()->setCurrentIndex(model->index(row, 0));
    QTest::keyClick(lookup->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

void type(ui::DBEdit *edit, const QString &text)
{
    ASSERT_NE(edit, nullptr);
    focusTo(edit);
    // Selecting first lets a single Delete clear the whole edit, so the typed text does not mix
    // with the old value.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

void leaveTo(QWidget *widget)
{
    ASSERT_NE(widget, nullptr);
    focusTo(widget);
}

std::function<int(QDialog *)> choosesDevice(const QString &value, int column)
{
    return [value, column](QDialog *dialog) {
        auto *picker = qobject_cast<sheets::TFormVyberNad *>(dialog);
        // EXPECT with an explicit return, because the ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_NE(picker, nullptr) << "not the device picker";
        if (!picker)
            return int(QDialog::Rejected);
        // An empty value takes row 1 at once and the loop does not run. Otherwise the search
        // starts at row 2 and stops at the first match, so row stays -1 when nothing matches.
        int row = value.isEmpty() ? 1 : -1;
        for (int r = 2; row < 0 && r < picker->SortGrid1->gridRowCount(); ++r) {
            if (picker->SortGrid1->cell(column, r) == value)
                row = r;
        }
        EXPECT_GE(row, 1) << "the picker does not list " << value.toStdString();
        if (row < 1)
            return int(QDialog::Rejected);
        picker->SortGrid1->selectGridRow(row);
        QTest::mouseClick(picker->BitBtn1, Qt::LeftButton);
        // Reports the result the picker ended with after the click, so a picker that did not
        // accept the choice is not reported as accepted.
        return picker->result();
    };
}

std::function<int(QDialog *)> choosesCode(const QString &labelStart)
{
    return [labelStart](QDialog *dialog) {
        auto *picker = qobject_cast<ui::TFormVyberCis *>(dialog);
        EXPECT_NE(picker, nullptr) << "not the code picker";
        if (!picker)
            return int(QDialog::Rejected);
        QTreeWidgetItem *found = nullptr;
        // The iterator visits nodes at every depth, and the first label that matches ends the
        // walk.
        for (QTreeWidgetItemIterator it(picker->TreeView1); *it && !found; ++it) {
            if ((*it)->text(0).startsWith(labelStart))
                found = *it;
        }
        EXPECT_NE(found, nullptr) << "the tree has no " << labelStart.toStdString();
        if (!found)
            return int(QDialog::Rejected);
        // Clears any selection the picker opened with, so that the wanted node is the only one
        // selected.
        picker->TreeView1->clearSelection();
        found->setSelected(true);
        QTest::mouseClick(picker->BitBtn1, Qt::LeftButton);
        return picker->result();
    };
}

std::function<int(QDialog *)> cancels()
{
    return [](QDialog *) { return int(QDialog::Rejected); };
}

} // namespace gui
