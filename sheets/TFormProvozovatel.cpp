#include "TFormProvozovatel.h"

#include "ui/DBEdit.h"
#include "ui/DBNavigator.h"
#include "ui/FormRows.h"

#include "store/DbfTable.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace sheets {

using ui::DBEdit;

TFormProvozovatel::TFormProvozovatel(store::DbfTable *table, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , Dbf1(table)
{
    setObjectName(QStringLiteral("FormProvozovatel"));
    setWindowTitle(QStringLiteral("A. Provozovatel"));
}

void TFormProvozovatel::setVisible(bool visible)
{
    // The controls are made when the screen is first shown, before it is placed on the main window.
    if (visible)
        ensureBuilt();
    QDialog::setVisible(visible);
}

void TFormProvozovatel::ensureBuilt()
{
    if (DBEditIC)
        return;
    store::DbfTable *table = Dbf1;
    DBEditIC = DBEdit::create(table, "IC", "DBEditIC", 110);
    DBEditNazev = DBEdit::create(table, "Nazev", "DBEditNazev", 440);
    DBEditOKEC = DBEdit::create(table, "OKEC", "DBEditOKEC", 80);
    DBEditUlice = DBEdit::create(table, "Ulice", "DBEditUlice", 260);
    DBEditCP = DBEdit::create(table, "CP", "DBEditCP", 60);
    DBEditCO = DBEdit::create(table, "CO", "DBEditCO", 60);
    DBEditObec = DBEdit::create(table, "Obec", "DBEditObec", 260);
    DBEditPSC = DBEdit::create(table, "PSC", "DBEditPSC", 70);
    DBEditEMail = DBEdit::create(table, "EMail", "DBEditEMail", 360);
    DBEditRok = DBEdit::create(table, "Rok", "DBEditRok", 60);
    DBNavigator1 = new ui::DBNavigator(table, ui::DBNavigator::Post | ui::DBNavigator::Cancel);
    DBEditIC->setShaded(true);
    DBEditOKEC->setKeyFilter(DBEdit::KeyFilter::Digits);
    DBEditPSC->setKeyFilter(DBEdit::KeyFilter::Digits);

    auto *grid = new QGridLayout;
    ui::FormRows rows(grid);
    rows.add(QStringLiteral("1. Identifikační číslo organizace ......................"), {DBEditIC});
    rows.add(QStringLiteral("2. Obchodní jméno ..."), {DBEditNazev});
    rows.add(QStringLiteral("3. OKEČ (odvětvová klasif.ekonom.činností )........................................................"),
             {DBEditOKEC});
    rows.add(QStringLiteral("4. Ulice ..............."), {DBEditUlice});
    auto *slash = new QLabel(QStringLiteral("/"));
    rows.add(QStringLiteral("5. Číslo popisné / číslo orientační .........."), {DBEditCP, slash, DBEditCO});
    DBEditCO->setAccessibleName(QStringLiteral("Číslo orientační"));
    rows.add(QStringLiteral("6. Obec ................................"), {DBEditObec});
    rows.add(QStringLiteral("7. PSČ .................................................................."), {DBEditPSC});
    rows.add(QStringLiteral("E-mail útvaru, který údaje přijímá ..........."), {DBEditEMail},
             QStringLiteral("Údaj slouží pro příp. odesílání dat el. poštou"));

    auto *yearLabel = new QLabel(QStringLiteral("Rok zpracování :"));
    yearLabel->setBuddy(DBEditRok);
    DBEditRok->setAccessibleName(QStringLiteral("Rok zpracování"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(yearLabel);
    bottom->addWidget(DBEditRok);
    bottom->addStretch();
    bottom->addWidget(DBNavigator1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(bottom);
    setFixedSize(sizeHint().expandedTo(QSize(760, 0)));
}

void TFormProvozovatel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        DBEditNazev->setFocus(Qt::OtherFocusReason);
}

void TFormProvozovatel::done(int result)
{
    // Closing the screen discards what was not saved.
    if (Dbf1 && Dbf1->isOpen())
        Dbf1->cancel();
    QDialog::done(result);
}

void TFormProvozovatel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

} // namespace sheets
