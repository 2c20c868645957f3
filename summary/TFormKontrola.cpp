/*
 * Shows the findings of a data check in a read-only grid, from which the user opens the sheet of a
 * finding, saves the list or prints it. setFindings copies the result into m_result and fills the
 * grid in the same order, so a grid row number is also the index of its finding. GridDblClick
 * relies on this: it hands the finding to openFinding, then runs check and fills the grid anew.
 * Saving and printing work from m_result, not from the grid. Both callbacks, ic and listingFolder
 * come from the caller.
 */
#include "TFormKontrola.h"

#include "SaveListing.h"

#include "print/FindingsReport.h"
#include "print/Output.h"
#include "store/Clock.h"
#include "ui/Dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace summary {

namespace {

// The order is shared by position: setFindings fills its six cells in it, and layoutColumns sizes
// the columns by their index.
const char *const kColumns[] = {"Úroveň", "List", "Provozovna", "Záznam", "Pole", "Zpráva"};

constexpr int kMeasuredRows = 500;

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press one
    // of them instead of opening a finding.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFormKontrola::TFormKontrola(store::Progress *progress, QWidget *parent)
    : QDialog(parent)
    , LabelPocet(new QLabel(this))
    , Grid(new QTableWidget(this))
    , BitBtnOtevrit(button(QStringLiteral("&Otevřít list"), "BitBtnOtevrit", this))
    , BitBtn2(button(QStringLiteral("&Uložit do TXT"), "BitBtn2", this))
    , BitBtnTisk(button(QStringLiteral("&Tisk"), "BitBtnTisk", this))
    , BitBtnNahled(button(QStringLiteral("&Náhled"), "BitBtnNahled", this))
    , BitBtnPdf(button(QStringLiteral("&PDF"), "BitBtnPdf", this))
    , BitBtn1(button(QStringLiteral("&Zavřít"), "BitBtn1", this))
    , m_progress(progress)
{
    setObjectName(QStringLiteral("FormKontrola"));
    setWindowTitle(QStringLiteral("Kontrola údajů"));
    LabelPocet->setObjectName(QStringLiteral("LabelPocet"));
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setAccessibleName(QStringLiteral("Nálezy kontroly"));
    Grid->setColumnCount(int(std::size(kColumns)));
    QStringList titles;
    for (const char *c : kColumns)
        titles.append(QString::fromUtf8(c));
    Grid->setHorizontalHeaderLabels(titles);
    // The message takes the room left and wraps in it, so that it reads whole without scrolling.
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Grid->verticalHeader()->setVisible(false);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setWordWrap(true);
    // Tab leaves the grid for the buttons instead of stepping through the cells.
    Grid->setTabKeyNavigation(false);
    // The filter sees a key before the table does, which is how eventFilter can take Enter for
    // itself.
    Grid->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtnOtevrit);
    buttons->addStretch();
    for (QPushButton *b : {BitBtn2, BitBtnTisk, BitBtnNahled, BitBtnPdf, BitBtn1})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelPocet);
    layout->addWidget(Grid, 1);
    layout->addLayout(buttons);
    resize(1000, 560);

    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { GridDblClick(row); });
    // With no current cell currentRow gives -1, which GridDblClick turns away.
    connect(BitBtnOtevrit, &QPushButton::clicked, this, [this] { GridDblClick(Grid->currentRow()); });
    connect(BitBtn2, &QPushButton::clicked, this, &TFormKontrola::BitBtn2Click);
    connect(BitBtnTisk, &QPushButton::clicked, this, [this] { print(int(print::Output::Tisk)); });
    connect(BitBtnNahled, &QPushButton::clicked, this, [this] { print(int(print::Output::Nahled)); });
    connect(BitBtnPdf, &QPushButton::clicked, this, [this] { print(int(print::Output::Pdf)); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormKontrola::setFindings(const CheckResult &result, const QDateTime &checkedAt)
{
    m_result = result;
    m_checkedAt = checkedAt;
    // Read before the row count changes, so that a repeated check can return the selection to the
    // same place.
    const int current = Grid->currentRow();
    Grid->clearContents();
    Grid->setRowCount(int(result.findings.size()));
    for (int r = 0; r < result.findings.size(); ++r) {
        const Finding &f = result.findings.at(r);
        const QString cells[] = {levelText(f.level), f.sheet, f.establishment, f.record, f.caption, f.message};
        for (int c = 0; c < 6; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // The tooltip carries the whole text, for cells cut short by a narrow column or a row
            // of fixed height.
            item->setToolTip(cells[c]);
            if (c == 0 && f.level == FindingLevel::Error) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setForeground(QColor(0xb0, 0x00, 0x00));
            }
            Grid->setItem(r, c, item);
        }
    }
    // Rows as high as their wrapped message; a list of thousands keeps one line a row, which
    // measuring every row would make slow to show.
    Grid->verticalHeader()->setSectionResizeMode(result.findings.size() <= kMeasuredRows ? QHeaderView::ResizeToContents
                                                                                         : QHeaderView::Fixed);
    LabelPocet->setText(result.findings.isEmpty()
                            ? QStringLiteral("Kontrola nenašla žádnou chybu ani upozornění.")
                            : QStringLiteral("Nalezeno: %1. Dvojklik na nález (nebo Enter) otevře list na jeho záznamu.")
                                  .arg(countsText(result)));
    BitBtnOtevrit->setEnabled(!result.findings.isEmpty());
    // The test also guards the clamp, whose upper bound would be -1 for an empty list, below its
    // lower one. Row 7 with five findings left becomes 4, and -1, no row chosen yet, becomes 0.
    if (!result.findings.isEmpty())
        Grid->setCurrentCell(std::clamp(current, 0, int(result.findings.size()) - 1), 0);
}

void TFormKontrola::GridDblClick(int row)
{
    // Both callbacks are optional: without openFinding nothing happens, without check the list
    // stays as it was.
    if (row < 0 || row >= m_result.findings.size() || !openFinding)
        return;
    // The finding is passed as a reference into m_result, so the list may be replaced only after
    // this call returns.
    openFinding(m_result.findings.at(row));
    if (check)
        setFindings(check(), store::Clock::now());
    // Focus goes back to the grid, so that the arrows and Enter carry on with the next finding.
    Grid->setFocus(Qt::OtherFocusReason);
}

void TFormKontrola::BitBtn2Click()
{
    // The name is joined straight onto listingFolder, which therefore has to end with its own
    // separator.
    SaveListing(this, listingFolder + QStringLiteral("Kontrola"), FindingsListing(m_result, ic, m_checkedAt));
}

void TFormKontrola::print(int how)
{
    // The number is a print::Output value passed as an int and cast back here. The callback builds
    // the report from the current m_result when it is called, with the time of the check and not
    // of the printing.
    print::SendDocuments(this, print::Output(how), QStringLiteral("Kontrola údajů"), ic + QStringLiteral("_kontrola.pdf"),
                         [this] { return QList<print::Document>{print::FindingsReport(m_result, ic, m_checkedAt)}; },
                         m_progress,
                         {.saving = QStringLiteral("Ukládám kontrolu údajů do PDF ..."),
                          .saved = QStringLiteral("Kontrola údajů byla uložena do souboru \"%1\".")});
}

void TFormKontrola::layoutColumns()
{
    // The short columns as wide as their longest text, the record and the caption a share of the
    // rest, the message what is left: all of a finding reads at any size of the window or text.
    const QFontMetrics fm = Grid->fontMetrics();
    const int pad = 2 * fm.averageCharWidth() + 4;
    // Sample texts stand for the contents of the first three columns, measured in the grid's
    // present font, so the widths follow a change of text size.
    const int fixed[] = {fm.horizontalAdvance(QStringLiteral("Upozornění")) + pad,
                         fm.horizontalAdvance(QStringLiteral("List")) + pad,
                         fm.horizontalAdvance(QStringLiteral("12345 678 1")) + pad};
    int rest = Grid->viewport()->width();
    for (int c = 0; c < 3; ++c) {
        Grid->setColumnWidth(c, fixed[c]);
        rest -= fixed[c];
    }
    // With a viewport of 1000 and 300 taken by the first three columns, rest is 700: the record
    // gets 154, the caption 210, and the stretched last section the remaining 336. The minimums of
    // 60 and 80 hold when rest is small or even negative.
    Grid->setColumnWidth(3, std::max(60, rest * 22 / 100));
    Grid->setColumnWidth(4, std::max(80, rest * 30 / 100));
}

void TFormKontrola::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutColumns();
}

void TFormKontrola::showEvent(QShowEvent *event)
{
    // As large as it was made, but within the screen, whatever its scale; in its middle.
    if (!event->spontaneous()) {
        // Spontaneous show events come from the window system, for instance when a minimized
        // window is restored, and must not undo the size and place the user gave it.
        if (const QScreen *s = screen()) {
            const QRect area = s->availableGeometry();
            // On an available area of 800 by 600 the initial 1000 by 560 becomes 760 by 540. The
            // resize comes before the move, because rect().center() has to be that of the final
            // size.
            resize(std::min(width(), area.width() - 40), std::min(height(), area.height() - 60));
            move(area.center() - rect().center());
        }
    }
    QDialog::showEvent(event);
    layoutColumns();
}

bool TFormKontrola::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a finding opens it, as a double-click does.
    if (watched == Grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            GridDblClick(Grid->currentRow());
            // Returning true ends the key's handling here, so neither the table nor the dialog
            // acts on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace summary
