/*
 * Builds and runs the sheet of one-off measurements, where a record holds up to six pollutants,
 * each with a code and four pairs of unit and value. The constructor fetches the code lists, which
 * buildForm needs for its rows. PollutantSheet supplies the source rows, the pager and the code
 * row with its tree picker; the boxes added here hang on the same pager, so code, units and values
 * change slot together. Before a post, the source number is padded and the establishment check may
 * refuse the record.
 */
#include "TFormMereni.h"

#include "EmissionRules.h"

#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/FieldChecks.h"
#include "ui/SlotPager.h"

#include "store/CodeLists.h"
#include "store/DbfTable.h"

#include <QGridLayout>
#include <QLabel>

namespace sheets {

using ui::FieldKind;

// The source picker opens 145 pixels from the top and the tree picker is 300 pixels high. The code
// lists are looked up only in the body, so m_pollutants is still null while the base constructor
// runs.
TFormMereni::TFormMereni(store::DbfTable *table, store::DbfTable *establishments, store::CodeLists &codeLists,
                         ui::TFormVyberCis *codePicker, TFormVyberNad *sourcePicker, store::Progress *progress,
                         QWidget *parent)
    : PollutantSheet(table,
                     {{QStringLiteral("IdfProv"), QStringLiteral("ČKÚ_IČP_R")},
                      {QStringLiteral("CisZar32"), QStringLiteral("Uk. 32")},
                      {QStringLiteral("EvCMer"), QStringLiteral("Č.měř.")}},
                     establishments, codePicker, sourcePicker, emission::kMeasurementSlots, {145, 300}, parent)
{
    setObjectName(QStringLiteral("FormMereni"));
    setWindowTitle(QStringLiteral("G. Jednorázová měření"));
    const auto cis = [&](const char *object) { return codeLists.table("TFormMereni", object); };
    DbfCisV2 = cis("DbfCisV2");
    DbfCisW = cis("DbfCisW");
    DbfCisX1 = cis("DbfCisX1");
    DbfCisY1 = cis("DbfCisY1");
    DbfCisZ1 = cis("DbfCisZ1");
    DbfCisAA = cis("DbfCisAA");
    DbfCisAB = cis("DbfCisAB");
    // The name under the code is looked up in this list, so it has to be the same table that
    // buildForm gives to the code row.
    m_pollutants = DbfCisV2;
    setSortKeys({QStringLiteral("IdfProv"), QStringLiteral("CisZar32"), QStringLiteral("EvCMer")}, progress);
}

void TFormMereni::buildForm()
{
    ui::ScreenRows r(rows(), Dbf1);
    addSourceRows(r);
    r.add({
        {.caption = QStringLiteral("44. Evidenční číslo jednorázového měření"), .field = QStringLiteral("EvCMer")},
        {.caption = QStringLiteral("84. Druh měření"), .field = QStringLiteral("DruhMer"), .kind = FieldKind::Code,
         .list = DbfCisW},
        {.caption = QStringLiteral("85. Měřicí místo"), .field = QStringLiteral("MistMer"), .kind = FieldKind::Code,
         .list = DbfCisX1},
    });

    // The measured pollutant shown, one of six.
    makePager();
    GroupBoxZL = new ui::RowsFrame(QStringLiteral(" Naměřené hodnoty "));
    addSlotFrame(GroupBoxZL);
    // Slot 1 is captioned by hand, because slotShown is connected only at the end of the build.
    LabelZL = GroupBoxZL->rows().addCaption(emission::measurementSlotCaption(1));
    LabelZL->setObjectName(QStringLiteral("LabelZL"));
    ui::ScreenRows slot(GroupBoxZL->rows(), Dbf1);
    // One edit and one lookup serve all the slots; %1 in the field name marks where the slot's
    // number goes.
    const ui::BuiltRow code = addPollutantCode(slot, {.caption = QStringLiteral("71. Kód ZL ..."),
                                                      .field = QStringLiteral("KodZL%1"), .kind = FieldKind::CodeTree,
                                                      .list = DbfCisV2, .buttonName = QStringLiteral("BitBtn2")});
    DBEditKodZL = code.edit;
    DBLookupComboBoxKodZL = code.lookup;

    // Four boxed columns, each a unit from its list and a value.
    const struct
    {
        const char *heading;
        const char *unitCaption, *unit;
        store::DbfTable *list;
        int rows;
        const char *valueCaption, *value;
    } columns[] = {
        {"Emisní limit", "86. Jednotka :", "EmLimJed%1", DbfCisY1, 20, "87. Hodnota :", "EmLimHod%1"},
        {"Naměřená koncentrace", "88. Jednotka :", "KoncJed%1", DbfCisZ1, 20, "89. Hodnota :", "KoncHod%1"},
        {"Hmotnostní tok", "90. Jednotka :", "HmTokJed%1", DbfCisAA, 20, "91. Hodnota :", "HmTokHod%1"},
        {"Měrná výrob. emise", "92. Jednotka :", "MerEmJed%1", DbfCisAB, 25, "93. Hodnota :", "MerEmHod%1"},
    };
    // Two by two, so that the four fit the width of the screen.
    auto *boxes = new QWidget;
    auto *boxesLayout = new QGridLayout(boxes);
    boxesLayout->setContentsMargins(0, 0, 0, 0);
    int place = 0;
    for (const auto &c : columns) {
        // Headings and captions hold Czech letters and are read as UTF-8; the field names are
        // plain ASCII, so Latin-1 is enough for them.
        auto *box = new ui::RowsFrame(QString::fromUtf8(c.heading));
        box->nameRowsByTitle();
        ui::ScreenRows column(box->rows(), Dbf1);
        // Pager is null until makePager has run, so the pager has to be made before these boxes.
        column.addSlots(
            *Pager, {{.caption = QString::fromUtf8(c.unitCaption), .field = QString::fromLatin1(c.unit),
                      .kind = FieldKind::Code, .list = c.list, .rows = c.rows, .lookupWidth = 220},
                     {.caption = QString::fromUtf8(c.valueCaption), .field = QString::fromLatin1(c.value),
                      .kind = FieldKind::Decimal}});
        // Places 0 to 3 give the cells (0,0), (0,1), (1,0) and (1,1): the limit and the
        // concentration above, the mass flow and the specific emission below.
        boxesLayout->addWidget(box, place / 2, place % 2);
        ++place;
    }
    // Column 2 holds no box; it takes up the spare width, so the boxes stay together on the left.
    boxesLayout->setColumnStretch(2, 1);
    GroupBoxZL->rows().addWide(boxes);
    addPagingButtons(GroupBoxZL, QStringLiteral("Předchozí"), QStringLiteral("Další"));
    connect(Pager, &ui::SlotPager::slotShown, this, [this](int n) { LabelZL->setText(emission::measurementSlotCaption(n)); });
    connect(DBEditKodZL, &ui::DBEdit::changed, this, &TFormMereni::DBEditKodZLChange);
}

bool TFormMereni::Dbf1BeforePost()
{
    // Leaving the edit pads it as well, but a post can come while the focus is still in it.
    ui::PadThreeDigits(DBEdit4);
    if (!ui::CheckIdf(establishmentRow().edit))
        return false;
    // Reached only when the check has passed; a refused record returns before the focus is moved
    // here.
    establishmentRow().edit->setFocus(Qt::OtherFocusReason);
    return true;
}

void TFormMereni::DBEditKodZLChange()
{
    showPollutantName();
}

} // namespace sheets
