/*
 * Builds the program's main menu and runs what its entries start. The constructor lays out the
 * panels and hooks the database's callbacks, createWindows makes the other screens, and the first
 * showing settles an interrupted run, reads the configured number and opens the tables. From then
 * on m_db and m_noDatabase decide through UpdateMenu which entries can be seen. A sheet entry goes
 * through openSheet, which holds the screen's code lists open while the screen runs. createWindows
 * has to run before the menu is used, because some handlers go straight to the screens it makes.
 */
#include "TFormMain.h"

#include "MenuPanel.h"
#include "TFormParamPrevodu.h"
#include "TFormVlozIC.h"

#include "print/TFormTisk.h"
#include "sheets/TFormMereni.h"
#include "sheets/TFormProvozovatel.h"
#include "sheets/TFormProvozovna.h"
#include "sheets/TFormPaliva.h"
#include "sheets/TFormVyberNad.h"
#include "sheets/TFormOdlucovac.h"
#include "sheets/TFormSurVyrTep.h"
#include "sheets/TFormVyduchEmise.h"
#include "sheets/TFormZarizeni.h"
#include "summary/TFormStruk.h"
#include "summary/TFormSumace.h"
#include "ui/DBEdit.h"
#include "ui/Dialogs.h"
#include "ui/TFormProgres.h"
#include "ui/TFormVyberCis.h"

#include "store/Config.h"
#include "store/Recovery.h"
#include "store/DbfTable.h"
#include "store/Schemas.h"
#include "store/Paths.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QScreen>
#include <QVBoxLayout>

namespace app {

namespace {

const QString kFreshIC = QStringLiteral("0000000000");

} // namespace

TFormMain::TFormMain()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Provozní evidence zdrojů znečišťování ovzduší, VELT 2008"));

    // Entry i becomes PanelTab[i + 1], so the order here must follow the table numbers 1 to 8 that
    // UpdateMenu and the handlers use.
    const struct
    {
        const char *name;
        QStringList lines;
    } tabs[8] = {
        {"PanelTab1", {QStringLiteral("LIST A"), QStringLiteral("Provozovatel")}},
        {"PanelTab2", {QStringLiteral("LIST A"), QStringLiteral("Provozovna")}},
        {"PanelTab3", {QStringLiteral("LIST B1/B2"), QStringLiteral("Zařízení")}},
        {"PanelTab4", {QStringLiteral("LIST C1/C2"), QStringLiteral("Paliva")}},
        {"PanelTab5", {QStringLiteral("LIST D"), QStringLiteral("Suroviny, výrobky")}},
        {"PanelTab6", {QStringLiteral("LIST E"), QStringLiteral("Odlučovače")}},
        {"PanelTab7", {QStringLiteral("LIST F"), QStringLiteral("Emise")}},
        {"PanelTab8", {QStringLiteral("LIST G"), QStringLiteral("Měření")}},
    };
    auto *sheets = new QGridLayout;
    sheets->setSpacing(8);
    for (int i = 0; i < 8; ++i) {
        PanelTab[i + 1] = new MenuPanel(QString::fromLatin1(tabs[i].name), tabs[i].lines, this);
        // Three entries to a row: i = 7 gives row 2, column 1, which leaves the ninth cell (2, 2)
        // to PanelTisk.
        sheets->addWidget(PanelTab[i + 1], i / 3, i % 3);
    }
    PanelTisk = new MenuPanel(QStringLiteral("PanelTisk"), {QStringLiteral("T I S K")}, this);
    sheets->addWidget(PanelTisk, 2, 2);
    Panel2 = new MenuPanel(QStringLiteral("Panel2"), {QStringLiteral("Součty emisí")}, this);
    Panel1 = new MenuPanel(QStringLiteral("Panel1"), {QStringLiteral("Struktura provozovatele")}, this);
    sheets->addWidget(Panel2, 3, 0);
    sheets->addWidget(Panel1, 3, 1);

