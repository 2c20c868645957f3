/*
 * Edits the raw materials, waste and products of a technological source, where three materials and
 * one product lie side by side in the fields of a single record. buildForm stacks the
 * establishment, the device slots, the source number, three alike material groups and the product
 * group. The four tree buttons have handlers of their own that meet in pickCode, which lets the
 * user choose a code and names the field to receive it. Before a save the record is padded first,
 * then the establishment's identifier is checked.
 */
#include "TFormSurVyrTep.h"

#include "DeviceSlots.h"
#include "TreeCode.h"

#include "ui/DBEdit.h"
#include "ui/FieldChecks.h"
#include "ui/FormRows.h"
#include "ui/ScreenRows.h"

#include "store/CodeLists.h"
#include "store/DbfTable.h"
#include "store/SheetChecks.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace sheets {

using ui::FieldKind;

namespace {

// The codes of Cis-P and Cis-S are three characters long, as the code fields are.
constexpr int kMaterialCodeLength = 3;

} // namespace

TFormSurVyrTep::TFormSurVyrTep(store::DbfTable *table, store::DbfTable *establishments, store::CodeLists &codeLists,
                               TFormVyberNad *devicePicker, ui::TFormVyberCis *codePicker, store::Progress *progress,
                               QWidget *parent)
    : ui::SheetFrame(table,
                     {{QStringLiteral("IdfProv"), QStringLiteral("ČKÚ_IČP_R")},
                      {QStringLiteral("CisZar32"), QStringLiteral("Uk. 32")}},
                     parent)
    , DbfCisP(codeLists.table("TFormSurVyrTep", "DbfCisP"))
    , DbfCisR(codeLists.table("TFormSurVyrTep", "DbfCisR"))
    , DbfCisS(codeLists.table("TFormSurVyrTep", "DbfCisS"))
    , DbfCisT1(codeLists.table("TFormSurVyrTep", "DbfCisT1"))
    , m_devicePicker(devicePicker)
    , m_codePicker(codePicker)
    , m_establishments(establishments)
{
    setObjectName(QStringLiteral("FormSurVyrTep"));
    setWindowTitle(QStringLiteral("D. Suroviny, výrobky"));
    attachTableRules();
    // Orders by establishment first and by source number within it, the same two fields that were
    // given to the base class with their captions.
    setSortKeys({QStringLiteral("IdfProv"), QStringLiteral("CisZar32")}, progress);
}

void TFormSurVyrTep::buildForm()
{
    addEstablishmentRow(m_establishments);

    Slots = new DeviceSlots(Dbf1, m_devicePicker);
    Slots->setTitle(QStringLiteral(" 29. Čísla technologických zařízení : "));
    // Type "2" stands for technological devices, matching the title; combustion sources use "1".
    Slots->setDeviceType(QStringLiteral("2"));
    Slots->setPickerTop(200);
    Slots->setTyping(true);
    // Slots 7 to 12 take any character.
    for (int n = 1; n <= 6; ++n)
        Slots->slot(n)->setKeyFilter(ui::DBEdit::KeyFilter::Digits);
    rows().addWide(Slots);

    ui::ScreenRows r(rows(), Dbf1);
    DBEdit4 = r.add({.caption = "32. Pořadové číslo zdroje znečišťování ovzduší", .field = "CisZar32",
                     .kind = FieldKind::Digits, .name = "DBEdit4"})
                  .edit;
    connect(DBEdit4, &ui::DBEdit::exited, this, &TFormSurVyrTep::DBEditTriNulyExit);

    // Three raw-material groups, each in a frame of its own within the consumption's frame.
    auto *consumption = new QGroupBox(QStringLiteral(" Spotřeba surovin nebo odpadů "));
    consumption->setObjectName(QStringLiteral("GroupBoxSpotreba"));
    auto *groups = new QVBoxLayout(consumption);
    // Handlers in group order: group n takes clicks[n - 1], so the button of group 2 runs
    // BitBtn2Click, which fills KodSur2. Reordering the array would send a chosen code into
    // another group's field.
    void (TFormSurVyrTep::*const clicks[])() = {&TFormSurVyrTep::BitBtn1Click, &TFormSurVyrTep::BitBtn2Click,
                                                &TFormSurVyrTep::BitBtn3Click};
    for (int n = 1; n <= 3; ++n) {
        auto *group = new ui::RowsFrame(QString());
        group->setObjectName(QStringLiteral("GroupBoxSur%1").arg(n));
        group->setAccessibleName(QStringLiteral("Surovina nebo odpad %1").arg(n));
        groups->addWidget(group);
        // The three groups are bound to the same record and differ in the number at the end of the
        // field names: n = 2 gives KodSur2, NazevSur2, MJSur2 and SpotrSur2.
        ui::ScreenRows g(group->rows(), Dbf1);
        const QString s = QString::number(n);
        const QList<ui::BuiltRow> built = g.add({
            {.caption = "61. Kód suroviny, odpadu", .field = "KodSur" + s, .kind = FieldKind::CodeTree, .list = DbfCisP,
             .buttonName = "BitBtn" + s},
            {.caption = "61. Název suroviny, odpadu", .field = "NazevSur" + s},
            {.caption = "62. M.j. spotřeby", .field = "MJSur" + s, .kind = FieldKind::Code, .list = DbfCisR},
            {.caption = "63. Množství za rok", .field = "SpotrSur" + s, .kind = FieldKind::Decimal},
        });
        // Row 0 is the code row, the one of kind CodeTree, and so the one whose tree button is
        // connected; it has to stay first in the list above.
        connect(built.at(0).tree, &QPushButton::clicked, this, clicks[n - 1]);
    }
    rows().addWide(consumption);

    auto *products = new ui::RowsFrame(QStringLiteral(" Množství výrobků nebo hospodářských zvířat "));
    products->setObjectName(QStringLiteral("GroupBoxVyrobky"));
    rows().addWide(products);
    ui::ScreenRows p(products->rows(), Dbf1);
    const QList<ui::BuiltRow> product = p.add({
        {.caption = "64. Kód výrobku", .field = "KodVyr", .kind = FieldKind::CodeTree, .list = DbfCisS,
         .buttonName = "BitBtn4"},
        {.caption = "64. Název výrobku", .field = "NazevVyr"},
        {.caption = "65. M.j. výrobku", .field = "MJVyr", .kind = FieldKind::Code, .list = DbfCisT1},
        {.caption = "66. Množství výrobků za rok", .field = "MnozVyr", .kind = FieldKind::Decimal},
    });
    // The product's code can also be typed.
    DBEditKodVyr = product.at(0).edit;
    // Applies to the product alone; the three material codes keep the look that a CodeTree row
    // gives them.
    DBEditKodVyr->setShaded(false);
    connect(product.at(0).tree, &QPushButton::clicked, this, &TFormSurVyrTep::BitBtn4Click);
}

