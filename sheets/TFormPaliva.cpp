/*
 * Runs the fuel sheet, which has two layouts: a kind of device starting with "1" shows twelve
 * paged months and the yearly values, any other kind only the yearly ones. buildForm creates the
 * edits and connects them to the handlers below. The fuel kind sets FuelLimits, the unit list and
 * which quality edits are open; leaving a quality edit checks it against those limits and, for
 * water, ash and sulphur, may write the dry contents of the month shown. The fuel functions do the
 * arithmetic, while this class supplies texts, shows messages and writes results once the record
 * is being edited.
 */
#include "TFormPaliva.h"

#include "DeviceSlots.h"
#include "TFormVyberNad.h"

#include "ui/CodeField.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Dialogs.h"
#include "ui/FieldChecks.h"
#include "ui/FormRows.h"
#include "ui/ScreenRows.h"
#include "ui/SlotPager.h"

#include "store/CodeLists.h"
#include "store/DbfTable.h"
#include "store/Proc.h"
#include "store/Schemas.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace sheets {

using ui::DBEdit;
using ui::FormRows;
using Filter = ui::DBEdit::KeyFilter;
using fuel::Quantity;

// applyLayout puts one of these two titles on the device frame, according to the layout.
const QString TFormPaliva::kCombustionDevices = QStringLiteral("29. Čísla spalovacích zařízení (kotlů) : ");
const QString TFormPaliva::kTechnologicalDevices = QStringLiteral("29. Čísla technologických zařízení : ");

