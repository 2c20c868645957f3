// What only a real X server shows: the drop-down's popup as the window system places it, the
// middle-click paste of X11's selection, the titles the window manager is given and where it puts
// the windows' frames. Run under Xvfb with QT_QPA_PLATFORM=xcb (scripts/x11-tests.sh, with a
// window manager, on the users' smallest screens); on another platform the tests are skipped, and
// those of the frames without a window manager.

#include "support/ProgramFixture.h"

#include "sheets/TFormOdlucovac.h"
#include "sheets/TFormPaliva.h"
#include "sheets/TFormProvozovna.h"
#include "sheets/TFormMereni.h"
#include "sheets/TFormVyduchEmise.h"
#include "sheets/TFormZarizeni.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBComboBox.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBNavigator.h"
#include "ui/TableModel.h"
#include "ui/WindowPlace.h"
#include "store/SheetChecks.h"

#include <QClipboard>
#include <QComboBox>
#include <QMessageBox>
#include <QTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QTableView>
#include <QToolButton>

namespace {

// A window manager runs on the display: it frames the windows and places their frames.
bool windowManagerRuns()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    return xprop.waitForFinished(5000) && QString::fromUtf8(xprop.readAllStandardOutput()).contains(u'#');
}

// The window's frame as the window manager has put it, once it has told where.
QRect frameOnScreen(QWidget *window)
{
    // A manager that draws no frame never tells: the geometry is then taken as it stands.
    (void)QTest::qWaitFor([&] { return window->frameGeometry() != window->geometry(); }, 2000);
    QTest::qWait(100);
    return window->frameGeometry();
}

std::string rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

class X11 : public ProgramFixture
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != u"xcb")
            GTEST_SKIP() << "needs QT_QPA_PLATFORM=xcb and a display";
        ProgramFixture::SetUp();
        makeDatabaseWithOneEstablishment();
        startProgram();
        frameOnScreen(main.get()); // as a user's first click comes after the window manager framed it
    }
    template <typename Screen>
    void onScreen(int panel, std::function<void(Screen *)> steps)
    {
        dialogs.screens.prepend(drive<Screen>(std::move(steps)));
        QTest::mouseClick(main->PanelTab[panel], Qt::LeftButton);
    }
};

// Opens the drop-down with the mouse, as a user does.
QWidget *dropDown(ui::DBLookupComboBox *box)
{
    box->window()->activateWindow();
    (void)QTest::qWaitForWindowActive(box->window());
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QWidget *popup = box->view()->window();
    (void)QTest::qWaitForWindowExposed(popup);
    // The box takes no release for a double-click's time after it dropped down.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    return popup;
}

// Every drop-down opens as a list that shows its rows whole, its columns side by side and
// wide enough for their texts, below or above the box; a click on a row chooses it.
void expectReadableAndChoose(ui::DBLookupComboBox *box, int row)
{
    SCOPED_TRACE(box->objectName().toStdString());
    box->parentWidget()->ensurePolished();
    QWidget *popup = dropDown(box);
    ASSERT_TRUE(popup->isVisible());
    auto *view = static_cast<QTableView *>(box->view());
    const int rows = std::min(box->maxVisibleItems(), box->model()->rowCount());
    const int rowHeight = view->rowHeight(0);
    EXPECT_GE(rowHeight, box->fontMetrics().height());
    // All its rows, unless the screen is too small for them: then it fills its side of the box.
    const QRect area = box->screen()->availableGeometry();
    if (popup->geometry().bottom() < area.bottom() && popup->geometry().top() > area.top()) {
        EXPECT_GE(view->viewport()->height(), rows * rowHeight);
    }
    EXPECT_LT(view->viewport()->height(), (rows + 2) * rowHeight);
    int shown = 0;
    for (int c = 0; c < box->model()->columnCount(); ++c) {
        if (view->isColumnHidden(c))
            continue;
        ++shown;
        EXPECT_GE(view->columnWidth(c), static_cast<QAbstractItemView *>(view)->sizeHintForColumn(c)) << c;
        EXPECT_LE(view->columnViewportPosition(c) + view->columnWidth(c), view->viewport()->width()) << c;
    }
    EXPECT_GE(shown, 2);
    EXPECT_TRUE(box->screen()->availableGeometry().contains(popup->geometry()));
    const QRect boxOnScreen(box->mapToGlobal(QPoint()), box->size());
    EXPECT_TRUE(popup->geometry().top() >= boxOnScreen.bottom() || popup->geometry().bottom() <= boxOnScreen.top());
    // Choose with the mouse.
    view->scrollTo(view->model()->index(row, 0));
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::qWait(50);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(box->currentIndex(), row);
}

