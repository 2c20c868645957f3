/*
 * Shows the emission sums held in the work table Dbf1 as a grid that can be edited, sorted by a
 * click on a title and saved as text. SumsModel sits between the grid and the table and posts each
 * changed cell to its record at once, so there is no separate saving step for edits. Sorting and
 * the text listing both work on Dbf1 itself, not on the view. The model and the title clicks are
 * set up at the first showing, in setUpGrid.
 */
#include "TFormSumace.h"

#include "EmissionSums.h"
#include "SaveListing.h"

#include "store/DbfTable.h"
#include "store/Paths.h"
#include "store/Sort.h"
#include "ui/Dialogs.h"
#include "ui/TableModel.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace summary {

namespace {

struct GridColumn
{
    const char *field;
    const char *title;
    Qt::Alignment alignment;
    int width;
};

// Position matters here: the model's column numbers index this array, and the code refers to
// columns 0 and 5 and to the count of six by number.
const GridColumn kColumns[] = {
    {"PorCis", "Poř.č.", Qt::AlignHCenter, 52},
    {"IdfProv", "ČKÚ_IČP_R", Qt::AlignLeft, 86},
    {"NazevProv", "Název provozovny", Qt::AlignLeft, 300},
    {"KodZL", "Kód ZL", Qt::AlignHCenter, 56},
    {"NazevZL", "Název ZL", Qt::AlignLeft, 220},
    {"Emise", "Emise (t)", Qt::AlignRight, 300},
};

// The sums table's rows as an ordinary editable grid: a changed cell is posted to its row.
class SumsModel : public ui::TableModel
{
public:
    SumsModel(store::DbfTable *table, QObject *parent)
        : ui::TableModel(table, columnsOf(), parent)
    {
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Adds the editable flag to what the base model allows, in every column, the ordinal
        // number included.
        return ui::TableModel::flags(index) | Qt::ItemIsEditable;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::TextAlignmentRole && index.isValid())
            return int(kColumns[index.column()].alignment | Qt::AlignVCenter);
        // The dots that pad the numbers line up only in a font of one width.
        if (role == Qt::FontRole && index.isValid() && (index.column() == 0 || index.column() == 5))
            return QFontDatabase::systemFont(QFontDatabase::FixedFont);
        return ui::TableModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The title of the last column is centred, though its numbers are aligned right; the other
        // titles follow their cells.
        if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal)
            return int(section == 5 ? Qt::Alignment(Qt::AlignCenter) : (kColumns[section].alignment | Qt::AlignVCenter));
        return ui::TableModel::headerData(section, orientation, role);
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        store::DbfTable *t = table();
        if (role != Qt::EditRole || !index.isValid() || !t)
            return false;
        // The steps depend on each other and stop at the first failure: the table has to stand on
        // the row and be in edit mode before the value is set, and post comes last.
        if (!t->goToRow(index.row()) || !t->edit() || !t->setValue(QString::fromLatin1(kColumns[index.column()].field), value.toString())
            || !t->post()) {
            // The message is read before cancel is called, so it is the one left by the step that
            // failed. Returning false tells the view that the value was not taken.
            ui::Dialogs::error(nullptr, t->errorString());
            t->cancel();
            return false;
        }
        emit dataChanged(index, index);
        return true;
    }

private:
    // Static because it runs while the arguments of the base constructor are made, before the
    // object itself exists.
    static QList<ui::TableModel::Column> columnsOf()
    {
        QList<ui::TableModel::Column> columns;
        for (const GridColumn &c : kColumns)
            columns.append({QString::fromLatin1(c.field), QString::fromUtf8(c.title)});
        return columns;
    }
};

} // namespace

TFormSumace::TFormSumace(store::Progress *progress, QWidget *parent)
    : QDialog(parent)
    , Dbf1(new store::DbfTable(this))
    , DBGrid1(new QTableView(this))
    , BitBtn1(new QPushButton(QStringLiteral("&Zavřít"), this))
    , BitBtn2(new QPushButton(QStringLiteral("Uložit do TXT"), this))
    , m_progress(progress)
{
    setObjectName(QStringLiteral("FormSumace"));
    setWindowTitle(QStringLiteral("Sumace emisí"));
    Dbf1->setObjectName(QStringLiteral("Dbf1"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    // The column widths add up to 1014, so the window opens 1074 wide, with 60 to spare for
    // margins, frame and a scroll bar.
    int width = 0;
    for (const GridColumn &c : kColumns)
        width += c.width;
    resize(width + 60, 480);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormSumace::BitBtn2Click);
}

TFormSumace::~TFormSumace() = default;

void TFormSumace::setVisible(bool visible)
{
    // The grid gets its model when the window is first shown: the program creates the window at
    // start, and a model with its headers costs that start-up time for a window seldom opened.
    if (visible && !DBGrid1->model())
        setUpGrid();
    QDialog::setVisible(visible);
}

void TFormSumace::setUpGrid()
{
    // setModel does not take ownership, so the grid is made the model's parent and deletes it.
    // Having a model is also the mark by which setVisible knows that this set-up has been done.
    DBGrid1->setModel(new SumsModel(Dbf1, DBGrid1));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < 6; ++c)
        DBGrid1->setColumnWidth(c, kColumns[c].width);
    // Must be connected only once, or a single click would sort the table twice.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormSumace::DBGrid1TitleClick);
}

void TFormSumace::DBGrid1TitleClick(int column)
{
    // The grid can be shown while the table is closed, and then a click on a title does nothing.
    if (column < 0 || column >= 6 || !Dbf1->isOpen())
        return;
    // Sorts by the clicked field alone, the other three keys being left out. An empty text in
    // return means success.
    const QString error = store::SortTableText(*Dbf1, QString::fromLatin1(kColumns[column].field), store::NoKey,
                                               store::NoKey, store::NoKey, m_progress);
    if (!error.isEmpty())
        ui::Dialogs::error(this, error);
}

void TFormSumace::BitBtn2Click()
{
    // The proposed name is the table's own folder joined directly with "Sumace". The listing is
    // made from Dbf1, so cells already posted from the grid are in it.
    SaveListing(this, store::paths::directoryOf(Dbf1->filePath()) + QStringLiteral("Sumace"), SumsListing(*Dbf1));
}

} // namespace summary
