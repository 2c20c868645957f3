/*
 * Leaves the number in EditIC as ten characters, ready to be read once the dialog is accepted. The
 * edit's change signal cuts longer text as it arrives, so the OK handler only has to pad.
 */
#include "TFormVlozIC.h"

#include "ui/DBEdit.h"
#include "ui/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

TFormVlozIC::TFormVlozIC(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , EditIC(new ui::DBEdit(this))
    , BitBtn1(new QPushButton(QStringLiteral("OK"), this))
    , BitBtn2(new QPushButton(QStringLiteral("Storno"), this))
{
    setObjectName(QStringLiteral("FormVlozIC"));
    setWindowTitle(QStringLiteral("Zadej"));
    EditIC->setObjectName(QStringLiteral("EditIC"));
    EditIC->setKeyFilter(ui::DBEdit::KeyFilter::Digits);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1->setDefault(true);
    // Enter still presses OK while Storno has the focus.
    BitBtn2->setAutoDefault(false);

    auto *label = new QLabel(QStringLiteral("Zadej IČ :"), this);
    label->setBuddy(EditIC);
    EditIC->setAccessibleName(QStringLiteral("Zadej IČ"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(EditIC);
    layout->addLayout(buttons);
    setFixedSize(260, 120);

    connect(EditIC, &QLineEdit::textChanged, this, &TFormVlozIC::EditICChange);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormVlozIC::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormVlozIC::EditICChange()
{
    if (EditIC->text().size() > 10) {
        ui::Dialogs::beep();
        // setText emits textChanged again; the nested call finds ten characters and does nothing,
        // so the recursion ends there.
        EditIC->setText(EditIC->text().left(10));
        EditIC->setCursorPosition(10);
    }
}

void TFormVlozIC::BitBtn1Click()
{
    QString text = EditIC->text();
    // "42" gets eight zeros and becomes "0000000042"; an empty field becomes ten zeros.
    while (text.size() < 10)
        text.prepend(u'0');
    EditIC->setText(text);
    accept();
}

void TFormVlozIC::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Set at each showing, since a dialog shown again would otherwise keep the focus on the button
    // last used.
    EditIC->setFocus(Qt::OtherFocusReason);
}

} // namespace app
