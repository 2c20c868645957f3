/*
 * A dialog that collects the options for loading a database: one check box and a choice between
 * two kinds of transfer. The caller runs it and, once it is accepted, reads CheckBox1 and
 * itemIndex. The same dialog serves every load, and each showing puts the choice back to the first
 * item but leaves the check box as it was.
 */
#include "TFormParamPrevodu.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace app {

// The radio buttons take RadioGroup1 as parent in the initialiser list, so the class must declare
// RadioGroup1 before RadioItem: members are initialised in the order of declaration.
TFormParamPrevodu::TFormParamPrevodu(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , CheckBox1(new QCheckBox(this))
    , Label1(new QLabel(QStringLiteral("při převodu údajů z databáze roku 2002 nebo starší převést i původní údaje "
                                       "(jedná se zejména o čísla objektů)  do nových polí"),
                        this))
    , RadioGroup1(new QGroupBox(this))
    , RadioItem {new QRadioButton(QStringLiteral("převod bez proměnných údajů"), RadioGroup1),
                 new QRadioButton(QStringLiteral("převod všech údajů"), RadioGroup1)}
    , BitBtn1(new QPushButton(QStringLiteral("OK"), this))
    , BitBtn2(new QPushButton(QStringLiteral("Zrušit"), this))
{
    setObjectName(QStringLiteral("FormParamPrevodu"));
    setWindowTitle(QStringLiteral("Parametry převodu"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(false);
    // The box has no text of its own, so assistive tools are given the label's.
    CheckBox1->setAccessibleName(Label1->text());
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setBuddy(CheckBox1);
    // A click on the text ticks the box, as on the box itself.
    Label1->installEventFilter(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioItem[0]->setObjectName(QStringLiteral("RadioItem0"));
    RadioItem[1]->setObjectName(QStringLiteral("RadioItem1"));
    // The ids equal the indexes of RadioItem, and the group keeps at most one button checked.
    auto *group = new QButtonGroup(RadioGroup1);
    group->addButton(RadioItem[0], 0);
    group->addButton(RadioItem[1], 1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1->setDefault(true);
    // Otherwise the button would become the default one on getting the focus, and Enter would
    // cancel instead of accept.
    BitBtn2->setAutoDefault(false);

    auto *items = new QVBoxLayout(RadioGroup1);
    items->addWidget(RadioItem[0]);
    items->addWidget(RadioItem[1]);
    auto *option = new QHBoxLayout;
    // Keeps the box beside the first line of the wrapped text.
    option->addWidget(CheckBox1, 0, Qt::AlignTop);
    option->addWidget(Label1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(option);
    layout->addWidget(RadioGroup1);
    layout->addLayout(buttons);
    setFixedSize(420, 200);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Gives -1 while neither button is checked, as before the first showing. LoadDatabase takes 0 as
// the transfer without variable data.
int TFormParamPrevodu::itemIndex() const
{
    for (int i = 0; i < 2; ++i) {
        if (RadioItem[i]->isChecked())
            return i;
    }
    return -1;
}

void TFormParamPrevodu::setItemIndex(int index)
{
    // An index outside 0 and 1 leaves the choice unchanged.
    if (index >= 0 && index < 2)
        RadioItem[index]->setChecked(true);
}

void TFormParamPrevodu::FormShow()
{
    setItemIndex(0);
}

void TFormParamPrevodu::showEvent(QShowEvent *event)
{
    // Runs before the base class, so the dialog already appears with the first item chosen.
    FormShow();
    QDialog::showEvent(event);
}

bool TFormParamPrevodu::eventFilter(QObject *watched, QEvent *event)
{
    // Only the release of the left button on the label counts; everything else goes on to the base
    // class.
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        CheckBox1->toggle();
        // Ends the event here, so the label does not handle the same click too.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace app
