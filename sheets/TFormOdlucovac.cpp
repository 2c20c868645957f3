#include "TFormOdlucovac.h"

#include "TreeCode.h"

#include "ui/DBEdit.h"
#include "ui/Dialogs.h"
#include "ui/FieldChecks.h"
#include "ui/FormRows.h"
#include "ui/ScreenRows.h"

#include "store/CodeLists.h"
#include "store/DbfTable.h"
#include "store/SheetChecks.h"

#include <QPushButton>

namespace sheets {

using ui::FieldKind;

namespace {

// The pollutant codes of Cis-V1 are four characters long, as the code fields are; the tree
// opens with its node at position 1, the first group of pollutants, expanded.
constexpr int kPollutantCodeLength = 4;
constexpr int kPollutantTreeExpand = 1;

} // namespace

TFormOdlucovac::TFormOdlucovac(store::DbfTable *table, store::DbfTable *establishments, store::CodeLists &codeLists,
                               ui::TFormVyberCis *picker, store::Progress *progress, QWidget *parent)
    : ui::SheetFrame(table,
                     {{QStringLiteral("IdfProv"), QStringLiteral("ČKÚ_IČP_R")},
                      {QStringLiteral("CisOdl"), QStringLiteral("Čís. odl.")}},
                     parent)
    , DbfCisU(codeLists.table("TFormOdlucovac", "DbfCisU"))
    , DbfCisV1(codeLists.table("TFormOdlucovac", "DbfCisV1"))
    , DbfCis4(codeLists.table("TFormOdlucovac", "DbfCis4"))
    , m_picker(picker)
    , m_establishments(establishments)
{
    setObjectName(QStringLiteral("FormOdlucovac"));
    setWindowTitle(QStringLiteral("E. Odlučovače"));
    attachTableRules();
    setSortKeys({QStringLiteral("IdfProv"), QStringLiteral("CisZar31"), QStringLiteral("CisOdl")}, progress);
}

void TFormOdlucovac::buildForm()
{
    addEstablishmentRow(m_establishments);
    ui::ScreenRows r(rows(), Dbf1);
    const QList<ui::BuiltRow> head = r.add({
        {.caption = "43. Číslo odlučovače", .field = "CisOdl", .kind = FieldKind::Digits},
        {.caption = "67. Druh odlučovače", .field = "TypOdl", .kind = FieldKind::Code, .list = DbfCisU},
        {.caption = "68. Odlučovací stupeň", .field = "Stupen", .kind = FieldKind::Digits},
        {.caption = "69. Výrobce, typ a velikostní označení :", .field = "VyrTypVel"},
        {.caption = "70. Rok uvedení do provozu", .field = "RokDoProv", .kind = FieldKind::Digits, .name = "DBEdit7"},
    });
    DBEditCisOdl = head.at(0).edit;
    connect(DBEditCisOdl, &ui::DBEdit::exited, this, [this] { ui::PadThreeDigits(DBEditCisOdl); });
    // The kind of separator can also be typed as its code.
    ui::DBEdit *typOdl = head.at(1).edit;
    typOdl->setShaded(false);
    typOdl->setKeyFilter(ui::DBEdit::KeyFilter::Digits);
    DBEdit7 = head.at(4).edit;
    connect(DBEdit7, &ui::DBEdit::exited, this, &TFormOdlucovac::DBEdit7Exit);

    const struct
    {
        const char *title, *caption, *code, *efficiency, *button;
        void (TFormOdlucovac::*click)();
    } pollutants[] = {
        {" Hlavní odlučovaná látka ", "71. Kód hlavní odlučované látky", "KodHlLat", "UcPrHLat", "BitBtn4",
         &TFormOdlucovac::BitBtn4Click},
        {" Vedlejší odlučovaná látka ", "71. Kód vedlejší odlučované látky", "Kod1Lat", "UcProv1Lat", "BitBtn1",
         &TFormOdlucovac::BitBtn1Click},
        {" Vedlejší odlučovaná látka ", "71. Kód vedlejší odlučované látky", "Kod2Lat", "UcProv2Lat", "BitBtn2",
         &TFormOdlucovac::BitBtn2Click},
    };
    for (int i = 0; i < 3; ++i) {
        const auto &p = pollutants[i];
        auto *frame = new ui::RowsFrame(QString::fromUtf8(p.title));
        frame->setObjectName(QStringLiteral("GroupBox%1").arg(p.code));
        rows().addWide(frame);
        ui::ScreenRows f(frame->rows(), Dbf1);
        const QList<ui::BuiltRow> built = f.add({
            {.caption = QString::fromUtf8(p.caption), .field = QString::fromLatin1(p.code), .kind = FieldKind::CodeTree,
             .list = DbfCisV1, .buttonName = QString::fromLatin1(p.button)},
            {.caption = "72. Provozní odlučivost v %", .field = QString::fromLatin1(p.efficiency),
             .kind = FieldKind::Decimal},
        });
        connect(built.at(0).tree, &QPushButton::clicked, this, p.click);
        ui::DBEdit *efficiency = built.at(1).edit;
        DBEditMax100[i] = efficiency;
        // What the user types is checked; a record shown or loaded keeps what it holds. A lone
        // decimal point waits for its digits while the edit is being typed into.
        connect(efficiency, &QLineEdit::textEdited, this, [this, efficiency] { DBEditMax100Change(efficiency); });
        connect(efficiency, &ui::DBEdit::exited, this, [this, efficiency] {
            if (efficiency->text() == u".")
                checkEfficiency(efficiency);
        });
    }

    r.add({
        {.caption = "73. M.j. objemového průtoku", .field = "MJObjPrut", .kind = FieldKind::Code, .list = DbfCis4},
        {.caption = "74. Objemový průtok", .field = "ObjPrut", .kind = FieldKind::Decimal},
    });
}

void TFormOdlucovac::Dbf1NewRecord()
{
    Dbf1->setValue(u"IC", CurrentIC);
    establishmentRow().edit->setFocus(Qt::OtherFocusReason);
}

bool TFormOdlucovac::Dbf1BeforePost()
{
    // The control being left runs its exit checks: a bad year takes the focus back and says why.
    m_yearReported = false;
    navigator()->setFocus(Qt::OtherFocusReason);
    ui::PadThreeDigits(DBEditCisOdl);
    // The year itself refuses the post, whichever way the record is left (the list, a key,
    // "Seřadit", closing) and wherever the focus is: the focus may have left the year before
    // (clicking the list), or never have been in it.
    if (!store::CheckYear(DBEdit7->text())) {
        if (!m_yearReported)
            DBEdit7Exit();
        return false;
    }
    return ui::CheckIdf(establishmentRow().edit);
}

void TFormOdlucovac::DBEdit7Exit()
{
    if (store::CheckYear(DBEdit7->text()))
        return;
    m_yearReported = true;
    ui::Dialogs::error(this, store::kYearMessage);
    DBEdit7->setFocus(Qt::OtherFocusReason);
}

void TFormOdlucovac::DBEditMax100Change(ui::DBEdit *edit)
{
    if (edit->text() == u".")
        return;
    checkEfficiency(edit);
}

void TFormOdlucovac::checkEfficiency(ui::DBEdit *edit)
{
    const store::EfficiencyFault fault = store::CheckEfficiency(edit->text());
    if (fault == store::EfficiencyFault::None)
        return;
    if (fault == store::EfficiencyFault::AboveLimit)
        ui::Dialogs::beep();
    ui::Dialogs::error(this, fault == store::EfficiencyFault::NotANumber ? store::kEfficiencyNumberMessage
                                                                         : store::kEfficiencyLimitMessage);
    edit->clear();
    // Emptied also when the text was stored already (a lone "." checked on leaving).
    if (Dbf1->isEditing())
        Dbf1->setValue(edit->field(), QString());
    edit->setFocus(Qt::OtherFocusReason);
}

void TFormOdlucovac::pickPollutant(const QString &field)
{
    pickTreeCode(this, m_picker, {.list = DbfCisV1, .expand = kPollutantTreeExpand}, Dbf1, field, kPollutantCodeLength);
}

void TFormOdlucovac::BitBtn4Click()
{
    pickPollutant(QStringLiteral("KodHlLat"));
}

void TFormOdlucovac::BitBtn1Click()
{
    pickPollutant(QStringLiteral("Kod1Lat"));
}

void TFormOdlucovac::BitBtn2Click()
{
    pickPollutant(QStringLiteral("Kod2Lat"));
}

} // namespace sheets
