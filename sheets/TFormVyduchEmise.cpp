#include "TFormVyduchEmise.h"

#include "EmissionRules.h"
#include "TFormVyberNad.h"

#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Dialogs.h"
#include "ui/FieldChecks.h"
#include "ui/ScreenRows.h"
#include "ui/SlotPager.h"
#include "ui/TFormVyberCis.h"

#include "store/CodeLists.h"
#include "store/DbfTable.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace sheets {

using ui::FieldKind;
namespace emission = sheets::emission;

TFormVyduchEmise::TFormVyduchEmise(store::DbfTable *table, store::DbfTable *establishments, store::CodeLists &codeLists,
                                   ui::TFormVyberCis *codePicker, TFormVyberNad *sourcePicker, store::Progress *progress,
                                   QWidget *parent)
    : ui::SheetFrame(table,
                     {{QStringLiteral("IdfProv"), QStringLiteral("ČKÚ_IČP_R")},
                      {QStringLiteral("CisZar32"), QStringLiteral("Uk. 32")},
                      {QStringLiteral("CisVyd"), QStringLiteral("Čís. výd.")}},
                     parent)
    , m_codePicker(codePicker)
    , m_sourcePicker(sourcePicker)
    , m_establishments(establishments)
{
    setObjectName(QStringLiteral("FormVyduchEmise"));
    setWindowTitle(QStringLiteral("F. Emise"));
    const auto cis = [&](const char *object) { return codeLists.table("TFormVyduchEmise", object); };
    DbfCis5 = cis("DbfCis5");
    DbfCisX = cis("DbfCisX");
    DbfCisV1 = cis("DbfCisV1");
    DbfCis6 = cis("DbfCis6");
    DbfCisY = cis("DbfCisY");
    attachTableRules();
    setSortKeys({QStringLiteral("IdfProv"), QStringLiteral("CisZar32"), QStringLiteral("CisVyd")}, progress);
}