    PanelZalohovatDB = new MenuPanel(QStringLiteral("PanelZalohovatDB"), {QStringLiteral("ZÁLOHOVAT DATABÁZI")}, this);
    PanelObnovitDB = new MenuPanel(QStringLiteral("PanelObnovitDB"), {QStringLiteral("NAČÍST DATABÁZI")}, this);
    PanelExport = new MenuPanel(QStringLiteral("PanelExport"), {QStringLiteral("EXPORT DATABÁZE")}, this);
    PanelNovaDB = new MenuPanel(QStringLiteral("PanelNovaDB"), {QStringLiteral("VYTVOŘIT NOVOU DATABÁZI")}, this);
    PanelKontrola = new MenuPanel(QStringLiteral("PanelKontrola"), {QStringLiteral("KONTROLA ÚDAJŮ")}, this);
    auto *databaseBox = new QGroupBox(QStringLiteral("Databáze"), this);
    // A layout set on the box makes the box the parent of the panels added to it, although they
    // were created with the window as parent.
    auto *database = new QGridLayout(databaseBox);
    database->addWidget(PanelZalohovatDB, 0, 0);
    database->addWidget(PanelObnovitDB, 0, 1);
    database->addWidget(PanelExport, 1, 0);
    database->addWidget(PanelNovaDB, 1, 1);
    database->addWidget(PanelKontrola, 2, 0, 1, 2); // what the export would send, checked first
    database->setVerticalSpacing(6);

    // The rows keep their height when UpdateMenu hides entries, so the rest of the menu does not
    // move up. Four rows of 60 with three gaps of 8 take at least 264 pixels.
    for (int r = 0; r < 4; ++r)
        sheets->setRowMinimumHeight(r, 60);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sheets);
    layout->addSpacing(8);
    layout->addWidget(databaseBox);
    for (QWidget *p : {static_cast<QWidget *>(PanelZalohovatDB), static_cast<QWidget *>(PanelObnovitDB),
                       static_cast<QWidget *>(PanelExport), static_cast<QWidget *>(PanelNovaDB),
                       static_cast<QWidget *>(PanelKontrola)})
        p->setMinimumHeight(42); // three rows of them, and the window still fits 768 pixels at 150 %

    connect(PanelTab[1], &MenuPanel::clicked, this, &TFormMain::Label1Click);
    connect(PanelTab[2], &MenuPanel::clicked, this, &TFormMain::Label2Click);
    connect(PanelTab[3], &MenuPanel::clicked, this, &TFormMain::Label3Click);
    connect(PanelTab[4], &MenuPanel::clicked, this, &TFormMain::Label4Click);
    connect(PanelTab[5], &MenuPanel::clicked, this, &TFormMain::Label5Click);
    connect(PanelTab[6], &MenuPanel::clicked, this, &TFormMain::Label6Click);
    connect(PanelTab[7], &MenuPanel::clicked, this, &TFormMain::Label7Click);
    connect(PanelTab[8], &MenuPanel::clicked, this, &TFormMain::Label8Click);
    connect(PanelTisk, &MenuPanel::clicked, this, &TFormMain::LabelTiskClick);
    connect(Panel2, &MenuPanel::clicked, this, &TFormMain::Label26Click);
    connect(Panel1, &MenuPanel::clicked, this, &TFormMain::Label9Click);
    connect(PanelZalohovatDB, &MenuPanel::clicked, this, &TFormMain::PanelZalohovatDBClick);
    connect(PanelObnovitDB, &MenuPanel::clicked, this, &TFormMain::PanelObnovitDBClick);
    connect(PanelExport, &MenuPanel::clicked, this, &TFormMain::PanelExportClick);
    connect(PanelKontrola, &MenuPanel::clicked, this, &TFormMain::PanelKontrolaClick);
    // The signal brings no sender along, so the lambda passes the panel itself; PanelNovaDBClick
    // knows a user's request by that pointer.
    connect(PanelNovaDB, &MenuPanel::clicked, this, [this] { PanelNovaDBClick(PanelNovaDB); });

    // Lets the database refresh the menu itself when the set of available tables changes, without
    // knowing this class.
    m_db.onMenuUpdate = [this] { UpdateMenu(); };
    // A damaged header is reported as the table is opened, and the table opens all the same.
    store::DbfTable::setWarningHandler([this](const QString &warning) {
        // While the window is hidden the box gets no parent.
        ui::Dialogs::message(isVisible() ? this : nullptr, warning, ui::MsgIcon::Warning);
    });
    // Records of a post that never finished are not shown; the user decides whether the file
    // loses them now.
    store::DbfTable::setRepairHandler([this](const QString &question) {
        // Only Yes gives true; any other result of the box leaves the decision at false.
        return ui::Dialogs::message(isVisible() ? this : nullptr, question, ui::MsgIcon::Warning, ui::MsgButtons::YesNo)
               == ui::MsgResult::Yes;
    });

    // The size has to be taken before UpdateMenu, since a layout does not count hidden widgets and
    // the window would be fixed too small for the full menu. The larger value wins in each
    // direction: a hint of 600 x 430 gives 600 x 470.
    setFixedSize(sizeHint().expandedTo(QSize(560, 470)));
    UpdateMenu();
}

