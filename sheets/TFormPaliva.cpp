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

const QString TFormPaliva::kCombustionDevices = QStringLiteral("29. Čísla spalovacích zařízení (kotlů) : ");
const QString TFormPaliva::kTechnologicalDevices = QStringLiteral("29. Čísla technologických zařízení : ");

namespace {

enum Entered { Water, Ash, Sulphur };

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
         .name = QStringLiteral("DBEdit27"), .list = DbfCisO, .lookupWidth = 420, .lookupName = QStringLiteral("DBLookupComboBox2")},
        {.caption = QStringLiteral("54. Měrná jednotka spotřeby"), .field = QStringLiteral("MJ"), .kind = FieldKind::Code,
         .name = QStringLiteral("DBEdit3"), .list = DbfCis3a, .rows = 10, .lookupName = QStringLiteral("DBLookupComboBox3")},
    });
    DBEdit4 = identity.at(0).edit;
    QFont bold = identity.at(0).row.label->font();
    bold.setBold(true);
    identity.at(0).row.label->setFont(bold);
    DBEdit27 = identity.at(1).edit;
    DBLookupComboBox2 = identity.at(1).lookup;
    // The fuel list shows the short name between the code and the text.
    DBLookupComboBox2->setListSource(DbfCisO, QStringLiteral("KOD"), {QStringLiteral("KOD"), QStringLiteral("ZKRAT"), QStringLiteral("TEXT")},
                                     QStringLiteral("TEXT"));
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
    Pager = new ui::SlotPager(Dbf1, 12, ui::SlotPager::Suffix::TwoDigits, this);
    ui::ScreenRows month(GroupBoxMesic->rows(), Dbf1);
    const QList<ui::BuiltRow> monthly = month.addSlots(*Pager, {
        {.caption = QStringLiteral("55. Spotřeba v měsíci"), .field = QStringLiteral("Spotreba%1"), .kind = FieldKind::Decimal,
         .name = QStringLiteral("DBEdit9")},
        {.caption = QStringLiteral("56. Výhřevnost (kJ/kg, kJ/m3)"), .field = QStringLiteral("Vyhrev%1"), .kind = FieldKind::Digits,
         .name = QStringLiteral("DBEdit10")},
        {.caption = QStringLiteral("57. Obsah vody v původním palivu Wr (%)"), .field = QStringLiteral("Voda%1"),
         .kind = FieldKind::Decimal, .name = QStringLiteral("DBEdit11")},
        {.caption = QStringLiteral("Obsah popele v původním palivu Ap (%)"), .field = QStringLiteral("Popel%1"),
         .kind = FieldKind::Decimal, .name = QStringLiteral("DBEdit12_1")},
        {.caption = QStringLiteral("Obsah síry v původním palivu Sp (%)"), .field = QStringLiteral("Sira%1"),
         .kind = FieldKind::Decimal, .name = QStringLiteral("DBEdit13_1")},
        {.caption = QStringLiteral("58. Obsah popele v sušině Ad (%)"), .field = QStringLiteral("PopelS%1"),
         .kind = FieldKind::Decimal, .name = QStringLiteral("DBEdit12")},
        {.caption = QStringLiteral("59. Obsah síry v sušině Sd (%)"), .field = QStringLiteral("SiraS%1"), .kind = FieldKind::Decimal,
         .name = QStringLiteral("DBEdit13")},
        {.caption = QStringLiteral("60. Provozní hodiny v měsíci"), .field = QStringLiteral("ProvHod%1"), .kind = FieldKind::Digits,
         .name = QStringLiteral("DBEdit14")},
    });
    DBEdit9 = monthly.at(0).edit;
    DBEdit10 = monthly.at(1).edit;
    DBEdit11 = monthly.at(2).edit;
    DBEdit12_1 = monthly.at(3).edit;
    DBEdit13_1 = monthly.at(4).edit;
    DBEdit12 = monthly.at(5).edit;
    DBEdit13 = monthly.at(6).edit;
    DBEdit14 = monthly.at(7).edit;
    BitBtnKopie = button("BitBtnKopie", QStringLiteral("Kopírovat údaje do dalšího měsíce"));
    SpeedButton2 = Pager->priorButton(QStringLiteral("Předchozí měsíc"));
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton1 = Pager->nextButton(QStringLiteral("Další měsíc"));
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    auto *monthButtons = new QWidget;
    auto *mb = new QHBoxLayout(monthButtons);
    mb->setContentsMargins(0, 0, 0, 0);
    mb->addWidget(BitBtnKopie);
    mb->addStretch();
    mb->addWidget(SpeedButton2);
    mb->addWidget(SpeedButton1);
    GroupBoxMesic->rows().addWide(monthButtons);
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
    const QList<ui::BuiltRow> annual = year.add({
        {.caption = QStringLiteral("55. Spotřeba roční (t, tis m3)"), .field = QStringLiteral("Spotreba"), .kind = FieldKind::Decimal,
         .name = QStringLiteral("DBEdit17")},
        {.caption = QStringLiteral("56. Výhřevnost (kJ/kg, kJ/m3)"), .field = QStringLiteral("Vyhrev"), .kind = FieldKind::Digits,
         .name = QStringLiteral("DBEdit18")},
        {.caption = QStringLiteral("57. Obsah vody v původním palivu Wr (%)"), .field = QStringLiteral("Voda"),
         .kind = FieldKind::Decimal, .name = QStringLiteral("DBEdit19")},
        {.caption = QStringLiteral("Obsah popele v původním palivu Ap (%)"), .field = QStringLiteral("Popel"),
         .kind = FieldKind::Decimal, .name = QStringLiteral("DBEdit20_1")},
        {.caption = QStringLiteral("Obsah síry v původním palivu Sp (%)"), .field = QStringLiteral("Sira"),
         .kind = FieldKind::Decimal, .name = QStringLiteral("DBEdit21_1")},
        {.caption = QStringLiteral("58. Obsah popele v sušině Ad (%)"), .field = QStringLiteral("PopelS"),
         .kind = FieldKind::Decimal, .name = QStringLiteral("DBEdit20")},
        {.caption = QStringLiteral("59. Obsah síry v sušině Sd (%)"), .field = QStringLiteral("SiraS"), .kind = FieldKind::Decimal,
         .name = QStringLiteral("DBEdit21")},
        {.caption = QStringLiteral("60. Provozní hodiny roční"), .field = QStringLiteral("ProvHod"), .kind = FieldKind::Digits,
         .name = QStringLiteral("DBEdit22")},
    });
    DBEdit17 = annual.at(0).edit;
    DBEdit22 = annual.at(7).edit;
    BitBtn1 = button("BitBtn1", QStringLiteral("Výpočet ročních údajů"));
    GroupBoxRok->rows().addWide(BitBtn1);

    // FormCreate: the source number is zero-filled on leaving.
    connect(DBEdit4, &DBEdit::exited, this, [this] { ui::PadThreeDigits(DBEdit4); });
    connect(DBEdit43, &DBEdit::changed, this, &TFormPaliva::DBEdit43Change);
    connect(DBEdit27, &DBEdit::changed, this, &TFormPaliva::DBEdit27Change);
    connect(DBLookupComboBox3, &ui::DBLookupComboBox::dropDown, this, &TFormPaliva::DBLookupComboBox3DropDown);
    connect(DBEdit14, &DBEdit::exited, this, &TFormPaliva::DBEdit14Exit);
    connect(DBEdit22, &DBEdit::exited, this, &TFormPaliva::DBEdit22Exit);
    connect(DBEdit10, &DBEdit::exited, this, &TFormPaliva::DBEdit10Exit);
    connect(DBEdit11, &DBEdit::entered, this, &TFormPaliva::DBEdit11Enter);
    connect(DBEdit11, &DBEdit::exited, this, &TFormPaliva::DBEdit11Exit);
    connect(DBEdit12_1, &DBEdit::entered, this, &TFormPaliva::DBEdit12_1Enter);
    connect(DBEdit12_1, &DBEdit::exited, this, &TFormPaliva::DBEdit12_1Exit);
    connect(DBEdit13_1, &DBEdit::entered, this, &TFormPaliva::DBEdit13_1Enter);
    connect(DBEdit13_1, &DBEdit::exited, this, &TFormPaliva::DBEdit13_1Exit);
    DBEdit9->installEventFilter(this);
    DBEdit17->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormPaliva::BitBtn1Click);
    connect(BitBtnKopie, &QPushButton::clicked, this, &TFormPaliva::BitBtnKopieClick);

    listGrid()->setColumnWidths({90, 50, 50});
    Pager->restart();
    applyLayout(QString());
}

