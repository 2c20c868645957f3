#include "SheetFrame.h"

#include "DBEdit.h"
#include "DBGrid.h"
#include "DBLookupComboBox.h"
#include "FieldChecks.h"
#include "FormRows.h"
#include "Keys.h"
#include "UnsavedEdit.h"

#include "store/DbfTable.h"
#include "store/Schemas.h"
#include "store/Sort.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ui {

namespace {

// A click on a control of the sheet while the control being left refuses to let the focus go
// (its check has put the focus back) does nothing more: the list does not move to the row
// clicked, a button is not pressed, a drop-down does not open. It watches the application's
// events while the sheet is shown, since a press is seen only after Qt has moved the focus for
// it; the window's own focus is asked, as while a check's message box closes the window is not
// yet active again.
class RefusedClicks : public QObject
{
public:
    explicit RefusedClicks(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (w->window() != m_window)
            return false;
        QWidget *target = w;
        while (target && !(target->focusPolicy() & Qt::ClickFocus) && !target->isWindow())
            target = target->parentWidget();
        if (!target || !(target->focusPolicy() & Qt::ClickFocus) || !target->isEnabled())
            return false;
        QWidget *proxy = target;
        while (proxy->focusProxy())
            proxy = proxy->focusProxy();
        QWidget *focus = m_window->focusWidget();
        return focus && focus != proxy && !proxy->isAncestorOf(focus);
    }

private:
    QWidget *m_window;
};

} // namespace

SheetFrame::SheetFrame(store::DbfTable *table, const QList<TableModel::Column> &listColumns, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint)
    , Dbf1(table)
    , m_listColumns(listColumns)
{
    setSizeGripEnabled(true);
    resize(1220, 720);
    m_unsaved = new UnsavedEdit(this, Dbf1);
    m_refusedClicks = new RefusedClicks(this);
}

void SheetFrame::ensureBuilt()
{
    // The controls are made when the screen is first shown: the program creates every screen
    // at start, and most are never opened in a session.
    if (m_built)
        return;
    m_built = true;
    m_fields = new QWidget;
    m_scroll = new QScrollArea;
    m_list = new DBGrid(Dbf1, m_listColumns);
    m_navigator = new DBNavigator(Dbf1, DBNavigator::First | DBNavigator::Prior | DBNavigator::Next | DBNavigator::Last
                                            | DBNavigator::Insert | DBNavigator::Delete | DBNavigator::Post
                                            | DBNavigator::Cancel);
    m_sort = new QPushButton(QStringLiteral("Seřadit"));
    m_ic = new DBEdit(Dbf1, QStringLiteral("IC"));

    auto *grid = new QGridLayout(m_fields);
    grid->setColumnStretch(1, 1);
    grid->setVerticalSpacing(4);
    m_rows = new FormRows(grid);

    m_scroll->setWidget(m_fields);
    m_scroll->setWidgetResizable(true);
    m_scroll->setObjectName(QStringLiteral("ScrollBox1"));
    // Tab goes from the last field on to the list, and a click on the panel or on a button that
    // takes no focus leaves the focus where it is.
    m_scroll->setFocusPolicy(Qt::NoFocus);

    m_ic->setObjectName(QStringLiteral("DBEditIC"));
    m_ic->setShaded(true);
    m_ic->setFixedWidth(110);
    m_ic->setFocusPolicy(Qt::NoFocus); // nothing to do there; Tab starts in the fields
    auto *topBar = new QHBoxLayout;
    auto *icLabel = new QLabel(QStringLiteral("1. Identifikační číslo organizace ...................."));
    icLabel->setBuddy(m_ic);
    m_ic->setAccessibleName(QStringLiteral("1. Identifikační číslo organizace"));
    topBar->addWidget(icLabel);
    topBar->addWidget(m_ic);
    topBar->addStretch();

    auto *left = new QVBoxLayout;
    left->addLayout(topBar);
    left->addWidget(m_scroll, 1);

    auto *listCaption = new QLabel(QStringLiteral("Seznam :"));
    listCaption->setBuddy(m_list);
    m_list->setObjectName(QStringLiteral("DBGrid1"));
    m_list->setAccessibleName(QStringLiteral("Seznam"));
    // In the list Del deletes the record shown, as the navigator's delete does (and asks first).
    auto *deleteInList = new QAction(m_list);
    deleteInList->setShortcut(keys::deleteInList());
    deleteInList->setShortcutContext(Qt::WidgetShortcut);
    m_list->addAction(deleteInList);
    connect(deleteInList, &QAction::triggered, m_navigator->action(DBNavigator::Delete), &QAction::trigger);
    auto *right = new QVBoxLayout;
    right->addWidget(listCaption);
    right->addWidget(m_list, 1);
    right->addWidget(m_sort); // spans the width of the list

    auto *body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addLayout(right, 1);

    m_sort->setObjectName(QStringLiteral("BitBtnSort"));
    m_sort->setAutoDefault(false);
    connect(m_sort, &QPushButton::clicked, this, [this] {
        if (!m_sortKeys.key1.isEmpty()) // a screen without keys given sorts in its own handler
            BitBtnSortClick();
    });
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_navigator);
    bottom->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);
    buildForm();
    // Room left over goes below the last row, not between the rows.
    grid->setRowStretch(grid->rowCount(), 1);
    m_unsaved->watchEdits();

    // A save that moved the focus to the navigator (to run the exit checks of the edit being
    // left) gives it back to the control that had it, so that the keys go on there.
    connect(Dbf1, &store::DbfTable::updateRecord, this, [this] { m_focusBeforePost = QApplication::focusWidget(); });
    connect(Dbf1, &store::DbfTable::afterPost, this, [this] {
        if (isVisible() && focusWidget() == m_navigator && m_focusBeforePost && m_focusBeforePost != m_navigator
            && m_focusBeforePost->window() == this && m_focusBeforePost->isVisible())
            m_focusBeforePost->setFocus(Qt::OtherFocusReason);
    });

    // The control that takes the focus is scrolled into view, whoever gives it the focus (Tab,
    // a new record putting it into the identifier, a check putting it back).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && isVisible() && m_fields->isAncestorOf(now))
            m_scroll->ensureWidgetVisible(now, 20, 20);
    });
}