TFormMain::~TFormMain()
{
    // Both handlers are shared by all DbfTable objects and hold this window's pointer. They are
    // removed before the tables close, so nothing raised then or later can call into a window that
    // is going away.
    store::DbfTable::setWarningHandler({});
    store::DbfTable::setRepairHandler({});
    // The screens are children of this window and go with it; the tables close before them.
    m_db.CloseTables();
}

void TFormMain::createWindows(int showProgressAfterMs)
{
    // The order of creation at start; the gauge shows the value after each group.
    FormProgres = new ui::TFormProgres(this);
    // FormProgres comes first because this window and most of the later ones are handed its
    // pointer.
    FormSumace = new summary::TFormSumace(FormProgres, this);
    FormVyberCis = new ui::TFormVyberCis(this);
    FormParamPrevodu = new TFormParamPrevodu(this);
    FormProgres->setMaximum(100);
    FormProgres->setCaption(QStringLiteral("Připravuji program VELT 2008 ..."));
    FormProgres->setPosition(0);
    // Shown only when the start-up takes long enough to need it: a window that flashes for a few
    // milliseconds tells nobody anything, and showing it costs the start-up time of its own.
    QElapsedTimer started;
    // The clock covers the steps below, not the four windows already made above.
    started.start();

    // Each step is a piece of work and the gauge value reached after it. The lambdas capture only
    // this, so they read the Form pointers when they run: FormVyberNad must be made in the first
    // step, before the screens that receive it, and FormVyberCis before the list starts. Moving a
    // step ahead of a window it uses would hand over nullptr. The empty steps only move the gauge.
    const QList<QPair<std::function<void()>, int>> steps = {
        {[this] {
             FormVyberNad = new sheets::TFormVyberNad(&m_db.table(3), this);
             FormStruk = new summary::TFormStruk(this);
             FormPaliva = new sheets::TFormPaliva(&m_db.table(4), &m_db.table(2), m_codeLists, FormVyberNad, FormProgres, this);
         },
         6},
        {[this] { FormProvozovatel = new sheets::TFormProvozovatel(&m_db.table(1), this); }, 11},
        {[this] { FormProvozovna = new sheets::TFormProvozovna(&m_db.table(2), m_codeLists, FormProgres, this); }, 16},
        {[this] {
             FormSurVyrTep = new sheets::TFormSurVyrTep(&m_db.table(5), &m_db.table(2), m_codeLists, FormVyberNad,
                                                        FormVyberCis, FormProgres, this);
         },
         22},
        {[this] {
             FormVyduchEmise = new sheets::TFormVyduchEmise(&m_db.table(7), &m_db.table(2), m_codeLists, FormVyberCis,
                                                            FormVyberNad, FormProgres, this);
         },
         28},
        {[this] {
             FormZarizeni = new sheets::TFormZarizeni(&m_db.table(3), &m_db.table(2), m_codeLists, FormVyberCis,
                                                      FormProgres, this);
         },
         40},
        {[this] {
             FormOdlucovac = new sheets::TFormOdlucovac(&m_db.table(6), &m_db.table(2), m_codeLists, FormVyberCis,
                                                        FormProgres, this);
             FormMereni = new sheets::TFormMereni(&m_db.table(8), &m_db.table(2), m_codeLists, FormVyberCis, FormVyberNad,
                                                  FormProgres, this);
         },
         46},
        {[this] { FormTisk = new print::TFormTisk(m_db, FormProgres, this); }, 50},
        {[] {}, 56},
        {[this] { FormVlozIC = new TFormVlozIC(this); }, 62},
        {[] {}, 70},
        {[] {}, 76},
        {[] {}, 82},
        {[] {}, 89},
        {[] {}, 95},
        {[] {}, 100},
    };
    for (const auto &[create, gauge] : steps) {
        create();
        // The time is tested after a step, never during one. If the limit passes within the fourth
        // step, the window appears with the gauge at 16 and then goes to 22; a limit of 0 shows it
        // after the first step.
        if (!FormProgres->isVisible() && started.elapsed() >= showProgressAfterMs)
            FormProgres->show();
        FormProgres->setPosition(gauge);
    }
    FormProgres->close();
}

