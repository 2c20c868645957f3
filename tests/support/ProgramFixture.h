#pragma once

#include "Records.h"
#include "ScreenDriver.h"
#include "ScriptedDialogs.h"
#include "TestDir.h"

#include "ui/MenuPanel.h"
#include "app/TFormMain.h"
#include "store/Schemas.h"

#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The whole program over a fresh program directory with the built code lists, its dialogs
// answered by the test.
class ProgramFixture : public ::testing::Test
{
protected:
    void SetUp() override { dir.installCodeLists(); }
    void TearDown() override
    {
        main.reset();
        QCoreApplication::processEvents();
    }

public:
    // Writes the configuration and the listed (empty) sheet tables of an operator.
    void makeDatabase(const QString &ic, std::initializer_list<int> tables);
    void startProgram();
    // The database of operator 0000000123 with every table, the establishments' one holding
    // 123456781 "Teplárna Jih".
    void makeDatabaseWithOneEstablishment();
    // The built sample database (operator 0012345678, records on every sheet).
    void useSampleDatabase();

    // A driver for a modal screen: runs the steps with the screen shown, then closes it.
    template <typename Screen>
    static std::function<int(QDialog *)> drive(std::function<void(Screen *)> steps)
    {
        return [steps](QDialog *dialog) {
            auto *screen = qobject_cast<Screen *>(dialog);
            EXPECT_NE(screen, nullptr) << "unexpected window " << dialog->objectName().toStdString();
            if (screen)
                steps(screen);
            return QDialog::Rejected;
        };
    }

    // Opens a screen from its menu tile PanelTab[tab], runs the steps with it shown and closes
    // it; fails when the tile opened no window.
    template <typename Screen>
    void openScreen(int tab, std::function<void(Screen *)> steps)
    {
        const int before = int(dialogs.executed.size());
        dialogs.screens.prepend(drive<Screen>(std::move(steps)));
        QTest::mouseClick(main->PanelTab[tab], Qt::LeftButton);
        ASSERT_GT(dialogs.executed.size(), before) << "PanelTab" << tab << " opened no window";
        dialogs.executed.removeAt(before);
    }

protected:
    QStringList visiblePanels() const;

    TestDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<app::TFormMain> main;
};

// Gives the widget the focus as the user's Tab would.
void focusTo(QWidget *widget);
// Types the text key by key, Czech letters included.
void typeText(QWidget *widget, const QString &text);