void TFormVyduchEmise::buildForm()
{
    addEstablishmentRow(m_establishments);
    ui::ScreenRows r(rows(), Dbf1);
    ui::BuiltRow source = r.add({.caption = QStringLiteral("32. Pořadové číslo zdroje znečišťování ovzduší"),
                                       .field = QStringLiteral("CisZar32"), .kind = FieldKind::Shaded,
                                       .name = QStringLiteral("DBEdit4")});
    DBEdit4 = source.edit;
    m_label32 = source.row.label;
    SpeedButton3 = new QPushButton(QStringLiteral("..."));
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setAutoDefault(false);
    SpeedButton3->setFixedWidth(32);
    SpeedButton3->setToolTip(QStringLiteral("Výběr zdroje ze zařízení provozovny"));
    SpeedButton3->setAccessibleName(QStringLiteral("Výběr zdroje"));
    source.row.append(SpeedButton3);
    DBEditCisVyd = r.add({.caption = QStringLiteral("45. Číslo výduchu (komínu)"), .field = QStringLiteral("CisVyd"),
                          .kind = FieldKind::Digits})
                       .edit;
    r.add({
        {.caption = QStringLiteral("75. Výška komínu v m nad úrovní terénu"), .field = QStringLiteral("Vyska"),
         .kind = FieldKind::Digits},
        {.caption = QStringLiteral("76. M.j. plochy průřezu ústí komínu"), .field = QStringLiteral("MJSv"),
         .kind = FieldKind::Code, .list = DbfCis5},
        {.caption = QStringLiteral("77. Plocha průřezu ústí komínu"), .field = QStringLiteral("Svetlost"),
         .kind = FieldKind::Decimal},
        {.caption = QStringLiteral("78. Materiál komínu"), .field = QStringLiteral("Material"), .kind = FieldKind::Code,
         .list = DbfCisX},
        {.caption = QStringLiteral("79. Teplota v místě měření °C"), .field = QStringLiteral("Teplota"),
         .kind = FieldKind::Digits},
        {.caption = QStringLiteral("80. Rychlost vzdušniny v ústí komínu (m/s)"), .field = QStringLiteral("Rychlost"),
         .kind = FieldKind::Digits},
    });

    // The pollutant slot shown, one of fifteen.
    Pager = new ui::SlotPager(Dbf1, emission::kStackSlots, ui::SlotPager::Suffix::Plain, this);
    GroupBoxZL = new ui::RowsFrame(emission::stackSlotCaption(1));
    GroupBoxZL->setObjectName(QStringLiteral("GroupBoxZL"));
    rows().addWide(GroupBoxZL);
    ui::ScreenRows slot(GroupBoxZL->rows(), Dbf1);
    const ui::BuiltRow code = slot.addSlots(*Pager, {{.caption = QStringLiteral("71. Kód znečišťující látky"),
                                                      .field = QStringLiteral("KodZL%1"), .kind = FieldKind::CodeTree,
                                                      .name = QStringLiteral("DBEdit11"), .list = DbfCisV1,
                                                      .lookupName = QStringLiteral("DBLookupComboBox11"),
                                                      .buttonName = QStringLiteral("BitBtn2")}})
                                  .first();
    DBEdit11 = code.edit;
    DBLookupComboBox11 = code.lookup;
    BitBtn2 = code.tree;
    LabelNazevZL = new QLabel;
    LabelNazevZL->setObjectName(QStringLiteral("LabelNazevZL"));
    QFont italic = LabelNazevZL->font();
    italic.setItalic(true);
    LabelNazevZL->setFont(italic);
    LabelNazevZL->setMinimumWidth(420);
    GroupBoxZL->rows().addRow(QString(), {LabelNazevZL});
    const QList<ui::BuiltRow> rest = slot.addSlots(
        *Pager, {
                    {.caption = QStringLiteral("81. Měrná jednotka množství emisí"), .field = QStringLiteral("MJ%1"),
                     .kind = FieldKind::Code, .list = DbfCis6},
                    {.caption = QStringLiteral("82. Množství"), .field = QStringLiteral("Mnozstvi%1"),
                     .kind = FieldKind::Decimal, .name = QStringLiteral("DBEdit13")},
                    {.caption = QStringLiteral("83. Způsob stanovení emise"), .field = QStringLiteral("ZpStanov%1"),
                     .kind = FieldKind::Code, .list = DbfCisY},
                });
    DBEdit13 = rest.at(1).edit;

    // "<" and ">" in the frame's corner.
    SpeedButton2 = Pager->priorButton(QStringLiteral("Předchozí látka"));
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton1 = Pager->nextButton(QStringLiteral("Další látka"));
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    auto *paging = new QHBoxLayout;
    paging->addWidget(SpeedButton2);
    paging->addWidget(SpeedButton1);
    static_cast<QGridLayout *>(GroupBoxZL->layout())->addLayout(paging, 0, 2, Qt::AlignRight | Qt::AlignTop);
    connect(Pager, &ui::SlotPager::slotShown, this, [this](int n) { GroupBoxZL->setTitle(emission::stackSlotCaption(n)); });

    connect(DBEdit4, &ui::DBEdit::exited, this, [this] { ui::PadThreeDigits(DBEdit4); });
    connect(DBEditCisVyd, &ui::DBEdit::exited, this, [this] { ui::PadThreeDigits(DBEditCisVyd); });
    connect(DBEdit13, &ui::DBEdit::exited, this, &TFormVyduchEmise::DBEdit13Exit);
    connect(DBEdit11, &ui::DBEdit::changed, this, &TFormVyduchEmise::DBEdit11Change);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormVyduchEmise::BitBtn2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TFormVyduchEmise::SpeedButton3Click);
}

void TFormVyduchEmise::SelectPollutantSlot(int n)
{
    ensureBuilt();
    Pager->select(n);
}

void TFormVyduchEmise::setSkipSlotCommit()
{
    ensureBuilt();
    Pager->setSkipCommit();
}

