// Where the windows open on the smallest screens the users have: run on an offscreen screen of
// 1024×768, and of 1400×1000 at a scale of 1.5 (CTest registers both). Every window opens inside
// the screen's available area; a sheet opens 20 pixels from its top left with its list and
// "Seřadit" in view and its fields scrolling down only.

#include "support/ProgramFixture.h"

#include "sheets/TFormVyberNad.h"
#include "sheets/TFormVyduchEmise.h"
#include "sheets/TFormPaliva.h"
#include "summary/TFormStruk.h"
#include "summary/TFormSumace.h"
#include "print/TFormTisk.h"
#include "ui/DBGrid.h"
#include "ui/Dialogs.h"
#include "ui/SheetFrame.h"
#include "ui/TFormProgres.h"
#include "ui/TFormVyberCis.h"
#include "ui/WindowPlace.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

namespace {

std::string rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

::testing::AssertionResult insideTheScreen(const QWidget *window)
{
    const QRect area = ui::availableArea(window);
    const QRect frame = window->frameGeometry();
    if (area.contains(frame))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << window->objectName().toStdString() << " at " << rectText(frame)
                                         << " outside " << rectText(area);
}

// The widget is shown whole within its window.
::testing::AssertionResult wholeInItsWindow(const QWidget *w)
{
    const QRect inWindow(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    if (w->isVisible() && w->window()->rect().contains(inWindow))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << w->objectName().toStdString() << " at " << rectText(inWindow) << " of "
                                         << rectText(w->window()->rect());
}

class WindowGeometry : public ProgramFixture
{
protected:
    void SetUp() override
    {
        // The screen CTest asked for, not the offscreen platform's default one.
        const QString asked = qEnvironmentVariable("VELT_TEST_SCREEN");
        if (!asked.isEmpty()) {
            const QStringList size = asked.section(u'@', 0, 0).split(u'x');
            const double scale = asked.contains(u'@') ? asked.section(u'@', 1).toDouble() : 1.0;
            const QScreen *screen = QGuiApplication::primaryScreen();
            ASSERT_NEAR(screen->geometry().width() * screen->devicePixelRatio(), size.at(0).toInt(), 1);
            ASSERT_NEAR(screen->geometry().height() * screen->devicePixelRatio(), size.at(1).toInt(), 1);
            ASSERT_NEAR(screen->devicePixelRatio(), scale, 0.01);
        }
        ProgramFixture::SetUp();
        useSampleDatabase();
        startProgram();
    }
};

TEST_F(WindowGeometry, TheMainWindowOpensInTheMiddleOfTheScreen)
{
    EXPECT_TRUE(insideTheScreen(main.get()));
    const QPoint off = main->frameGeometry().center() - ui::availableArea(main.get()).center();
    EXPECT_LE(off.manhattanLength(), 4);
}

// Every sheet, in every layout its records give it (B1 and B2, C1 and C2).
TEST_F(WindowGeometry, EverySheetFitsWithItsListAndSortButtonAndItsFieldsScrollOnlyDown)
{
    for (int tab = 2; tab <= 8; ++tab) {
        SCOPED_TRACE(tab);
        openScreen<ui::SheetFrame>(tab, [](ui::SheetFrame *s) {
            const QRect area = ui::availableArea(s);
            EXPECT_TRUE(insideTheScreen(s));
            EXPECT_EQ(s->frameGeometry().topLeft(), area.topLeft() + QPoint(20, 20));
            const int records = s->listGrid()->model()->rowCount();
            ASSERT_GT(records, 0);
            for (int row = 0; row < records; ++row) {
                s->listGrid()->selectRow(row);
                QCoreApplication::processEvents();
                SCOPED_TRACE(s->windowTitle().toStdString());
                EXPECT_TRUE(wholeInItsWindow(s->listGrid()));
                EXPECT_TRUE(wholeInItsWindow(s->sortButton()));
                EXPECT_TRUE(wholeInItsWindow(s->navigator()));
                EXPECT_EQ(s->scrollArea()->horizontalScrollBar()->maximum(), 0)
                    << "fields " << s->fieldsPanel()->minimumSizeHint().width() << " wide in "
                    << s->scrollArea()->viewport()->width();
                // The list shows its columns whole.
                EXPECT_EQ(s->listGrid()->horizontalScrollBar()->maximum(), 0);
            }
        });
    }
}

TEST_F(WindowGeometry, TheOperatorSheetOpensCentredOnTheMainWindow)
{
    openScreen<QDialog>(1, [this](QDialog *s) {
        EXPECT_TRUE(insideTheScreen(s));
        const QRect area = ui::availableArea(s);
        // Centred as far as the screen leaves room: on a narrow screen it stands at its edge.
        const QPoint want = main->frameGeometry().center() - QPoint(s->frameGeometry().width() / 2, s->frameGeometry().height() / 2);
        const int x = std::clamp(want.x(), area.left(), area.right() - s->frameGeometry().width() + 1);
        const int y = std::clamp(want.y(), area.top(), area.bottom() - s->frameGeometry().height() + 1);
        EXPECT_LE((s->frameGeometry().topLeft() - QPoint(x, y)).manhattanLength(), 2);
        for (QWidget *w : s->findChildren<QLineEdit *>())
            EXPECT_TRUE(wholeInItsWindow(w));
    });
}

// The device picker and the code picker from the lowest-standing fields of the sheets: the fuels'
// device slots, the stacks' source and its pollutant code.
TEST_F(WindowGeometry, ThePickersOpenInsideTheScreen)
{
    openScreen<sheets::TFormPaliva>(4, [this](sheets::TFormPaliva *s) {
        dialogs.screens.prepend([](QDialog *d) {
            EXPECT_TRUE(insideTheScreen(d));
            return int(QDialog::Rejected);
        });
        QTest::mouseDClick(s->findChild<QWidget *>(QStringLiteral("DBEditCisZarX1")), Qt::LeftButton);
        QTest::qWait(20);
        EXPECT_TRUE(dialogs.executed.contains(QStringLiteral("FormVyberNad")));
    });
    openScreen<sheets::TFormVyduchEmise>(7, [this](sheets::TFormVyduchEmise *s) {
        dialogs.screens.prepend([](QDialog *d) {
            EXPECT_TRUE(insideTheScreen(d));
            return int(QDialog::Rejected);
        });
        gui::click(s->SpeedButton3);
        gui::Placed placed;
        dialogs.screens.prepend([&](QDialog *d) {
            placed = gui::placed(d, s->BitBtn2->parentWidget());
            return int(QDialog::Rejected);
        });
        // Scrolled down as far as the panel goes, where the code stands lowest on the screen.
        s->scrollArea()->verticalScrollBar()->setValue(s->scrollArea()->verticalScrollBar()->maximum());
        gui::click(s->BitBtn2);
        EXPECT_TRUE(gui::opensUnder(placed, 350));
    });
}

TEST_F(WindowGeometry, ThePrintMenuItsPreviewTheSumsTheStructureAndTheProgressWindowFit)
{
    dialogs.screens.prepend([](QDialog *d) {
        EXPECT_TRUE(insideTheScreen(d));
        return int(QDialog::Rejected);
    });
    main->LabelTiskClick();

    // The sums: the window and its six columns whole.
    dialogs.screens.prepend([](QDialog *d) {
        EXPECT_TRUE(insideTheScreen(d));
        auto *grid = d->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
        return int(QDialog::Rejected);
    });
    main->Label26Click();
    dialogs.screens.prepend([](QDialog *d) {
        EXPECT_TRUE(insideTheScreen(d));
        return int(QDialog::Rejected);
    });
    main->Label9Click();
    EXPECT_TRUE(dialogs.executed.contains(QStringLiteral("FormSumace")));
    EXPECT_TRUE(dialogs.executed.contains(QStringLiteral("FormStruk")));

    main->FormProgres->setCaption(QStringLiteral("Počítám emise ..."));
    main->FormProgres->show();
    EXPECT_TRUE(insideTheScreen(main->FormProgres));
    main->FormProgres->close();

    // The preview as the program shows it, closed as soon as it is up.
    ui::DialogBackend *scripted = ui::Dialogs::backend();
    ui::Dialogs::setBackend(nullptr);
    QRect previewFrame;
    QTimer::singleShot(0, [&] {
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
            previewFrame = preview->frameGeometry();
            preview->reject();
        }
    });
    QPrinter printer;
    ui::Dialogs::preview(main.get(), &printer, [](QPrinter *) {});
    ui::Dialogs::setBackend(scripted);
    EXPECT_TRUE(ui::availableArea(main.get()).contains(previewFrame)) << rectText(previewFrame);
}

} // namespace
