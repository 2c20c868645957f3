#include "TFormStruk.h"

#include "Summary.h"

#include "store/DbfTable.h"
#include "store/Paths.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlace.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QScreen>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace summary {

TFormStruk::TFormStruk(QWidget *parent)
    : QDialog(parent)
    , Dbf1(new store::DbfTable(this))
    , TreeView1(new QTreeWidget(this))
    , RadioGroup1(new QGroupBox(QStringLiteral(" Zobrazit úroveň "), this))
    , RadioItem {new QRadioButton(QStringLiteral("Provozovatele"), RadioGroup1),
                 new QRadioButton(QStringLiteral("Provozovny"), RadioGroup1),
                 new QRadioButton(QStringLiteral("Zařízení"), RadioGroup1),
                 new QRadioButton(QStringLiteral("Paliv a surovin"), RadioGroup1)}
    , Label1(new QLabel(QStringLiteral("  Číslo úrovně :"), this))
    , SpinEdit1(new QSpinBox(this))
    , BitBtn1(new QPushButton(QStringLiteral("Uložit"), this))
    , BitBtn2(new QPushButton(QStringLiteral("&Zavřít"), this))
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
    TreeView1->setColumnCount(1);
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

TFormStruk::~TFormStruk() = default;

void TFormStruk::showEvent(QShowEvent *event)
{
    // Centred on the main window.
    if (!event->spontaneous())
        ui::placeCentred(this, parentWidget());
    QDialog::showEvent(event);
}

void TFormStruk::setLines(const QList<StructureLine> &lines)
{
    m_lines = lines;
    TreeView1->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(lines.size());
    QList<QTreeWidgetItem *> topLevel;
    for (const StructureLine &line : lines) {
        auto *item = new QTreeWidgetItem(QStringList(line.text));
        if (line.parent >= 0)
            items.at(line.parent)->addChild(item);
        else
            topLevel.append(item);
        items.append(item);
    }
    TreeView1->addTopLevelItems(topLevel);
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
    // 1 shows the operator only; v opens every line down to depth v - 2.
    TreeView1->collapseAll();
    if (value >= 2)
        TreeView1->expandToDepth(value - 2);
    TreeView1->setFocus();
}

void TFormStruk::BitBtn1Click()
{
    const QString path = ui::Dialogs::saveFile(this, QStringLiteral("Zadej název souboru"), store::paths::programDir(),
                                               QStringLiteral("Textový dokument (*.txt)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!writeTextFile(path, StructureText(m_lines), &error))
        ui::Dialogs::error(this, error);
}

} // namespace summary