int TFormVyduchEmise::SlotNo() const
{
    return Pager ? Pager->slot() : 1;
}

void TFormVyduchEmise::FormShow()
{
    setSkipSlotCommit();
    SelectPollutantSlot(1);
    // The tree picker keeps the pollutants for every use while the screen is open.
    if (m_codePicker) {
        m_codePicker->setTreeMode(true);
        if (DbfCisV1 && DbfCisV1->isOpen())
            m_codePicker->FillCodeTree(*DbfCisV1);
    }
    DBEdit11Change();
}

void TFormVyduchEmise::FormClose()
{
    if (m_codePicker)
        m_codePicker->setTreeMode(false);
}

void TFormVyduchEmise::Dbf1NewRecord()
{
    Dbf1->setValue(u"IC", CurrentIC);
    // Slot 1, and nothing of the record shown before written into the new one.
    setSkipSlotCommit();
    SelectPollutantSlot(1);
    establishmentRow().edit->setFocus(Qt::OtherFocusReason);
}

bool TFormVyduchEmise::Dbf1BeforePost()
{
    ui::PadThreeDigits(DBEditCisVyd);
    ui::PadThreeDigits(DBEdit4);
    if (!ui::CheckIdf(establishmentRow().edit))
        return false;
    // Only the amount of the slot shown is checked.
    return DBEdit13Exit();
}

bool TFormVyduchEmise::DBEdit13Exit()
{
    const emission::AmountCheck check = emission::checkAmount(DBEdit13->text());
    if (!check.store.isNull() && (Dbf1->isEditing() || Dbf1->edit()))
        Dbf1->setValue(Pager->field(QStringLiteral("Mnozstvi%1")), check.store);
    if (!check.message.isEmpty())
        ui::Dialogs::message(this, check.message, ui::MsgIcon::Error);
    if (!check.isNumber)
        DBEdit13->setFocus(Qt::OtherFocusReason);
    return check.isNumber;
}

void TFormVyduchEmise::DBEdit11Change()
{
    if (LabelNazevZL && DbfCisV1)
        LabelNazevZL->setText(emission::pollutantName(*DbfCisV1, DBEdit11->text()));
}

void TFormVyduchEmise::SpeedButton1Click()
{
    Pager->next();
}

void TFormVyduchEmise::SpeedButton2Click()
{
    Pager->prior();
}

void TFormVyduchEmise::SpeedButton3Click()
{
    if (!m_sourcePicker)
        return;
    const QRect frame = frameGeometry();
    TFormVyberNad::Use use;
    use.establishment = Dbf1->value(u"IdfProv");
    use.keyField = QStringLiteral("CisZar32");
    use.type = QStringLiteral("X");
    use.place = QRect(frame.left() + 8, frame.top() + 130, 405, 256);
    use.caption = m_label32->text();
    const std::optional<TFormVyberNad::Chosen> chosen = m_sourcePicker->pick(this, use);
    if (!chosen || (!Dbf1->isEditing() && !Dbf1->edit()))
        return;
    Dbf1->setValue(u"CisZar29", chosen->cisZar29);
    Dbf1->setValue(u"CisZar32", chosen->cisZar32);
}

void TFormVyduchEmise::BitBtn2Click()
{
    if (!m_codePicker)
        return;
    const QRect frame = frameGeometry();
    ui::TFormVyberCis::Use use;
    use.list = DbfCisV1;
    use.refill = false; // filled when the screen was shown
    use.geometry = QRect(frame.left(), frame.top() + 325, frame.width(), 350);
    use.expand = 1;
    const std::optional<QString> chosen = m_codePicker->pick(this, use);
    if (!chosen || (!Dbf1->isEditing() && !Dbf1->edit()))
        return;
    // A heading gives an empty text and clears the code.
    Dbf1->setValue(Pager->field(QStringLiteral("KodZL%1")), chosen->left(4));
}

} // namespace sheets
