/*
 * Edits the operator's record in a fixed-size dialog whose controls are bound to the fields of one
 * table. Showing goes through setVisible, which has the controls built before the base class shows
 * the window, so showEvent can rely on the edits being there. Closing, by Esc or the window's
 * button, ends in done, where the unsaved-edit helper may refuse and keep the dialog open. That
 * helper is made with the dialog but starts to watch the edits at the end of the build.
 */
#include "TFormProvozovatel.h"

#include "ui/DBEdit.h"
#include "ui/DBNavigator.h"
#include "ui/FormRows.h"
#include "ui/ScreenRows.h"
#include "ui/UnsavedEdit.h"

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
    m_unsaved = new ui::UnsavedEdit(this, table);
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
    // DBEditIC doubles as the mark that the controls exist: it is null until the first build, so
    // later calls return here and no second set is laid out.
    if (DBEditIC)
        return;
    using ui::FieldKind;
    store::DbfTable *table = Dbf1;
    auto *grid = new QGridLayout;
    ui::FormRows rows(grid);
    ui::ScreenRows r(rows, table);
    const QList<ui::BuiltRow> built = r.add({
        {.caption = QStringLiteral("1. Identifikační číslo organizace ......................"), .field = QStringLiteral("IC"),
         .kind = FieldKind::Shaded, .width = 110},
        {.caption = QStringLiteral("2. Obchodní jméno ..."), .field = QStringLiteral("Nazev"), .width = 440},
        {.caption = QStringLiteral("3. OKEČ (odvětvová klasif.ekonom.činností )........................................................"),
         .field = QStringLiteral("OKEC"), .kind = FieldKind::Digits, .width = 80},
        {.caption = QStringLiteral("4. Ulice ..............."), .field = QStringLiteral("Ulice"), .width = 260},
        {.caption = QStringLiteral("5. Číslo popisné / číslo orientační .........."), .field = QStringLiteral("CP"), .width = 60},
        {.caption = QStringLiteral("/"), .field = QStringLiteral("CO"), .width = 60, .join = true,
         .accessible = QStringLiteral("Číslo orientační")},
        {.caption = QStringLiteral("6. Obec ................................"), .field = QStringLiteral("Obec"), .width = 260},
        {.caption = QStringLiteral("7. PSČ .................................................................."),
         .field = QStringLiteral("PSC"), .kind = FieldKind::Digits, .width = 70},
        {.caption = QStringLiteral("E-mail útvaru, který údaje přijímá ..........."), .field = QStringLiteral("EMail"),
         .width = 360, .hint = QStringLiteral("Údaj slouží pro příp. odesílání dat el. poštou")},
    });
    // Pairs the pointers with the built rows by position, so this list must keep the order and
    // number of the rows above. The joined "/" row counts as a row too: built.at(5) goes to
    // DBEditCO.
    ui::DBEdit **edits[] = {&DBEditIC, &DBEditNazev, &DBEditOKEC, &DBEditUlice, &DBEditCP,
                            &DBEditCO, &DBEditObec, &DBEditPSC, &DBEditEMail};
    for (int i = 0; i < built.size(); ++i)
        *edits[i] = built.at(i).edit;
    DBEditRok = DBEdit::create(table, "Rok", "DBEditRok", 60);
    DBNavigator1 = new ui::DBNavigator(table, ui::DBNavigator::Post | ui::DBNavigator::Cancel);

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
    // The larger width wins and the height stays as hinted: a hint of 700 by 500 gives 760 by 500,
    // one of 800 by 500 is kept.
    setFixedSize(sizeHint().expandedTo(QSize(760, 0)));
    // Comes last, when the edits exist and the layout has made them children of the dialog.
    m_unsaved->watchEdits();
}

void TFormProvozovatel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window; the focus then stays where the user left it.
    if (!event->spontaneous())
        DBEditNazev->setFocus(Qt::OtherFocusReason);
}

void TFormProvozovatel::done(int result)
{
    // An edit in progress is saved, dropped or kept open as the user answers.
    if (!m_unsaved->closing())
        return;
    // Reached only after the helper has agreed to the closing. An edit still open at this point is
    // dropped, so the table is not left in editing behind a hidden dialog.
    if (Dbf1 && Dbf1->isOpen())
        Dbf1->cancel();
    QDialog::done(result);
}

void TFormProvozovatel::keyPressEvent(QKeyEvent *event)
{
    // Esc cancels the edit (the navigator's key); with no edit left it closes the screen.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog turns close() into a rejection, which calls done, so the question about an
        // unsaved edit is asked on this path too.
        close();
        return;
    }
    // Enter is swallowed because QDialog would otherwise click its default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

} // namespace sheets
