#include "TFormStruk.h"

#include "StructureModel.h"
#include "Summary.h"

#include "store/DbfTable.h"
#include "store/Paths.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlace.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QScreen>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <thread>

namespace summary {

namespace {

// The tree of the structure, which opens its lines to a depth all at once and lays itself out
// once after them: the view's own expandToDepth lays out the rows below each line it opens, one
// line after the other, which over a million lines takes half a minute.
// Remembers the size of each line it has measured: the view asks for the widths of a thousand
// lines near the top whenever it lays the tree out (the column is as wide as they need), and the
// texts of the lines do not change while they are shown.
class StructureDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto key = index.internalId();
        if (const auto found = m_sizes.constFind(key); found != m_sizes.cend())
            return *found;
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        m_sizes.insert(key, size);
        return size;
    }
    // For other lines, or another font or style.
    void forget() { m_sizes.clear(); }

private:
    mutable QHash<quintptr, QSize> m_sizes;
};

class StructureTree : public QTreeView
{
public:
    explicit StructureTree(QWidget *parent)
        : QTreeView(parent)
        , m_model(new StructureModel(this))
        , m_delegate(new StructureDelegate(this))
    {
        setItemDelegate(m_delegate);
        setModel(m_model);
        // Lines opened and closed by hand (a click, a key) are noted as they go.
        connect(this, &QTreeView::expanded, this, [this](const QModelIndex &index) { note(index, true); });
        connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &index) { note(index, false); });
    }

    StructureModel *structureModel() const { return m_model; }

    // Each line of a depth up to the given one opened, each deeper one closed; -1 closes all.
    void openToDepth(int depth)
    {
        const QSignalBlocker quiet(this);
        const std::vector<int> &branches = m_model->branches();
        const std::vector<quint8> &depths = m_model->branchDepths();
        if (m_model->deepestBranch() <= depth) {
            // Every line that has lines under it opens: the view does it in one layout.
            if (std::find(m_open.cbegin(), m_open.cend(), 0) != m_open.cend()) {
                expandAll();
                std::fill(m_open.begin(), m_open.end(), 1);
            }
            return;
        }
        // With a layout pending, opening and closing a line only note it. The lines go in their
        // order, in which the view's notes of them lie in the model's list of them.
        bool pending = false;
        for (std::size_t b = 0; b < branches.size(); ++b) {
            const char open = depths[b] <= depth;
            if (m_open[b] == open)
                continue;
            if (!pending) {
                scheduleDelayedItemsLayout();
                pending = true;
            }
            const QModelIndex index = m_model->indexOfLine(branches[b]);
            if (open)
                expand(index);
            else
                collapse(index);
            m_open[b] = open;
        }
    }

    void reset() override
    {
        m_delegate->forget();
        QTreeView::reset();
        m_open.assign(m_model->branches().size(), 0);
    }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_delegate->forget();
        QTreeView::changeEvent(event);
    }

private:
    void note(const QModelIndex &index, bool open)
    {
        const int b = m_model->branchOf(m_model->lineOf(index));
        if (b >= 0)
            m_open[std::size_t(b)] = open;
    }

    StructureModel *m_model;
    StructureDelegate *m_delegate;
    std::vector<char> m_open; // of each branch of the model, whether the view has it open
};

} // namespace