TEST_F(X11, DropDownsOpenAsReadableListsAndAClickChooses)
{
    onScreen<sheets::TFormProvozovna>(2, [](sheets::TFormProvozovna *s) {
        QTest::mouseClick(s->navigator()->button(ui::DBNavigator::Insert), Qt::LeftButton);
        // An identifier the drop-downs can be reached from.
        QTest::keyClick(s->DBEdit2, Qt::Key_Home);
        QTest::keyClicks(s->DBEdit2, QStringLiteral("223456781"));
        for (ui::DBLookupComboBox *box : {s->DBLookupComboBox2, s->Stav.lookup, s->Skladba[0].lookup})
            expectReadableAndChoose(box, 1);
        const auto *model = static_cast<ui::TableModel *>(s->DBLookupComboBox2->model());
        EXPECT_EQ(s->Dbf1->value(u"NUTS"), model->storedValue(1, model->columnCount() - 1));
        EXPECT_EQ(s->Dbf1->value(u"CKO"), s->DbfCisA->value(u"PUV"));
    });
    onScreen<sheets::TFormZarizeni>(3, [](sheets::TFormZarizeni *s) {
        QTest::mouseClick(s->navigator()->button(ui::DBNavigator::Insert), Qt::LeftButton);
        for (ui::DBLookupComboBox *box : {s->DBLookupComboBox1, s->DBLookupComboBox43, s->KatKatal.lookup})
            expectReadableAndChoose(box, box == s->DBLookupComboBox1 ? 0 : 1);
        EXPECT_EQ(s->Dbf1->value(u"IdfProv"), QStringLiteral("123456781"));
    });
}

// The unit list of the fuels sheet changes its code list with the fuel: dropped down again, it
// is sized for the rows of the list it shows now.
TEST_F(X11, ADropDownWhoseListChangedOpensReadable)
{
    onScreen<sheets::TFormPaliva>(4, [](sheets::TFormPaliva *s) {
        QTest::mouseClick(s->navigator()->button(ui::DBNavigator::Insert), Qt::LeftButton);
        QTest::keyClick(s->DBEdit2, Qt::Key_Down); // the establishment, from the drop-down under the identifier
        ASSERT_EQ(s->Dbf1->value(u"IdfProv"), QStringLiteral("123456781"));
        const auto *fuels = static_cast<ui::TableModel *>(s->DBLookupComboBox2->model());
        const int keyColumn = fuels->columnCount() - 1;
        for (const char *fuel : {"103", "301", "103"}) {
            SCOPED_TRACE(fuel);
            expectReadableAndChoose(s->DBLookupComboBox2, fuels->findRow(keyColumn, QString::fromLatin1(fuel)));
            expectReadableAndChoose(s->DBLookupComboBox3, 1);
        }
    });
}

