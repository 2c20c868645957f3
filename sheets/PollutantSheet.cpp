/*
 * Builds and runs what a sheet with numbered pollutant slots needs: the source row, the code row
 * with the pollutant's name under it, the paging buttons and the two pickers. One pager, Pager,
 * decides which slot is shown, and the code edit, the name and the code picker all follow it.
 * makePager() has to run before the code row and the paging buttons are added, as both dereference
 * Pager. Picked values go into the current record of Dbf1, while the pickers and the
 * establishments table are handed in from outside.
 */
#include "PollutantSheet.h"

#include "EmissionRules.h"
#include "TFormVyberNad.h"
#include "TreeCode.h"

#include "ui/DBEdit.h"
#include "ui/FieldChecks.h"
#include "ui/SlotPager.h"
#include "ui/TFormVyberCis.h"

#include "store/DbfTable.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace sheets {

PollutantSheet::PollutantSheet(store::DbfTable *table, const QList<ui::TableModel::Column> &listColumns,
                               store::DbfTable *establishments, ui::TFormVyberCis *codePicker,
                               TFormVyberNad *sourcePicker, int slotCount, const Placement &placement, QWidget *parent)
    : ui::SheetFrame(table, listColumns, parent)
    , m_establishments(establishments)
    , m_codePicker(codePicker)
    , m_sourcePicker(sourcePicker)
    , m_slotCount(slotCount)
    , m_placement(placement)
{
    attachTableRules();
}

void PollutantSheet::addSourceRows(ui::ScreenRows &rows)
{
    addEstablishmentRow(m_establishments);
    ui::BuiltRow source = rows.add({.caption = QStringLiteral("32. Pořadové číslo zdroje znečišťování ovzduší"),
                                    .field = QStringLiteral("CisZar32"), .kind = ui::FieldKind::Shaded,
                                    .name = QStringLiteral("DBEdit4")});
    DBEdit4 = source.edit;
    m_label32 = source.row.label;
    SpeedButton3 = new QPushButton(QStringLiteral("..."));
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    // In a dialog, an auto-default button would take the Enter key and open the picker.
    SpeedButton3->setAutoDefault(false);
    SpeedButton3->setFixedWidth(32);
    SpeedButton3->setToolTip(QStringLiteral("Výběr zdroje ze zařízení provozovny"));
    source.row.append(SpeedButton3);
    SpeedButton3->setAccessibleName(DBEdit4->accessibleName()); // named by its row, as the tree buttons
    connect(DBEdit4, &ui::DBEdit::exited, this, [this] { ui::PadThreeDigits(DBEdit4); });
    connect(SpeedButton3, &QPushButton::clicked, this, &PollutantSheet::SpeedButton3Click);
}

ui::SlotPager *PollutantSheet::makePager()
{
    Pager = new ui::SlotPager(Dbf1, m_slotCount, ui::SlotPager::Suffix::Plain, this);
    return Pager;
}

// The cast is unchecked, so the fields panel must have a grid layout. The stretch goes to the row
// that rows().row() gives once the frame has been added.
void PollutantSheet::addSlotFrame(ui::RowsFrame *frame)
{
    frame->setObjectName(QStringLiteral("GroupBoxZL"));
    rows().addWide(frame);
    // The rows keep their heights when the panel is taller than they are.
    static_cast<QGridLayout *>(fieldsPanel()->layout())->setRowStretch(rows().row(), 1);
}

// The row must be of a kind that gets a tree button, since BitBtn2 is taken from it and connected
// here.
ui::BuiltRow PollutantSheet::addPollutantCode(ui::ScreenRows &slot, const ui::FieldRow &row)
{
    const ui::BuiltRow code = slot.addSlots(*Pager, {row}).first();
    m_code = code.edit;
    BitBtn2 = code.tree;
    LabelNazevZL = new QLabel;
    LabelNazevZL->setObjectName(QStringLiteral("LabelNazevZL"));
    QFont italic = LabelNazevZL->font();
    italic.setItalic(true);
    LabelNazevZL->setFont(italic);
    // A long name goes on to a second line where the screen is narrow, never cut: the user
    // checks by it that the code is the pollutant meant.
    LabelNazevZL->setWordWrap(true);
    LabelNazevZL->setMinimumWidth(100);
    const ui::FormRows::Row nameRow = slot.rows().addRow(QString(), {LabelNazevZL});
    nameRow.box->setStretchFactor(LabelNazevZL, 1); // the whole width of the row before it wraps
    connect(BitBtn2, &QPushButton::clicked, this, &PollutantSheet::BitBtn2Click);
    return code;
}