TFormStruk::TFormStruk(QWidget *parent)
    : QDialog(parent)
    , Dbf1(new store::DbfTable(this))
    , TreeView1(new StructureTree(this))
    , RadioGroup1(new QGroupBox(QStringLiteral(" Zobrazit úroveň "), this))
    , RadioItem {new QRadioButton(QStringLiteral("Provozovatele"), RadioGroup1),
                 new QRadioButton(QStringLiteral("Provozovny"), RadioGroup1),
                 new QRadioButton(QStringLiteral("Zařízení"), RadioGroup1),
                 new QRadioButton(QStringLiteral("Paliv a surovin"), RadioGroup1)}
    , Label1(new QLabel(QStringLiteral("  Číslo úrovně :"), this))
    , SpinEdit1(new QSpinBox(this))
    , BitBtn1(new QPushButton(QStringLiteral("Uložit"), this))
    , BitBtn2(new QPushButton(QStringLiteral("&Zavřít"), this))
    , m_model(static_cast<StructureTree *>(TreeView1)->structureModel())
{
    setObjectName(QStringLiteral("FormStruk"));
    setWindowTitle(QStringLiteral("Struktura provozovatele"));
    Dbf1->setObjectName(QStringLiteral("Dbf1"));
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    Label1->setObjectName(QStringLiteral("Label1"));
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    TreeView1->setHeaderHidden(true);
    TreeView1->setUniformRowHeights(true);
    TreeView1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TreeView1->header()->setStretchLastSection(false);

    auto *group = new QButtonGroup(RadioGroup1);
    auto *items = new QVBoxLayout(RadioGroup1);
    for (int i = 0; i < 4; ++i) {
        RadioItem[i]->setObjectName(QStringLiteral("RadioItem%1").arg(i));
        group->addButton(RadioItem[i], i);
        items->addWidget(RadioItem[i]);
    }
    RadioItem[0]->setChecked(true);
    SpinEdit1->setRange(1, 4);
    SpinEdit1->setValue(1);
    Label1->setBuddy(SpinEdit1);
    Label1->setAccessibleName(QStringLiteral("Číslo úrovně"));
    SpinEdit1->setAccessibleName(Label1->accessibleName());
    TreeView1->setAccessibleName(windowTitle());
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    auto *strip = new QVBoxLayout;
    strip->addWidget(RadioGroup1);
    strip->addSpacing(8);
    strip->addWidget(Label1);
    strip->addWidget(SpinEdit1);
    strip->addStretch();
    strip->addWidget(BitBtn1);
    strip->addWidget(BitBtn2);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(TreeView1, 1);
    layout->addLayout(strip);
    resize(820, 560);

    connect(group, &QButtonGroup::idClicked, this, &TFormStruk::RadioGroup1Click);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TFormStruk::SpinEdit1Change);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormStruk::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TFormStruk::~TFormStruk()
{
    if (m_release.joinable())
        m_release.join();
}

void TFormStruk::showEvent(QShowEvent *event)
{
    // Centred on the main window.
    if (!event->spontaneous())
        ui::placeCentred(this, parentWidget());
    QDialog::showEvent(event);
}

void TFormStruk::setLines(QList<StructureLine> lines)
{
    m_model->setLines(std::move(lines));
}

void TFormStruk::done(int result)
{
    QDialog::done(result);
    // A million lines take a while to free, and nobody waits for them: a thread of their own.
    if (m_release.joinable())
        m_release.join();
    m_release = std::thread([lines = m_model->takeLines()]() mutable { lines = {}; });
}

int TFormStruk::itemIndex() const
{
    for (int i = 0; i < 4; ++i) {
        if (RadioItem[i]->isChecked())
            return i;
    }
    return -1;
}

void TFormStruk::RadioGroup1Click(int index)
{
    // The item already chosen opens its depth again (the tree may have been opened by hand).
    if (SpinEdit1->value() == index + 1)
        SpinEdit1Change(index + 1);
    else
        SpinEdit1->setValue(index + 1);
}

void TFormStruk::SpinEdit1Change(int value)
{
    if (value >= 1 && value <= 4)
        RadioItem[value - 1]->setChecked(true);
    // 1 closes every line; v from 2 opens each line of depth up to v - 2 and closes each deeper
    // one, whatever was opened by hand before.
    static_cast<StructureTree *>(TreeView1)->openToDepth(value - 2);
    TreeView1->setFocus();
}

void TFormStruk::BitBtn1Click()
{
    const QString path = ui::Dialogs::saveFile(this, QStringLiteral("Zadej název souboru"), store::paths::programDir(),
                                               QStringLiteral("Textový dokument (*.txt)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!writeTextFile(path, StructureText(m_model->lines()), &error))
        ui::Dialogs::error(this, error);
}

} // namespace summary
