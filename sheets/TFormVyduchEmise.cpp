/*
 * Edits the emission record of a stack, with one set of pollutant controls serving the numbered
 * slots of that record in turn. The constructor looks up the code lists, and buildForm hands them
 * to the rows and ties the slot rows to Pager, which turns a pattern such as Mnozstvi%1 into the
 * field of the slot shown. Amounts go through emission::checkAmount on leaving the edit, for the
 * shown slot, and again before the record is posted, for all slots. A failure at posting brings up
 * the slot concerned and refuses the post.
 */
#include "TFormVyduchEmise.h"

#include "EmissionRules.h"

#include "ui/DBEdit.h"
#include "ui/Dialogs.h"
#include "ui/FieldChecks.h"
#include "ui/SlotPager.h"

#include "store/CodeLists.h"
#include "store/DbfTable.h"

namespace sheets {

using ui::FieldKind;

TFormVyduchEmise::TFormVyduchEmise(store::DbfTable *table, store::DbfTable *establishments, store::CodeLists &codeLists,
                                   ui::TFormVyberCis *codePicker, TFormVyberNad *sourcePicker, store::Progress *progress,
                                   QWidget *parent)
    : PollutantSheet(table,
                     {{QStringLiteral("IdfProv"), QStringLiteral("ČKÚ_IČP_R")},
                      {QStringLiteral("CisZar32"), QStringLiteral("Uk. 32")},
                      {QStringLiteral("CisVyd"), QStringLiteral("Čís. výd.")}},
                     establishments, codePicker, sourcePicker, emission::kStackSlots, {130, 325, 350}, parent)
{
    setObjectName(QStringLiteral("FormVyduchEmise"));
    setWindowTitle(QStringLiteral("F. Emise"));
    // The lists are looked up by form name and object name. This has to happen before buildForm
    // runs, because the rows take these pointers as their lists.
    const auto cis = [&](const char *object) { return codeLists.table("TFormVyduchEmise", object); };
    DbfCis5 = cis("DbfCis5");
    DbfCisX = cis("DbfCisX");
    DbfCisV1 = cis("DbfCisV1");
    DbfCis6 = cis("DbfCis6");
    DbfCisY = cis("DbfCisY");
    m_pollutants = DbfCisV1;
    setSortKeys({QStringLiteral("IdfProv"), QStringLiteral("CisZar32"), QStringLiteral("CisVyd")}, progress);
}

void TFormVyduchEmise::buildForm()
{
    ui::ScreenRows r(rows(), Dbf1);
    addSourceRows(r);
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
    makePager();
    GroupBoxZL = new ui::RowsFrame(emission::stackSlotCaption(1));
    addSlotFrame(GroupBoxZL);
    // Rows added through slot go into the frame of the pollutant; those added through r above
    // belong to the stack as a whole.
    ui::ScreenRows slot(GroupBoxZL->rows(), Dbf1);
    const ui::BuiltRow code = addPollutantCode(
        slot, {.caption = QStringLiteral("71. Kód znečišťující látky"), .field = QStringLiteral("KodZL%1"),
               .kind = FieldKind::CodeTree, .name = QStringLiteral("DBEdit11"), .list = DbfCisV1,
               .lookupName = QStringLiteral("DBLookupComboBox11"), .buttonName = QStringLiteral("BitBtn2")});
    DBEdit11 = code.edit;
    DBLookupComboBox11 = code.lookup;
    // Pager must exist before this call, since the rows follow its slot. Index 1 is the second row
    // of the list, the amount, so a row inserted before it would tie DBEdit13 to another field.
    DBEdit13 = slot.addSlots(*Pager,
                             {
                                 {.caption = QStringLiteral("81. Měrná jednotka množství emisí"),
                                  .field = QStringLiteral("MJ%1"), .kind = FieldKind::Code, .list = DbfCis6},
                                 {.caption = QStringLiteral("82. Množství"), .field = QStringLiteral("Mnozstvi%1"),
                                  .kind = FieldKind::Decimal, .name = QStringLiteral("DBEdit13")},
                                 {.caption = QStringLiteral("83. Způsob stanovení emise"),
                                  .field = QStringLiteral("ZpStanov%1"), .kind = FieldKind::Code, .list = DbfCisY},
                             })
                   .at(1)
                   .edit;
    addPagingButtons(GroupBoxZL, QStringLiteral("Předchozí látka"), QStringLiteral("Další látka"));
    connect(Pager, &ui::SlotPager::slotShown, this, [this](int n) { GroupBoxZL->setTitle(emission::stackSlotCaption(n)); });

    connect(DBEditCisVyd, &ui::DBEdit::exited, this, [this] { ui::PadThreeDigits(DBEditCisVyd); });
    connect(DBEdit13, &ui::DBEdit::exited, this, &TFormVyduchEmise::DBEdit13Exit);
    connect(DBEdit11, &ui::DBEdit::changed, this, &TFormVyduchEmise::DBEdit11Change);
}

bool TFormVyduchEmise::Dbf1BeforePost()
{
    // The exit handler may not have run when the post starts, so the padding is repeated here: "7"
    // becomes "007".
    ui::PadThreeDigits(DBEditCisVyd);
    ui::PadThreeDigits(DBEdit4);
    if (!ui::CheckIdf(establishmentRow().edit))
        return false;
    // The amount of every slot, the one shown first and as its edit shows it: the sums read
    // them all. A bad one is shown in its slot, said and keeps the record in editing.
    const int shown = SlotNo();
    // With slot 3 shown the order is 3, 1, 2, 4 and so on up to kStackSlots, so a fault the user
    // is looking at is reported before one in another slot.
    QList<int> order = {shown};
    for (int n = 1; n <= emission::kStackSlots; ++n)
        if (n != shown)
            order.append(n);
    for (const int n : std::as_const(order)) {
        const QString field = QStringLiteral("Mnozstvi%1").arg(n);
        // The record may not hold the shown amount as typed yet, so that one comes from the edit.
        // The other slots have no control of their own and are read from the record.
        const emission::AmountCheck check = emission::checkAmount(n == shown ? DBEdit13->text() : Dbf1->value(field));
        // A null text means there is nothing to rewrite. The write comes before the verdict, so
        // slots already passed keep their rewritten amounts even if a later one refuses the post.
        if (!check.store.isNull())
            Dbf1->setValue(field, check.store);
        if (check.savable())
            continue;
        // DBEdit13 stands for the shown slot only, so the faulty slot has to be brought up before
        // the edit gets the focus.
        if (n != shown)
            SelectPollutantSlot(n);
        ui::Dialogs::message(this, check.message, ui::MsgIcon::Error);
        DBEdit13->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool TFormVyduchEmise::DBEdit13Exit()
{
    const emission::AmountCheck check = emission::checkAmount(DBEdit13->text());
    // edit() is called only when the record is not in editing yet; if it refuses, the amount is
    // left unwritten.
    if (!check.store.isNull() && (Dbf1->isEditing() || Dbf1->edit()))
        Dbf1->setValue(Pager->field(QStringLiteral("Mnozstvi%1")), check.store);
    if (!check.message.isEmpty())
        ui::Dialogs::message(this, check.message, ui::MsgIcon::Error);
    // The focus is set once the message is closed. An amount that is reported but is still a
    // number lets the user move on, and the result is true.
    if (!check.isNumber)
        DBEdit13->setFocus(Qt::OtherFocusReason);
    return check.isNumber;
}

void TFormVyduchEmise::DBEdit11Change()
{
    showPollutantName();
}

} // namespace sheets
