/*
 * Lists the devices of one establishment in a grid and hands back the row the user chooses. pick
 * runs the whole course: FillDevicePicker scans Dbf3 and rebuilds the grid, the dialog runs
 * modally, and on acceptance chosenCell reads the selected row. HighlightColumn links the fill
 * with the colouring, so it has to be set before the cell formats are applied. The dialog can be
 * used again and again, and its selected row number and caption carry over to the next use.
 */
#include "TFormVyberNad.h"

#include "ui/Dialogs.h"
#include "ui/SortGrid.h"
#include "ui/WindowPlace.h"

#include "store/DbfTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace sheets {

const QString TFormVyberNad::kInitialCaption = QStringLiteral("Vyber zařízení");

namespace {

const int kWidths[5] = {30, 30, 30, 30, 250};
// The order here is the column order of the grid, and kWidths and kHeaders follow it. pick reads
// the cells by the same numbers, 0 for CisZar29 up to 4 for TypOzn, so a reordering has to reach
// Chosen as well.
const char *const kFields[5] = {"CisZar29", "CisZar30", "CisZar31", "CisZar32", "TypOzn"};
const char *const kHeaders[5] = {"29.", "30.", "31.", "32.", "36. Typové označení"};

} // namespace

TFormVyberNad::TFormVyberNad(store::DbfTable *devices, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , Dbf3(devices)
    , SortGrid1(new ui::SortGrid(this))
    , Label1(new QLabel(QStringLiteral("Provozovna : "), this))
    , BitBtn1(new QPushButton(QStringLiteral("Vyber"), this))
    , BitBtn2(new QPushButton(QStringLiteral("Storno"), this))
{
    setObjectName(QStringLiteral("FormVyberNad"));
    setWindowTitle(kInitialCaption);
    SortGrid1->setObjectName(QStringLiteral("SortGrid1"));
    SortGrid1->setAccessibleName(QStringLiteral("Zařízení"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(SortGrid1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(SortGrid1, 1);
    layout->addLayout(buttons);

    SortGrid1->onCellFormat = [this](int column, int row, ui::SortGrid::CellFormat &format) {
        SortGrid1GetCellFormat(column, row, format);
    };
    connect(SortGrid1, &ui::SortGrid::rowDoubleClicked, this, &TFormVyberNad::SortGrid1DblClick);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Only the width is fixed here. The height of 256 is a starting value until place fixes both.
    setFixedWidth(405);
    resize(405, 256);
}

void TFormVyberNad::FillDevicePicker(const QString &establishment, const QString &keyField, const QString &type)
{
    const QString idf = establishment.left(9);
    const QString key = keyField.left(8);
    const QString kind = type.left(1);
    // Columns 0 to 3 hold CisZar29 to CisZar32, so the last two digits of the field name give the
    // column: CisZar31 gives 31 - 29 = 2.
    HighlightColumn = key.right(2).toInt() - 29;

    // Read before the grid is cut back to two rows. It is a position and not a device: after row
    // 4, row 4 is chosen again if the new list reaches it, otherwise the empty row 1.
    const int previous = SortGrid1->selectedRow();
    SortGrid1->setGridSize(5, 2); // the header and the empty row 1
    for (int c = 0; c < 5; ++c)
        SortGrid1->setColumnWidth(c, kWidths[c]);
    setFixedWidth(405);

    QSet<QString> seen;
    if (Dbf3 && Dbf3->isOpen()) {
        const int keyIndex = Dbf3->fieldIndex(key);
        int row = 2;
        for (Dbf3->first(); !Dbf3->eof(); Dbf3->next()) {
            if (Dbf3->value(u"IdfProv") != idf)
                continue;
            // The type is tested before the key value is noted as seen, so a device of another
            // type does not use up a value.
            if (kind != u"X" && Dbf3->value(u"TypZar").left(1) != kind)
                continue;
            const QString value = Dbf3->value(keyIndex).left(3);
            if (seen.contains(value)) // only the first device with a key value is listed
                continue;
            seen.insert(value);
            for (int c = 0; c < 5; ++c)
                SortGrid1->setCell(c, row, Dbf3->value(QString::fromLatin1(kFields[c])));
            ++row;
        }
    }
    for (int c = 0; c < 5; ++c)
        SortGrid1->setCell(c, 0, QString::fromUtf8(kHeaders[c]));
    if (windowTitle() == kInitialCaption || windowTitle().isEmpty())
        setWindowTitle(kInitialCaption);
    // The nine characters are shown in groups of 5, 3 and 1: "123456789" becomes "12345 678 9".
    Label1->setText(QStringLiteral("Provozovna : ") + idf.mid(0, 5) + u' ' + idf.mid(5, 3) + u' ' + idf.mid(8, 1));
    SortGrid1->applyCellFormats();
    // The row chosen last time stays chosen when the new list has it.
    SortGrid1->selectGridRow(previous >= 1 && previous < SortGrid1->gridRowCount() ? previous : 1);
}

void TFormVyberNad::place(int left, int top, int height)
{
    setFixedSize(405, height);
    ui::placeAt(this, QPoint(left, top));
}

QString TFormVyberNad::chosenCell(int column) const
{
    const int row = SortGrid1->selectedRow();
    return row > 0 ? SortGrid1->cell(column, row) : QString();
}

std::optional<TFormVyberNad::Chosen> TFormVyberNad::pick(QWidget *caller, const Use &use)
{
    Q_UNUSED(caller);
    FillDevicePicker(use.establishment, use.keyField, use.type);
    // QRect::isValid needs a positive width as well as a positive height, so the caller has to
    // give a width although place ignores it.
    if (use.place.isValid())
        place(use.place.left(), use.place.top(), use.place.height());
    if (!use.caption.isEmpty())
        setWindowTitle(use.caption);
    if (ui::Dialogs::exec(this) != QDialog::Accepted)
        return std::nullopt;
    return Chosen{chosenCell(0), chosenCell(1), chosenCell(2), chosenCell(3), chosenCell(4)};
}

void TFormVyberNad::SortGrid1GetCellFormat(int column, int row, ui::SortGrid::CellFormat &format) const
{
    // The key column stands out: its header white on black, its cells bold on red.
    if (row == 0) {
        // Header cells outside the key column take the button colour of the palette; data cells
        // outside it keep the format they came with.
        format.background = column == HighlightColumn ? QColor(Qt::black) : palette().button().color();
        if (column == HighlightColumn) {
            format.text = Qt::white;
            format.bold = true;
        }
    } else if (column == HighlightColumn) {
        format.background = Qt::red;
        format.bold = true;
    }
}

void TFormVyberNad::SortGrid1DblClick(int)
{
    accept();
}

} // namespace sheets