// The numbering runs against the reading order: SpeedButton2 goes back and stands first,
// SpeedButton1 goes forward.
void PollutantSheet::addPagingButtons(ui::RowsFrame *frame, const QString &priorHint, const QString &nextHint)
{
    SpeedButton2 = Pager->priorButton(priorHint);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton1 = Pager->nextButton(nextHint);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    auto *paging = new QHBoxLayout;
    paging->addWidget(SpeedButton2);
    paging->addWidget(SpeedButton1);
    static_cast<QGridLayout *>(frame->layout())->addLayout(paging, 0, 2, Qt::AlignRight | Qt::AlignTop);
}

void PollutantSheet::SelectPollutantSlot(int n)
{
    // Pager is null until the widgets are built, so building comes first.
    ensureBuilt();
    Pager->select(n);
}

void PollutantSheet::setSkipSlotCommit()
{
    ensureBuilt();
    Pager->setSkipCommit();
}

// Can be asked before the widgets are built; the answer is then slot 1.
int PollutantSheet::SlotNo() const
{
    return Pager ? Pager->slot() : 1;
}

// Reads the code from the edit, not from the record. An empty or unknown code clears the label,
// but without a pollutant list the old text stays.
void PollutantSheet::showPollutantName()
{
    if (LabelNazevZL && m_pollutants)
        LabelNazevZL->setText(emission::pollutantName(*m_pollutants, m_code->text()));
}

void PollutantSheet::FormShow()
{
    // The skip is set before slot 1 is selected, so that the pager already knows of it when the
    // slot changes; Dbf1NewRecord() keeps the same order.
    setSkipSlotCommit();
    SelectPollutantSlot(1);
    // The tree keeps the pollutants for every use while the screen is open.
    if (m_codePicker) {
        m_codePicker->setTreeMode(true);
        if (m_pollutants && m_pollutants->isOpen())
            m_codePicker->FillCodeTree(*m_pollutants);
    }
    // Comes after the selection of slot 1, whose code it has to name.
    showPollutantName();
}

// Undoes the tree mode set by FormShow(), as the picker does not belong to this sheet.
void PollutantSheet::FormClose()
{
    if (m_codePicker)
        m_codePicker->setTreeMode(false);
}

void PollutantSheet::Dbf1NewRecord()
{
    Dbf1->setValue(u"IC", CurrentIC);
    setSkipSlotCommit();
    SelectPollutantSlot(1);
    establishmentRow().edit->setFocus(Qt::OtherFocusReason);
}

void PollutantSheet::SpeedButton1Click()
{
    Pager->next();
}

void PollutantSheet::SpeedButton2Click()
{
    Pager->prior();
}

void PollutantSheet::SpeedButton3Click()
{
    if (!m_sourcePicker)
        return;
    const QRect frame = frameGeometry();
    TFormVyberNad::Use use;
    use.establishment = Dbf1->value(u"IdfProv");
    use.keyField = QStringLiteral("CisZar32");
    use.type = QStringLiteral("X");
    // With the frame's corner at (100, 50) and a sourceTop of 200, the picker opens at (108, 250).
    use.place = QRect(frame.left() + 8, frame.top() + m_placement.sourceTop, 405, 256);
    use.caption = m_label32->text();
    const std::optional<TFormVyberNad::Chosen> chosen = m_sourcePicker->pick(this, use);
    // The choice is tested first, so a cancelled pick does not put the record into editing. If
    // editing cannot be started, nothing is written.
    if (!chosen || (!Dbf1->isEditing() && !Dbf1->edit()))
        return;
    // Both numbers describe one chosen source; writing only one would leave the record with a
    // mixed pair.
    Dbf1->setValue(u"CisZar29", chosen->cisZar29);
    Dbf1->setValue(u"CisZar32", chosen->cisZar32);
}

// Relies on FormShow() having filled the tree, which keptTree reuses. The pager turns the template
// into the field of the slot shown, so the code lands in that slot.
void PollutantSheet::BitBtn2Click()
{
    // A heading gives an empty text and clears the code.
    pickTreeCode(this, m_codePicker,
                 {.list = m_pollutants, .height = m_placement.treeHeight, .expand = 1,
                  .keptTree = true},
                 Dbf1, Pager->field(QStringLiteral("KodZL%1")), 4);
}

} // namespace sheets