// The middle button pastes X11's selection: through the edit's filter, and into the record.
TEST_F(X11, AMiddleClickPastePassesTheFilterAndCanBeSaved)
{
    onScreen<sheets::TFormProvozovna>(2, [](sheets::TFormProvozovna *s) {
        QTest::mouseClick(s->navigator()->button(ui::DBNavigator::Insert), Qt::LeftButton);
        QTest::keyClick(s->DBEdit2, Qt::Key_Home);
        QTest::keyClicks(s->DBEdit2, QStringLiteral("123456781"));
        QTest::mouseClick(s->navigator()->button(ui::DBNavigator::Post), Qt::LeftButton);
        ASSERT_EQ(s->Dbf1->state(), store::DbfTable::State::Browse);
        const struct
        {
            ui::DBEdit *edit;
            const char *field;
            QString selection;
            QString stored;
        } cases[] = {{s->DBEditPSC, "PSC", QStringLiteral("25a6-01"), QStringLiteral("25601")},
                     {s->DBEditObec, "Obec", QStringLiteral("Benešov"), QStringLiteral("Benešov")}};
        for (const auto &c : cases) {
            QGuiApplication::clipboard()->setText(c.selection, QClipboard::Selection);
            QTest::qWait(50);
            QTest::mouseClick(c.edit, Qt::MiddleButton, {}, c.edit->rect().center());
            EXPECT_EQ(c.edit->text(), c.stored) << c.field;
            EXPECT_TRUE(s->navigator()->button(ui::DBNavigator::Post)->isEnabled()) << c.field;
            QTest::mouseClick(s->navigator()->button(ui::DBNavigator::Post), Qt::LeftButton);
            EXPECT_EQ(s->Dbf1->value(QString::fromLatin1(c.field)), c.stored) << c.field;
        }
    });
}

// The title the window manager shows, as xprop reads it.
QString titleOnScreen(QWidget *window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                          QStringLiteral("_NET_WM_NAME")});
    if (!xprop.waitForFinished(5000))
        return QStringLiteral("(xprop failed)");
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const qsizetype quote = out.indexOf(u'"');
    return quote < 0 ? out : out.mid(quote + 1).chopped(1);
}

TEST_F(X11, WindowTitlesAreTheCaptionsAlone)
{
    QTest::qWait(100);
    EXPECT_EQ(titleOnScreen(main.get()), main->windowTitle());
    onScreen<sheets::TFormProvozovna>(2, [](sheets::TFormProvozovna *s) {
        QTest::qWait(100);
        EXPECT_EQ(titleOnScreen(s), QStringLiteral("A. Provozovny"));
    });
}

// The decorations and functions the window asks of the window manager (_MOTIF_WM_HINTS: flags,
// functions, decorations).
QList<quint32> motifHints(QWidget *window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                          QStringLiteral("_MOTIF_WM_HINTS")});
    if (!xprop.waitForFinished(5000))
        return {};
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    const qsizetype equals = out.indexOf(u'=');
    QList<quint32> values;
    if (equals < 0)
        return values;
    for (const QString &v : out.mid(equals + 1).split(u','))
        values.append(v.trimmed().toUInt(nullptr, 0));
    return values;
}

TEST_F(X11, TheMainWindowOffersNoMaximizing)
{
    QTest::qWait(100);
    const QList<quint32> hints = motifHints(main.get());
    ASSERT_GE(hints.size(), 3) << "no _MOTIF_WM_HINTS";
    const quint32 functionsGiven = 1u << 0, decorationsGiven = 1u << 1;
    const quint32 maximizeFunction = 1u << 4, maximizeDecoration = 1u << 6, minimizeDecoration = 1u << 5;
    ASSERT_TRUE(hints[0] & functionsGiven);
    ASSERT_TRUE(hints[0] & decorationsGiven);
    EXPECT_FALSE(hints[1] & maximizeFunction);
    EXPECT_FALSE(hints[2] & maximizeDecoration);
    EXPECT_TRUE(hints[2] & minimizeDecoration);
}

class Frames : public X11
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != u"xcb")
            GTEST_SKIP() << "needs QT_QPA_PLATFORM=xcb and a display";
        if (!windowManagerRuns())
            GTEST_SKIP() << "needs a window manager (scripts/x11-tests.sh starts one)";
        ProgramFixture::SetUp();
        useSampleDatabase();
        startProgram();
        frameOnScreen(main.get());
    }
};