QList<DBEdit *> TFormPaliva::qualityEdits() const
{
    return {DBEdit10, DBEdit11, DBEdit12_1, DBEdit12, DBEdit13_1, DBEdit13};
}

bool TFormPaliva::ensureEditing()
{
    return Dbf1->isEditing() || Dbf1->edit();
}

void TFormPaliva::applyLayout(const QString &typZar)
{
    ensureBuilt();
    const bool combustion = typZar.left(1) == u"1";
    m_layout = combustion ? QStringLiteral("1") : QStringLiteral("2");
    setWindowTitle(combustion ? QStringLiteral("C1. Paliva (spalovací zdroje)") : QStringLiteral("C2. Paliva (spalovny, ostatní zdroje)"));
    GroupBoxZar->setTitle(combustion ? kCombustionDevices : kTechnologicalDevices);
    GroupBoxMesic->setVisible(combustion);
    BitBtn1->setEnabled(combustion);
    fieldsPanel()->setMinimumHeight(combustion ? 825 : 525);
}

void TFormPaliva::FormShow()
{
    Pager->restart();
    GroupBoxZar->SelectDeviceSlot(0);
    applyLayout(DBEdit43->text());
    DBEdit27Change();
}

int TFormPaliva::MonthNo() const
{
    return Pager->slot();
}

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