namespace {

// Indexes of m_textOnEnter and m_focusWatch, one place for each edit whose entry is remembered.
enum Entered { Water, Ash, Sulphur };

// The eight values of a month and of the year, in the rows of the screen.
struct ValueRow
{
    // The yearly field's name; the monthly one is this name with the month's two digits added, so
    // "Spotreba" gives "Spotreba03" for March.
    const char *field;
    ui::FieldKind kind;
    const char *monthCaption, *monthEdit;
    const char *yearCaption, *yearEdit;
};
// The order is part of the contract: buildForm picks the edits out by position, 0 to 7 for the
// month and 0 and 7 for the year. A row added or moved here means changing those indexes too.
const ValueRow kValueRows[] = {
    {"Spotreba", ui::FieldKind::Decimal, "55. Spotřeba v měsíci", "DBEdit9", "55. Spotřeba roční (t, tis m3)", "DBEdit17"},
    {"Vyhrev", ui::FieldKind::Digits, "56. Výhřevnost (kJ/kg, kJ/m3)", "DBEdit10", "56. Výhřevnost (kJ/kg, kJ/m3)", "DBEdit18"},
    {"Voda", ui::FieldKind::Decimal, "57. Obsah vody v původním palivu Wr (%)", "DBEdit11",
     "57. Obsah vody v původním palivu Wr (%)", "DBEdit19"},
    {"Popel", ui::FieldKind::Decimal, "Obsah popele v původním palivu Ap (%)", "DBEdit12_1",
     "Obsah popele v původním palivu Ap (%)", "DBEdit20_1"},
    {"Sira", ui::FieldKind::Decimal, "Obsah síry v původním palivu Sp (%)", "DBEdit13_1", "Obsah síry v původním palivu Sp (%)",
     "DBEdit21_1"},
    {"PopelS", ui::FieldKind::Decimal, "58. Obsah popele v sušině Ad (%)", "DBEdit12", "58. Obsah popele v sušině Ad (%)", "DBEdit20"},
    {"SiraS", ui::FieldKind::Decimal, "59. Obsah síry v sušině Sd (%)", "DBEdit13", "59. Obsah síry v sušině Sd (%)", "DBEdit21"},
    {"ProvHod", ui::FieldKind::Digits, "60. Provozní hodiny v měsíci", "DBEdit14", "60. Provozní hodiny roční", "DBEdit22"},
};

// A push button in a dialog is an auto-default one unless told otherwise, and Enter pressed in an
// edit could then click it. The button has no parent until a layout takes it in.
QPushButton *button(const char *name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFormPaliva::TFormPaliva(store::DbfTable *table, store::DbfTable *establishments, store::CodeLists &codeLists,
                         TFormVyberNad *devicePicker, store::Progress *progress, QWidget *parent)
    : ui::SheetFrame(table,
                     {{QStringLiteral("IdfProv"), QStringLiteral("ČKÚ_IČP_R")},
                      {QStringLiteral("CisZar32"), QStringLiteral("Uk.32")},
                      {QStringLiteral("DruhPal"), QStringLiteral("Palivo")}},
                     parent)
    , m_establishments(establishments)
    , m_devicePicker(devicePicker)
{
    setObjectName(QStringLiteral("FormPaliva"));
    DbfCisO = codeLists.table("TFormPaliva", "DbfCisO");
    DbfCis3a = codeLists.table("TFormPaliva", "DbfCis3a");
    DbfCis3b = codeLists.table("TFormPaliva", "DbfCis3b");
    DbfCisSPL = codeLists.table("TFormPaliva", "DbfCisSPL");
    attachTableRules();
    setSortKeys({QStringLiteral("IdfProv"), QStringLiteral("CisZar32"), QStringLiteral("DruhPal")}, progress);
    // The table can scroll while the sheet is hidden, so the handler itself tests isShown().
    connect(Dbf1, &store::DbfTable::afterScroll, this, &TFormPaliva::Dbf1AfterScroll);
}

void TFormPaliva::buildForm()
{
    using ui::FieldKind;
    const EstablishmentRow establishment = addEstablishmentRow(m_establishments);
    DBEdit2 = establishment.edit;
    DBLookupComboBox1 = establishment.lookup;

    ui::ScreenRows r(rows(), Dbf1);
    const ui::BuiltRow type = r.add({.caption = QStringLiteral("Druh zařízení (spalovací, technologické)"),
                                     .field = QStringLiteral("TypZar"), .kind = FieldKind::Code, .name = QStringLiteral("DBEdit43"),
                                     .list = DbfCisSPL, .lookupName = QStringLiteral("DBLookupComboBox43")});
    DBEdit43 = type.edit;
    DBLookupComboBox43 = type.lookup;

    GroupBoxZar = new DeviceSlots(Dbf1, m_devicePicker);
    rows().addWide(GroupBoxZar);

    const QList<ui::BuiltRow> identity = r.add({
        {.caption = QStringLiteral("32. Pořadové číslo zdroje znečišťování ovzduší"), .field = QStringLiteral("CisZar32"),
         .kind = FieldKind::Digits, .name = QStringLiteral("DBEdit4")},
        {.caption = QStringLiteral("52. Druh paliva"), .field = QStringLiteral("DruhPal"), .kind = FieldKind::Code,
         .name = QStringLiteral("DBEdit27"), .list = DbfCisO, .lookupName = QStringLiteral("DBLookupComboBox2"),
         // The fuel list shows the short name between the code and the text.
         .listColumns = {QStringLiteral("KOD"), QStringLiteral("ZKRAT"), QStringLiteral("TEXT")}},
        {.caption = QStringLiteral("54. Měrná jednotka spotřeby"), .field = QStringLiteral("MJ"), .kind = FieldKind::Code,
         .name = QStringLiteral("DBEdit3"), .list = DbfCis3a, .rows = 10, .lookupName = QStringLiteral("DBLookupComboBox3")},
    });
    // The rows come back in the order they were listed: source number, fuel kind, unit.
    DBEdit4 = identity.at(0).edit;
    QFont bold = identity.at(0).row.label->font();
    bold.setBold(true);
    identity.at(0).row.label->setFont(bold);
    DBEdit27 = identity.at(1).edit;
    DBLookupComboBox2 = identity.at(1).lookup;
    DBEdit3 = identity.at(2).edit;
    DBLookupComboBox3 = identity.at(2).lookup;

    // The month shown, paged through one set of edits.
    GroupBoxMesic = new ui::RowsFrame(QStringLiteral(" Měsíční údaje "));
    GroupBoxMesic->setObjectName(QStringLiteral("GroupBoxMesic"));
    rows().addWide(GroupBoxMesic);
    LabelMesic = new QLabel;
    LabelMesic->setObjectName(QStringLiteral("LabelMesic"));
    QFont monthFont = LabelMesic->font();
    monthFont.setBold(true);
    monthFont.setUnderline(true);
    LabelMesic->setFont(monthFont);
    QPalette blue = LabelMesic->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    LabelMesic->setPalette(blue);
    GroupBoxMesic->rows().add(QStringLiteral("53. Měsíc ..."), {LabelMesic});
    // Made before the monthly rows, since addSlots ties each of them to this pager.
    Pager = new ui::SlotPager(Dbf1, 12, ui::SlotPager::Suffix::TwoDigits, this);
    ui::ScreenRows month(GroupBoxMesic->rows(), Dbf1);
    QList<DBEdit *> monthly;
    for (const ValueRow &v : kValueRows) {
        // Each call adds a single row, so first() is its edit, and that one edit serves all twelve
        // months.
        monthly.append(month.addSlots(*Pager, {{.caption = QString::fromUtf8(v.monthCaption), .field = QLatin1String(v.field) + QStringLiteral("%1"),
                                                .kind = v.kind, .name = QLatin1String(v.monthEdit)}})
                           .first()
                           .edit);
    }
    DBEdit9 = monthly.at(0);
    DBEdit10 = monthly.at(1);
    DBEdit11 = monthly.at(2);
    // Positions 3 and 4 are ash and sulphur in the original fuel, 5 and 6 the same in dry matter.
    // The names with _1 belong to the original fuel, and only those start the calculation of dry
    // contents.
    DBEdit12_1 = monthly.at(3);
    DBEdit13_1 = monthly.at(4);
    DBEdit12 = monthly.at(5);
    DBEdit13 = monthly.at(6);
    DBEdit14 = monthly.at(7);
    BitBtnKopie = button("BitBtnKopie", QStringLiteral("Kopírovat údaje do dalšího měsíce"));
    SpeedButton2 = Pager->priorButton(QStringLiteral("Předchozí měsíc"));
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton1 = Pager->nextButton(QStringLiteral("Další měsíc"));
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    auto *monthButtons = new QWidget;
    auto *mb = new QHBoxLayout(monthButtons);
    mb->setContentsMargins(0, 0, 0, 0);
    mb->addWidget(BitBtnKopie);
    mb->addSpacing(24);
    mb->addWidget(SpeedButton2);
    mb->addWidget(SpeedButton1);
    mb->addStretch();
    GroupBoxMesic->rows().addWide(monthButtons);
    // Taking the focus away first lets the edit being left run its exit handler while MonthNo() is
    // still its own month. writeDryContents builds its field names from that number, so a later
    // exit would write into the wrong month.
    Pager->beforePaging = [this] { DBEdit9->setFocus(Qt::OtherFocusReason); };
    connect(Pager, &ui::SlotPager::slotShown, this, [this](int n) {
        const QString name = fuel::monthName(n);
        LabelMesic->setText(name);
        LabelMesic->setAccessibleName(name);
    });

    GroupBoxRok = new ui::RowsFrame(QStringLiteral(" Roční údaje "));
    GroupBoxRok->setObjectName(QStringLiteral("GroupBoxRok"));
    rows().addWide(GroupBoxRok);
    ui::ScreenRows year(GroupBoxRok->rows(), Dbf1);
    QList<DBEdit *> annual;
    for (const ValueRow &v : kValueRows) {
        annual.append(year.add({.caption = QString::fromUtf8(v.yearCaption), .field = QLatin1String(v.field), .kind = v.kind,
                                .name = QLatin1String(v.yearEdit)})
                          .edit);
    }
    // Only consumption and hours are kept as members, because the handlers below need no other
    // yearly edit.
    DBEdit17 = annual.at(0);
    DBEdit22 = annual.at(7);
    BitBtn1 = button("BitBtn1", QStringLiteral("Výpočet ročních údajů"));
    auto *yearButtons = new QWidget;
    auto *yb = new QHBoxLayout(yearButtons);
    yb->setContentsMargins(0, 0, 0, 0);
    yb->addWidget(BitBtn1);
    yb->addStretch();
    GroupBoxRok->rows().addWide(yearButtons);

    // FormCreate: the source number is zero-filled on leaving.
    connect(DBEdit4, &DBEdit::exited, this, [this] { ui::PadThreeDigits(DBEdit4); });
    connect(DBEdit43, &DBEdit::changed, this, &TFormPaliva::DBEdit43Change);
    connect(DBEdit27, &DBEdit::changed, this, &TFormPaliva::DBEdit27Change);
    connect(DBLookupComboBox3, &ui::DBLookupComboBox::dropDown, this, &TFormPaliva::DBLookupComboBox3DropDown);
    connect(DBEdit14, &DBEdit::exited, this, &TFormPaliva::DBEdit14Exit);
    connect(DBEdit22, &DBEdit::exited, this, &TFormPaliva::DBEdit22Exit);
    connect(DBEdit10, &DBEdit::exited, this, &TFormPaliva::DBEdit10Exit);
    // The entries of the water, ash and sulphur edits are taken from their focus events (see
    // eventFilter), so that the focus arriving as a message box closes counts as well.
    connect(DBEdit11, &DBEdit::exited, this, &TFormPaliva::DBEdit11Exit);
    connect(DBEdit12_1, &DBEdit::exited, this, &TFormPaliva::DBEdit12_1Exit);
    connect(DBEdit13_1, &DBEdit::exited, this, &TFormPaliva::DBEdit13_1Exit);
    // eventFilter recognises the edits by these pointers, so the filter goes on after they are
    // assigned.
    for (DBEdit *e : {DBEdit11, DBEdit12_1, DBEdit13_1})
        e->installEventFilter(this);
    // Only a key that changes the consumption counts: Tab and Shift passing through do not.
    connect(DBEdit9, &QLineEdit::textEdited, this, &TFormPaliva::DBEdit9KeyDown);
    connect(DBEdit17, &QLineEdit::textEdited, this, &TFormPaliva::DBEdit17KeyDown);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormPaliva::BitBtn1Click);
    connect(BitBtnKopie, &QPushButton::clicked, this, &TFormPaliva::BitBtnKopieClick);

    // Below the rows the panel stays empty when it is taller than they are (sheet C2).
    if (auto *grid = qobject_cast<QGridLayout *>(fieldsPanel()->layout()))
        grid->setRowStretch(rows().row(), 1);

    listGrid()->setColumnWidths({90, 50, 50});
    Pager->restart();
    // With no kind known yet this gives the C2 layout; it also sets m_layout, which DBEdit43Change
    // compares against.
    applyLayout(QString());
}

// The monthly edits that natural gas locks. Consumption and hours are left out, so they stay open
// for every fuel, and so do the yearly edits.
QList<DBEdit *> TFormPaliva::qualityEdits() const
{
    return {DBEdit10, DBEdit11, DBEdit12_1, DBEdit12, DBEdit13_1, DBEdit13};
}

// Puts the record into editing unless it is there already. On false the table refused, and the
// callers return without writing anything.
bool TFormPaliva::ensureEditing()
{
    return Dbf1->isEditing() || Dbf1->edit();
}

// Takes a full code or just the layout digit, since only the first character counts: "12" and "1"
// both give C1, while "2" and an empty text give C2.
void TFormPaliva::applyLayout(const QString &typZar)
{
    // The frames used below are null until buildForm has made them. buildForm itself ends with
    // applyLayout, so this call is also reached during the build.
    ensureBuilt();
    const bool combustion = typZar.left(1) == u"1";
    m_layout = combustion ? QStringLiteral("1") : QStringLiteral("2");
    setWindowTitle(combustion ? QStringLiteral("C1. Paliva (spalovací zdroje)") : QStringLiteral("C2. Paliva (spalovny, ostatní zdroje)"));
    GroupBoxZar->setTitle(combustion ? kCombustionDevices : kTechnologicalDevices);
    GroupBoxMesic->setVisible(combustion);
    // Every call sets the button anew, which undoes what DBEdit9KeyDown or DBEdit17KeyDown made of
    // it.
    BitBtn1->setEnabled(combustion);
    // C2 hides the monthly frame and asks for 300 pixels less.
    fieldsPanel()->setMinimumHeight(combustion ? 825 : 525);
}

// Expects a built form, as Pager is used at once. The layout and the fuel kind are applied again
// because DBEdit27Change returns early while the sheet is not shown, so limits, unit list and
// locked edits may belong to an earlier record.
void TFormPaliva::FormShow()
{
    Pager->restart();
    GroupBoxZar->SelectDeviceSlot(0);
    applyLayout(DBEdit43->text());
    DBEdit27Change();
}

// Counts from 1, January, to 12, December.
int TFormPaliva::MonthNo() const
{
    return Pager->slot();
}

// Keeps the texts shown from being written into their month at the next change of slot.
void TFormPaliva::SkipMonthCommit()
{
    Pager->setSkipCommit();
}

void TFormPaliva::SelectMonth(int n)
{
    Pager->select(n);
}

void TFormPaliva::Dbf1NewRecord()
{
    Dbf1->setValue(u"IC", CurrentIC);
    // January, and nothing of the record shown before written into the new one.
    Pager->restart();
    DBEdit2->setFocus(Qt::OtherFocusReason);
}

// Pads the numbers even if their edits were never left, then lets the establishment check decide;
// false refuses the post.
bool TFormPaliva::Dbf1BeforePost()
{
    // The slots after the fifth are filled by the picker, with three digits already.
    for (DBEdit *e : {GroupBoxZar->slot(1), DBEdit4, GroupBoxZar->slot(2), GroupBoxZar->slot(3), GroupBoxZar->slot(4),
                      GroupBoxZar->slot(5)})
        ui::PadThreeDigits(e);
    if (!ui::CheckIdf(DBEdit2))
        return false;
    DBEdit2->setFocus(Qt::OtherFocusReason);
    return true;
}

// Moves only the position in the fuel list. Limits and locked edits follow from DBEdit27Change.
void TFormPaliva::Dbf1AfterScroll()
{
    // The fuel list follows the record's fuel kind.
    if (isShown() && DbfCisO && DbfCisO->isOpen())
        store::LocateValue(*DbfCisO, u"KOD", Dbf1->value(u"DruhPal"));
}

void TFormPaliva::DBEdit43Change()
{
    const QString layout = DBEdit43->text().left(1) == u"1" ? QStringLiteral("1") : QStringLiteral("2");
    // An unchanged layout is passed over, because applying it again would enable BitBtn1 after a
    // yearly consumption was typed by hand.
    if (layout != m_layout)
        applyLayout(layout);
}

// Brings everything that depends on the fuel kind into line, in this order: limits, unit list,
// fixed values of natural gas, locked edits.
void TFormPaliva::DBEdit27Change()
{
    if (!isShown() || !DbfCisO || !DbfCisO->isOpen())
        return;
    const QString kind = DBEdit27->text();
    const fuel::FuelRow row = fuel::fuelLimitsOf(*DbfCisO, kind);
    FuelLimits = row.limits;
    // The unit's text is shown from the list that the fuel kind takes.
    DBLookupComboBox3DropDown();
    // For an incomplete row the limits and the unit list are taken over, but no values are written
    // and the edits stay enabled or disabled as they were.
    if (!row.complete)
        return;
    const bool gas = kind == fuel::kNaturalGas;
    // Tests isEditing() and does not call ensureEditing(), so that merely showing a record with
    // natural gas does not open it for editing.
    if (gas && Dbf1->isEditing()) {
        for (const auto &[field, value] : fuel::naturalGasValues(FuelLimits))
            Dbf1->setValue(field, value);
    }
    // Any other fuel with a complete row opens the edits again.
    for (DBEdit *e : qualityEdits())
        e->setEnabled(!gas);
}

// Runs when the list drops down and also when the fuel kind changes, so the unit's text is right
// before the list is ever opened. Unchanged leaves whichever list was set last.
void TFormPaliva::DBLookupComboBox3DropDown()
{
    switch (fuel::unitListFor(DBEdit27->text())) {
    case fuel::UnitList::Unchanged:
        break;
    case fuel::UnitList::Mass:
        DBLookupComboBox3->setListTable(DbfCis3a);
        break;
    case fuel::UnitList::Volume:
        DBLookupComboBox3->setListTable(DbfCis3b);
        break;
    }
}

// Returns true when the hours are within the limit. Otherwise the text stays as typed and the
// focus goes back to it for correction.
bool TFormPaliva::checkHours(DBEdit *edit, int limit, const QString &message)
{
    if (!fuel::hoursExceed(edit->text(), limit))
        return true;
    ui::Dialogs::beep();
    ui::Dialogs::error(this, message);
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

void TFormPaliva::DBEdit14Exit()
{
    checkHours(DBEdit14, fuel::kMonthHours, fuel::kMonthHoursMessage);
}

void TFormPaliva::DBEdit22Exit()
{
    checkHours(DBEdit22, fuel::kYearHours, fuel::kYearHoursMessage);
}

// Joins the range message and the note into one box, the range on the first line. This only
// informs: the value stays and the focus is not called back. FuelLimits must already belong to the
// record's fuel.
void TFormPaliva::CheckQualityRange(DBEdit *edit, Quantity q, const QString &note)
{
    QString message = fuel::qualityRangeMessage(edit->text(), q, FuelLimits, MonthNo());
    if (!note.isEmpty())
        message = message.isEmpty() ? note : message + u'\n' + note;
    if (!message.isEmpty())
        ui::Dialogs::information(this, message);
}

// Read from the edits, not from the record. The result is filled by position, so water, ash,
// sulphur must stay in this order.
fuel::QualityTexts TFormPaliva::qualityTexts() const
{
    return {DBEdit11->text(), DBEdit12_1->text(), DBEdit13_1->text()};
}

// A message means the calculation failed, and nothing is written. Otherwise ash and sulphur are
// written independently, each only if it has a value.
void TFormPaliva::writeDryContents(const fuel::DryContents &dry)
{
    if (!dry.message.isEmpty()) {
        ui::Dialogs::error(this, dry.message);
        return;
    }
    // Checked before editing is asked for, so an exit with no result leaves the record untouched.
    if (!dry.ash && !dry.sulphur)
        return;
    if (!ensureEditing())
        return;
    // In March the results go to PopelS03 and SiraS03.
    const QString mm = fuel::monthSuffix(MonthNo());
    if (dry.ash)
        Dbf1->setValue(QStringLiteral("PopelS") + mm, *dry.ash);
    if (dry.sulphur)
        Dbf1->setValue(QStringLiteral("SiraS") + mm, *dry.sulphur);
}

void TFormPaliva::DBEdit10Exit()
{
    CheckQualityRange(DBEdit10, Quantity::HeatingValue);
}

// Remembers the first 20 characters, which waterLeft gets on leaving along with the current texts,
// to tell a real change from passing through.
void TFormPaliva::DBEdit11Enter()
{
    m_textOnEnter[Water] = DBEdit11->text().left(20);
}

void TFormPaliva::DBEdit11Exit()
{
    // Has to come before CheckQualityRange: its message box moves the focus, and the focus
    // arriving when it closes can count as a new entry that overwrites m_textOnEnter.
    const fuel::DryContents dry = fuel::waterLeft(qualityTexts(), m_textOnEnter[Water]);
    CheckQualityRange(DBEdit11, Quantity::Water, dry.information);
    writeDryContents(dry);
}

void TFormPaliva::DBEdit12_1Enter()
{
    m_textOnEnter[Ash] = DBEdit12_1->text().left(20);
}

void TFormPaliva::DBEdit12_1Exit()
{
    // Worked out before the message box for the same reason as with water.
    const fuel::DryContents dry = fuel::ashLeft(qualityTexts(), m_textOnEnter[Ash]);
    CheckQualityRange(DBEdit12_1, Quantity::Ash, dry.information);
    writeDryContents(dry);
}

void TFormPaliva::DBEdit13_1Enter()
{
    m_textOnEnter[Sulphur] = DBEdit13_1->text().left(20);
}

void TFormPaliva::DBEdit13_1Exit()
{
    // Sulphur keeps the same order: result first, then the box, then the write.
    const fuel::DryContents dry = fuel::sulphurLeft(qualityTexts(), m_textOnEnter[Sulphur]);
    CheckQualityRange(DBEdit13_1, Quantity::Sulphur, dry.information);
    writeDryContents(dry);
}

void TFormPaliva::DBEdit9KeyDown()
{
    BitBtn1->setEnabled(true);
}

// A yearly consumption typed by hand blocks the calculation until a monthly one is typed or
// applyLayout sets the button again.
void TFormPaliva::DBEdit17KeyDown()
{
    BitBtn1->setEnabled(false);
}

bool TFormPaliva::eventFilter(QObject *watched, QEvent *event)
{
    // The value -1 stands for any other object, whose events go straight to the base class.
    const int entered = watched == DBEdit11 ? Water : watched == DBEdit12_1 ? Ash : watched == DBEdit13_1 ? Sulphur : -1;
    if (entered >= 0 && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Every arrival of the focus is an entry: by Tab or click, and also when the window gets
        // it back as a message box closes, which hands it to the edit the focus was going to.
        // Only the window taking back a focus the edit held (another window or a menu came
        // between) is no entry, so that a text typed before stays a change.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool away = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        // Tabbing in gives an entry and sets holding. Switching to another window then sets
        // heldWhenAway, and coming back finds it set, so there is no second entry. If a message
        // box opened before the edit had the focus, heldWhenAway is false and the arrival counts.
        FocusWatch &w = m_focusWatch[entered];
        if (event->type() == QEvent::FocusOut) {
            // Uses holding before the next line clears it.
            w.heldWhenAway = away && w.holding;
            w.holding = false;
        } else {
            const bool returned = away && w.heldWhenAway;
            w.holding = true;
            w.heldWhenAway = false;
            if (!returned) {
                if (entered == Water)
                    DBEdit11Enter();
                else if (entered == Ash)
                    DBEdit12_1Enter();
                else
                    DBEdit13_1Enter();
            }
        }
    }
    // The event is passed on in every case, so the edits still handle their own focus.
    return ui::SheetFrame::eventFilter(watched, event);
}

void TFormPaliva::BitBtn1Click()
{
    if (!ensureEditing())
        return;
    // The function reads the record through the lambda and returns a list of writes, so all
    // reading is finished before the first yearly field changes.
    const fuel::AnnualValues annual = fuel::annualValues([this](const QString &field) { return Dbf1->value(field); });
    for (const auto &[field, value] : annual.writes)
        Dbf1->setValue(field, value);
    // Shown after the writes, so the values that could be worked out are kept even when there is
    // something to report.
    if (!annual.message.isEmpty())
        ui::Dialogs::error(this, annual.message);
}

void TFormPaliva::BitBtnKopieClick()
{
    if (!ensureEditing())
        return;
    const int month = MonthNo();
    // December has no month after it to copy into.
    if (month == 12)
        return;
    // The copy reads the record, not the edits, so the edit being left must first run its exit
    // handler, which may still write dry contents into this month.
    DBEdit9->setFocus(Qt::OtherFocusReason);
    // Both lists name the same fields in the same order, so equal indexes match: from month 3,
    // each field is copied to its counterpart in month 4.
    const QStringList from = fuel::monthFields(month);
    const QStringList to = fuel::monthFields(month + 1);
    for (int i = 0; i < from.size(); ++i)
        Dbf1->setValue(to.at(i), Dbf1->value(from.at(i)));
    // The page turns last, so the next month appears with the copied values.
    SelectMonth(month + 1);
}

} // namespace sheets