void TFormSurVyrTep::FormShow()
{
    // Starts the device frame from the same slot at every show, whatever was selected when the
    // screen was last left.
    SelectDeviceSlot(0);
}

void TFormSurVyrTep::SelectDeviceSlot(int n)
{
    // Slots is made in buildForm; a call that comes while it is null does nothing.
    if (Slots)
        Slots->SelectDeviceSlot(n);
}

void TFormSurVyrTep::Dbf1NewRecord()
{
    Dbf1->setValue(u"IC", CurrentIC);
    establishmentRow().edit->setFocus(Qt::OtherFocusReason);
}

bool TFormSurVyrTep::Dbf1BeforePost()
{
    // Padding runs ahead of the check, so the record keeps its padded values even when the
    // identifier is then refused and the save stops.
    store::PadRawMaterialsRecord(*Dbf1);
    if (!ui::CheckIdf(establishmentRow().edit))
        return false;
    // Moves the focus only when the save may go on; after a failed check it stays wherever
    // CheckIdf left it.
    establishmentRow().edit->setFocus(Qt::OtherFocusReason);
    return true;
}

void TFormSurVyrTep::DBEditTriNulyExit()
{
    // Pads on leaving the edit, so the user sees the final form of the number before saving.
    // Dbf1BeforePost pads the record itself and does not depend on this edit having been left.
    ui::PadThreeDigits(DBEdit4);
}

void TFormSurVyrTep::pickCode(store::DbfTable *list, const QString &field)
{
    // Common path of the four buttons: the caller gives the list to choose from and the field to
    // fill. One picker serves both lists, and the code length is the same for materials and
    // products.
    pickTreeCode(this, m_codePicker, {.list = list}, Dbf1, field, kMaterialCodeLength);
}

void TFormSurVyrTep::BitBtn1Click()
{
    // The three material buttons share the list DbfCisP and differ only in the target field.
    pickCode(DbfCisP, QStringLiteral("KodSur1"));
}

void TFormSurVyrTep::BitBtn2Click()
{
    pickCode(DbfCisP, QStringLiteral("KodSur2"));
}

void TFormSurVyrTep::BitBtn3Click()
{
    pickCode(DbfCisP, QStringLiteral("KodSur3"));
}

void TFormSurVyrTep::BitBtn4Click()
{
    // Products have a list of their own, DbfCisS; passing DbfCisP here would offer material codes
    // for the product.
    pickCode(DbfCisS, QStringLiteral("KodVyr"));
}

} // namespace sheets