void TFormPaliva::Dbf1AfterScroll()
{
    // The fuel list follows the record's fuel kind.
    if (isShown() && DbfCisO && DbfCisO->isOpen())
        store::LocateValue(*DbfCisO, u"KOD", Dbf1->value(u"DruhPal"));
}

void TFormPaliva::DBEdit43Change()
{
    const QString layout = DBEdit43->text().left(1) == u"1" ? QStringLiteral("1") : QStringLiteral("2");
    if (layout != m_layout)
        applyLayout(layout);
}

void TFormPaliva::DBEdit27Change()
{
    if (!isShown() || !DbfCisO || !DbfCisO->isOpen())
        return;
    const QString kind = DBEdit27->text();
    const fuel::FuelRow row = fuel::fuelLimitsOf(*DbfCisO, kind);
    FuelLimits = row.limits;
    // The unit's text is shown from the list that the fuel kind takes.
    DBLookupComboBox3DropDown();
    if (!row.complete)
        return;
    const bool gas = kind == fuel::kNaturalGas;
    if (gas && Dbf1->isEditing()) {
        for (const auto &[field, value] : fuel::naturalGasValues(FuelLimits))
            Dbf1->setValue(field, value);
    }
    for (DBEdit *e : qualityEdits())
        e->setEnabled(!gas);
}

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

void TFormPaliva::CheckQualityRange(DBEdit *edit, Quantity q)
{
    const QString message = fuel::qualityRangeMessage(edit->text(), q, FuelLimits, MonthNo());
    if (!message.isEmpty())
        ui::Dialogs::information(this, message);
}

fuel::QualityTexts TFormPaliva::qualityTexts() const
{
    return {DBEdit11->text(), DBEdit12_1->text(), DBEdit13_1->text()};
}

void TFormPaliva::writeDryContents(const fuel::DryContents &dry)
{
    if (!dry.message.isEmpty()) {
        ui::Dialogs::error(this, dry.message);
        return;
    }
    if (!dry.ash && !dry.sulphur)
        return;
    if (!ensureEditing())
        return;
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

void TFormPaliva::DBEdit11Enter()
{
    m_textOnEnter[Water] = DBEdit11->text().left(20);
}

void TFormPaliva::DBEdit11Exit()
{
    CheckQualityRange(DBEdit11, Quantity::Water);
    writeDryContents(fuel::waterLeft(qualityTexts(), m_textOnEnter[Water]));
}

void TFormPaliva::DBEdit12_1Enter()
{
    m_textOnEnter[Ash] = DBEdit12_1->text().left(20);
}

void TFormPaliva::DBEdit12_1Exit()
{
    CheckQualityRange(DBEdit12_1, Quantity::Ash);
    writeDryContents(fuel::ashLeft(qualityTexts(), m_textOnEnter[Ash]));
}

void TFormPaliva::DBEdit13_1Enter()
{
    m_textOnEnter[Sulphur] = DBEdit13_1->text().left(20);
}

void TFormPaliva::DBEdit13_1Exit()
{
    CheckQualityRange(DBEdit13_1, Quantity::Sulphur);
    writeDryContents(fuel::sulphurLeft(qualityTexts(), m_textOnEnter[Sulphur]));
}

void TFormPaliva::DBEdit9KeyDown()
{
    BitBtn1->setEnabled(true);
}

void TFormPaliva::DBEdit17KeyDown()
{
    BitBtn1->setEnabled(false);
}

bool TFormPaliva::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        if (watched == DBEdit9)
            DBEdit9KeyDown();
        else if (watched == DBEdit17)
            DBEdit17KeyDown();
    }
    return ui::SheetFrame::eventFilter(watched, event);
}

void TFormPaliva::BitBtn1Click()
{
    if (!ensureEditing())
        return;
    const fuel::AnnualValues annual = fuel::annualValues([this](const QString &field) { return Dbf1->value(field); });
    for (const auto &[field, value] : annual.writes)
        Dbf1->setValue(field, value);
    if (!annual.message.isEmpty())
        ui::Dialogs::error(this, annual.message);
}

void TFormPaliva::BitBtnKopieClick()
{
    if (!ensureEditing())
        return;
    const int month = MonthNo();
    if (month == 12)
        return;
    DBEdit9->setFocus(Qt::OtherFocusReason);
    const QStringList from = fuel::monthFields(month);
    const QStringList to = fuel::monthFields(month + 1);
    for (int i = 0; i < from.size(); ++i)
        Dbf1->setValue(to.at(i), Dbf1->value(from.at(i)));
    SelectMonth(month + 1);
}

} // namespace sheets