MenuPanel *TFormMain::panel(const QString &name) const
{
    // The search goes through all levels of children, which it must, as the database panels sit
    // inside the group box. An unknown name gives nullptr.
    return findChild<MenuPanel *>(name);
}

void TFormMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window can receive further show events, for example when it is restored, but the start-up
    // work may run only once. The flag is set before FormShow, because the message boxes there run
    // their own event loop.
    if (!m_shown) {
        m_shown = true;
        // The window's centre is laid on the centre of the free screen area: with 1920 x 1040 free
        // at (0, 0) and a window of 560 x 470 the corner goes to (959 - 279, 519 - 234) = (680,
        // 285).
        if (const QScreen *s = screen()) // opens in the middle of the screen
            move(s->availableGeometry().center() - rect().center());
        FormShow();
    }
}

// Recovery, configuration and opening follow in this order, and a failure in either of the first
// two ends the start with m_noDatabase set. UpdateMenu then leaves PanelNovaDB as the only entry.
void TFormMain::FormShow()
{
    // What a run that was stopped left half done is finished or undone first, and the user told.
    const store::recovery::Report recovered = store::recovery::atStart();
    for (const QString &message : recovered.messages)
        ui::Dialogs::information(this, message);
    // After a failed recovery the tables are not opened, so the files stay as the recovery left
    // them.
    if (!recovered.error.isEmpty()) {
        m_noDatabase = true;
        ui::Dialogs::error(this, recovered.error);
        UpdateMenu();
        return;
    }
    const store::config::ReadResult config = store::config::readCurrentIC();
    if (!config.ok) {
        // Without a configuration the program runs with no database; a new one can be made.
        m_noDatabase = true;
        ui::Dialogs::error(this, config.error);
        UpdateMenu();
        return;
    }
    // The number has to be in m_db before sheets open, since openSheet hands CurrentIC to them.
    m_db.setCurrentIC(config.currentIC);
    m_codeLists.assignFileNames();
    OpenDatabase();
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    // The tables close before the base class handles the event. The destructor closes them once
    // more, so CloseTables has to bear a second call.
    FormClose();
    QWidget::closeEvent(event);
}

void TFormMain::FormClose()
{
    CloseTables();
}

void TFormMain::OpenDatabase()
{
    // An empty text means success. A failure is reported and the program goes on; the menu offers
    // whatever m_db calls available.
    if (const QString failures = m_db.OpenDatabase(); !failures.isEmpty())
        ui::Dialogs::error(this, failures);
}

void TFormMain::CloseTables()
{
    m_db.CloseTables();
}

void TFormMain::DeleteDatabase()
{
    m_db.DeleteDatabase();
}

void TFormMain::UpdateMenu()
{
    // One missing table is enough to hide the entries that need the whole set. With only table 5
    // unavailable, PanelTab[5], print, backup, load, export and check disappear, while Panel1 and
    // Panel2 stay because they ask for table 1 alone.
    bool all = true;
    for (int n = 1; n <= 8; ++n) {
        const bool available = !m_noDatabase && m_db.available(n);
        PanelTab[n]->setVisible(available);
        all = all && available;
    }
    PanelTisk->setVisible(all);
    PanelZalohovatDB->setVisible(all);
    PanelObnovitDB->setVisible(all);
    PanelExport->setVisible(all);
    PanelKontrola->setVisible(all);
    const bool operatorTable = !m_noDatabase && m_db.available(1);
    Panel1->setVisible(operatorTable);
    Panel2->setVisible(operatorTable);
    // Stays visible in every state, as it is the way out of having no database.
    PanelNovaDB->setVisible(true);
}