// Each sheet's first opening, under the window manager: its frame, title bar included, 20 pixels
// from the screen's top left and within the screen.
TEST_F(Frames, EverySheetOpensWithItsFrameTwentyPixelsFromTheTopLeft)
{
    for (int tab = 2; tab <= 8; ++tab) {
        SCOPED_TRACE(tab);
        openScreen<ui::SheetFrame>(tab, [](ui::SheetFrame *s) {
            const QRect frame = frameOnScreen(s);
            const QRect area = ui::availableArea(s);
            EXPECT_TRUE(area.contains(frame)) << rectText(frame) << " in " << rectText(area);
            // To a pixel: the screen's pixels are not the program's at a scale.
            EXPECT_LE((frame.topLeft() - (area.topLeft() + QPoint(20, 20))).manhattanLength(), 2) << rectText(frame);
            EXPECT_GT(s->geometry().top(), frame.top()); // the title bar above the window, on the screen
        });
    }
}

TEST_F(Frames, TheDialogsOpenWithinTheScreen)
{
    const auto inside = [](QDialog *d) {
        const QRect frame = frameOnScreen(d);
        EXPECT_TRUE(ui::availableArea(d).contains(frame)) << d->objectName().toStdString() << " " << rectText(frame);
        return int(QDialog::Rejected);
    };
    dialogs.screens = {inside};
    QTest::mouseClick(main->PanelTab[1], Qt::LeftButton);
    dialogs.screens = {inside};
    main->LabelTiskClick();
    dialogs.screens = {inside};
    main->Label26Click();
    dialogs.screens = {inside};
    main->Label9Click();
    EXPECT_EQ(dialogs.executed, (QStringList{QStringLiteral("FormProvozovatel"), QStringLiteral("FormTisk"),
                                             QStringLiteral("FormSumace"), QStringLiteral("FormStruk")}));
}

// The pollutant tree of sheets F and G leaves the row being chosen and its "<" ">" in view, with
// the panel scrolled to its top and to its bottom.
TEST_F(Frames, ThePollutantTreeLeavesTheRowAndItsPagingInView)
{
    const auto check = [this](auto *s, QWidget *row, const QList<QWidget *> &paging) {
        for (const bool bottom : {false, true}) {
            SCOPED_TRACE(bottom ? "scrolled down" : "scrolled up");
            QScrollBar *bar = s->scrollArea()->verticalScrollBar();
            bar->setValue(bottom ? bar->maximum() : 0);
            QCoreApplication::processEvents();
            QRect frame;
            dialogs.screens.prepend([&](QDialog *d) {
                frame = frameOnScreen(d);
                return int(QDialog::Rejected);
            });
            gui::click(s->BitBtn2);
            ASSERT_TRUE(frame.isValid());
            EXPECT_TRUE(ui::availableArea(s).contains(frame)) << rectText(frame);
            for (QWidget *w : QList<QWidget *>{row} + paging) {
                const QRect onScreen(w->mapToGlobal(QPoint(0, 0)), w->size());
                EXPECT_FALSE(frame.intersects(onScreen))
                    << w->objectName().toStdString() << " " << rectText(onScreen) << " under " << rectText(frame);
            }
        }
    };
    openScreen<sheets::TFormVyduchEmise>(7, [&](sheets::TFormVyduchEmise *s) {
        frameOnScreen(s);
        check(s, s->BitBtn2->parentWidget(), {s->SpeedButton1, s->SpeedButton2});
    });
    openScreen<sheets::TFormMereni>(8, [&](sheets::TFormMereni *s) {
        frameOnScreen(s);
        check(s, s->BitBtn2->parentWidget(), {s->SpeedButton1, s->SpeedButton2});
    });
}

// Message boxes as the user meets them: real modal windows, each closed a moment after it
// opens, so that the window under them loses and regains the activation as it does on a desktop.
class RealBoxes : public ScriptedDialogs
{
public:
    ui::MsgResult message(QWidget *parent, const QString &text, ui::MsgIcon icon, ui::MsgButtons buttons) override
    {
        const ui::MsgResult answer = ScriptedDialogs::message(parent, text, icon, buttons);
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Chyba"), text, QMessageBox::Ok, parent);
        QTimer::singleShot(300, &box, &QMessageBox::accept);
        box.exec();
        return answer;
    }
};