SheetFrame::~SheetFrame()
{
    delete m_rows;
}

void SheetFrame::showEvent(QShowEvent *event)
{
    ensureBuilt();
    if (!event->spontaneous()) {
        qApp->installEventFilter(m_refusedClicks);
        const QScreen *s = screen();
        const QPoint origin = s ? s->availableGeometry().topLeft() : QPoint();
        move(origin + QPoint(20, 20));
        m_scroll->verticalScrollBar()->setValue(0);
    }
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
        // The keys begin in the record's first control, unless the screen has put the focus. The
        // controls made for the first showing are shown a moment later, so it is done then.
        QMetaObject::invokeMethod(this, &SheetFrame::focusFirstControl, Qt::QueuedConnection);
    }
}

void SheetFrame::focusFirstControl()
{
    QWidget *focus = focusWidget();
    if (!isVisible() || (focus && focus->isVisible()))
        return;
    for (QWidget *w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        if (m_fields->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void SheetFrame::done(int result)
{
    // An edit in progress is saved, dropped or kept open as the user answers.
    if (!m_unsaved->closing())
        return;
    qApp->removeEventFilter(m_refusedClicks);
    if (Dbf1 && Dbf1->isOpen())
        Dbf1->cancel();
    FormClose();
    QDialog::done(result);
}

void SheetFrame::keyPressEvent(QKeyEvent *event)
{
    // Esc cancels the edit in progress (the navigator's key); reaching the window with no edit
    // left, it closes the sheet. Enter does not close it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ui

namespace ui {

void SheetFrame::attachTableRules()
{
    Dbf1->onNewRecord = [this] {
        if (isShown())
            Dbf1NewRecord();
    };
    Dbf1->onBeforePost = [this] { return !isShown() || Dbf1BeforePost(); };
}

bool SheetFrame::focusIn(std::initializer_list<const QWidget *> widgets)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && std::find(widgets.begin(), widgets.end(), focus) != widgets.end();
}

SheetFrame::EstablishmentRow SheetFrame::addEstablishmentRow(store::DbfTable *establishments)
{
    // The identifier is shown in its groups, in the edit and in the list.
    Dbf1->setEditMask(u"IdfProv", store::schemas::kIdfEditMask);
    EstablishmentRow r;
    r.edit = DBEdit::create(Dbf1, QStringLiteral("IdfProv"), QStringLiteral("DBEdit2"), 110);
    r.edit->setShaded(true);
    r.lookup = new DBLookupComboBox;
    r.lookup->setObjectName(QStringLiteral("DBLookupComboBox1"));
    r.lookup->setListSource(establishments, QStringLiteral("IDF"), {QStringLiteral("IDF"), QStringLiteral("Nazev")},
                            QStringLiteral("Nazev"));
    r.lookup->bind(Dbf1, QStringLiteral("IdfProv"));
    r.lookup->setDropDownRows(20);
    r.lookup->setFixedWidth(320);
    // The identifier stands over the drop-down's text, its arrow beside it.
    rows().add(FormRows::dotted(QStringLiteral("8. Ident. provozovny  (ČKÚ_IČP_R)")), {r.lookup});
    FormRows::overlay(r.lookup, r.edit, FormRows::Over::Text);
    r.edit->setAccessibleName(r.lookup->accessibleName());
    connect(r.edit, &DBEdit::exited, this, [this] { DBEdit2Exit(); });
    connect(r.lookup, &DBLookupComboBox::exited, this, [this] { DBEdit2Exit(); });
    m_establishment = r;
    return r;
}

void SheetFrame::DBEdit2Exit()
{
    // Moving between the identifier and the drop-down checks nothing yet.
    if (!m_establishment.edit || focusIn({m_establishment.edit, m_establishment.lookup}))
        return;
    CheckIdf(m_establishment.edit);
}

void SheetFrame::setSortKeys(const SortKeys &keys, store::Progress *progress)
{
    m_sortKeys = keys;
    m_sortProgress = progress;
}

void SheetFrame::BitBtnSortClick()
{
    if (m_sortKeys.key1.isEmpty())
        return;
    SortTable(this, Dbf1, m_sortKeys.key1, m_sortKeys.key2.isEmpty() ? store::NoKey : m_sortKeys.key2,
              m_sortKeys.key3.isEmpty() ? store::NoKey : m_sortKeys.key3, m_sortProgress);
}

} // namespace ui