// Does nothing for a screen that was not created or a table that is not available, so the handlers
// need no tests of their own. The code lists are opened first, and if that fails the screen does
// not appear.
void TFormMain::openSheet(int sheet, QDialog *screen)
{
    if (!screen || !m_db.available(sheet))
        return;
    // The registry names a screen by its class without the namespace: "TFormZarizeni".
    const QString className = QString::fromLatin1(screen->metaObject()->className());
    // In "sheets::TFormZarizeni" the last colon is at index 7, so the name is taken from 8 on.
    // Without a colon the search gives -1 and the whole name is kept.
    const QList<store::DbfTable *> lists = m_codeLists.tablesOf(className.mid(className.lastIndexOf(u':') + 1));
    QString error;
    if (!store::CodeLists::openAll(lists, &error)) {
        ui::Dialogs::error(this, error);
        return;
    }
    // Set at each opening, because the screens live as long as the program while the number can
    // change with a new database.
    if (auto *frame = qobject_cast<ui::SheetFrame *>(screen))
        frame->CurrentIC = CurrentIC();
    ui::Dialogs::exec(screen);
    store::CodeLists::closeAll(lists);
}

// In these handlers the digit in the name, the table number and the PanelTab index are the same,
// so an entry is visible exactly when its own table is available.
void TFormMain::Label1Click()
{
    openSheet(1, FormProvozovatel);
}

void TFormMain::Label2Click()
{
    openSheet(2, FormProvozovna);
}

void TFormMain::Label3Click()
{
    openSheet(3, FormZarizeni);
}

void TFormMain::Label4Click()
{
    openSheet(4, FormPaliva);
}

void TFormMain::Label7Click()
{
    openSheet(7, FormVyduchEmise);
}

void TFormMain::Label8Click()
{
    openSheet(8, FormMereni);
}

// Printing works on m_db as a whole, so it does not go through openSheet with a single table and
// its code lists.
void TFormMain::LabelTiskClick()
{
    if (FormTisk)
        ui::Dialogs::exec(FormTisk);
}

void TFormMain::Label5Click()
{
    openSheet(5, FormSurVyrTep);
}

void TFormMain::Label6Click()
{
    openSheet(6, FormOdlucovac);
}

// Returns at most ten characters. An empty result stands for both a cancelled dialog and an empty
// entry, and the caller stops on either.
QString TFormMain::askOperatorNumber()
{
    // "0000000000" is never a new number: the dialog comes again until another one or Storno.
    for (;;) {
        // Each round starts from the current number again, so a refused entry is not offered back.
        FormVlozIC->EditIC->setText(CurrentIC());
        const int result = ui::Dialogs::exec(FormVlozIC);
        const QString text = FormVlozIC->EditIC->text();
        if (result != QDialog::Accepted)
            return QString();
        if (text != kFreshIC)
            return text.left(10);
    }
}

void TFormMain::PanelNovaDBClick(QObject *sender)
{
    // For a sender other than the menu entry this number stays and nothing is asked: the current
    // database is replaced by an empty one under the same number.
    QString number = CurrentIC();
    if (sender == PanelNovaDB) {
        if (ui::Dialogs::message(this,
                                 QStringLiteral("Bude vytvořena nová databáze (pokud existuje stávající, bude přepsána)."),
                                 ui::MsgIcon::Confirmation, ui::MsgButtons::OkCancel)
            != ui::MsgResult::Ok)
            return;
        number = askOperatorNumber();
        if (number.isEmpty())
            return;
    }
    QString error;
    if (m_db.CreateEmptyDatabase(number, &error)) {
        // Cleared before UpdateMenu, which reads it; otherwise the entries would stay hidden after
        // a start without a database.
        m_noDatabase = false;
        UpdateMenu();
    } else {
        ui::Dialogs::error(this, QStringLiteral("Novou databázi se nepodařilo vytvořit, dosavadní databáze "
                                                "zůstala beze změny. %1")
                                     .arg(error));
    }
}

} // namespace app