// A year the check refuses is not saved by a click on another row of the list, nor by
// "Seřadit": after the message the record stays in editing, on its row, and the message comes
// once. (Before, on X11, the focus came back to the year only after the box had closed, the
// save's check missed it and the other record was shown.)
TEST_F(X11, AClickThatWouldLeaveARefusedYearSavesNothing)
{
    store::DbfTable &t = main->database().table(6);
    for (const char *number : {"001", "002"}) {
        ASSERT_TRUE(t.append());
        t.setValue(u"IdfProv", QStringLiteral("123456781"));
        t.setValue(u"CisOdl", QString::fromLatin1(number));
        ASSERT_TRUE(t.post());
    }
    RealBoxes boxes;
    boxes.screens.append(drive<sheets::TFormOdlucovac>([&](sheets::TFormOdlucovac *s) {
        s->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(s));
        s->Dbf1->first();
        const struct
        {
            const char *name;
            std::function<void()> click;
        } clicks[] = {
            {"a row of the list",
             [s] {
                 QTableView *list = s->listGrid();
                 QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
             }},
            {"Seřadit", [s] { QTest::mouseClick(s->sortButton(), Qt::LeftButton); }},
        };
        for (const auto &c : clicks) {
            SCOPED_TRACE(c.name);
            s->DBEdit7->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(s->DBEdit7, QStringLiteral("99"));
            ASSERT_TRUE(s->Dbf1->isEditing());
            boxes.messages.clear();
            c.click();
            QTest::qWait(800);
            EXPECT_EQ(boxes.messageTexts(), QStringList{store::kYearMessage});
            EXPECT_TRUE(s->Dbf1->isEditing());
            EXPECT_EQ(s->Dbf1->row(), 0);
            EXPECT_EQ(s->DBEdit7->text(), QStringLiteral("99"));
            QTest::mouseClick(s->navigator()->button(ui::DBNavigator::Cancel), Qt::LeftButton);
        }
    }));
    QTest::mouseClick(main->PanelTab[6], Qt::LeftButton);
    t.first();
    EXPECT_EQ(t.value(u"RokDoProv"), QString());
}

} // namespace

namespace {

// Esc in an open drop-down closes the list and nothing more: the edit of the record stays, as
// the user pressed the key only to close what was opened.
TEST_F(X11, EscInAnOpenDropDownClosesItAndKeepsTheEdit)
{
    onScreen<sheets::TFormZarizeni>(3, [](sheets::TFormZarizeni *s) {
        QTest::mouseClick(s->navigator()->button(ui::DBNavigator::Insert), Qt::LeftButton);
        expectReadableAndChoose(s->DBLookupComboBox1, 0);
        expectReadableAndChoose(s->DBLookupComboBox43, 0); // a combustion device, with row 37a
        ASSERT_TRUE(s->Dbf1->isEditing());
        ASSERT_TRUE(s->DBComboBoxPSELCP->isVisible());
        for (ui::DBEdit *number : {s->DBEdit3, s->DBEdit4}) {
            number->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(number, QStringLiteral("001"));
        }
        for (QComboBox *box : {static_cast<QComboBox *>(s->DBComboBoxPSELCP),
                               static_cast<QComboBox *>(s->DBLookupComboBox43)}) {
            SCOPED_TRACE(box->objectName().toStdString());
            s->scrollArea()->ensureWidgetVisible(box);
            QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
            box->window()->activateWindow();
            (void)QTest::qWaitForWindowActive(box->window());
            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
            QWidget *popup = box->view()->window();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
            QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
            // Where the X server sends the key: to the window that has its focus.
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
            QTest::qWait(100);
            EXPECT_FALSE(popup->isVisible());
            EXPECT_TRUE(s->Dbf1->isEditing());
            EXPECT_EQ(s->Dbf1->value(u"IdfProv"), QStringLiteral("123456781"));
        }
    });
}

} // namespace
