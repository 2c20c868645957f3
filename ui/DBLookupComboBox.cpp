#include "DBLookupComboBox.h"

#include "FieldLink.h"

#include "store/DbfTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QLayout>
#include <QWheelEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyleOptionComboBox>
#include <QToolTip>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

namespace ui {

// The list of a drop-down when it is open: type-ahead finds the typed text at the start of any
// column shown, as the closed box does.
class LookupListView : public QTableView
{
public:
    explicit LookupListView(DBLookupComboBox *box)
        : QTableView(box)
        , m_box(box)
    {
    }
    void keyboardSearch(const QString &search) override
    {
        const int row = m_box->typeAhead(search, currentIndex().row(), true);
        if (row >= 0)
            setCurrentIndex(model()->index(row, 0));
    }

private:
    DBLookupComboBox *m_box;
};

DBLookupComboBox::DBLookupComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_link(new FieldLink(this))
    , m_model(new TableModel(nullptr, {}, this))
{
    connect(m_link, &FieldLink::refreshNeeded, this, &DBLookupComboBox::refresh);
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus); // the wheel scrolls the form, it neither focuses nor chooses
    // Sized from the field's width (bind), not by measuring every row of a long list.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMaxVisibleItems(20);
    setModel(m_model);
    connect(this, &QComboBox::activated, this, &DBLookupComboBox::choose);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DBLookupComboBox::refresh);
}

void DBLookupComboBox::bind(store::DbfTable *table, const QString &field)
{
    setMinimumContentsLength(table ? std::max(table->fieldWidth(table->fieldIndex(field)), 1) : 1);
    m_link->bind(table, field);
}

void DBLookupComboBox::setListSource(store::DbfTable *list, const QString &keyField, const QStringList &listFields,
                                     const QString &displayField)
{
    QList<TableModel::Column> columns;
    for (const QString &f : listFields)
        columns.append({f, f});
    // Hidden at the end: the closed box's column and the key.
    columns.append({displayField, displayField});
    columns.append({keyField, keyField});
    m_model->setColumns(columns);
    m_model->setTable(list);
    setModelColumn(int(columns.size()) - 2);
    m_listColumns = int(listFields.size());
    if (m_view)
        hideExtraColumns();
    refresh();
}

void DBLookupComboBox::setListTable(store::DbfTable *list)
{
    m_model->setTable(list);
}

void DBLookupComboBox::hideExtraColumns()
{
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_view->setColumnHidden(c, c >= m_listColumns);
}

QString DBLookupComboBox::shownKey() const
{
    return currentIndex() < 0 ? QString() : m_model->storedValue(currentIndex(), keyColumn());
}

void DBLookupComboBox::refresh()
{
    m_refreshing = true;
    const bool active = m_link->isActive();
    const QString value = m_link->value();
    // An empty field shows an empty box: the empty code of a list is a group heading, no entry.
    const int row = value.isEmpty() ? -1 : m_model->findRow(keyColumn(), value);
    setCurrentIndex(active ? row : -1);
    // A code list stands on the code shown, as handlers read the entry's other columns from it.
    // A sheet table serving as the list is not moved under its own screen.
    store::DbfTable *list = m_model->table();
    if (active && row >= 0 && list && list->isReadOnly() && list->isOpen() && list->row() != row)
        list->goToRow(row);
    m_refreshing = false;
}

void DBLookupComboBox::choose(int row)
{
    if (m_refreshing || row < 0)
        return;
    store::DbfTable *list = m_model->table();
    const QString key = m_model->storedValue(row, keyColumn());
    if (!m_link->beginEdit()) {
        refresh();
        return;
    }
    if (list)
        list->goToRow(row);
    m_link->store(key);
    m_chosen = true;
    refresh();
}

void DBLookupComboBox::showPopup()
{
    m_chosen = false;
    emit dropDown();
    if (!m_view) {
        // The list view of the columns side by side is made when first needed: a screen has
        // many drop-downs and most never drop down.
        m_view = new LookupListView(this);
        m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_view->horizontalHeader()->setVisible(false);
        m_view->verticalHeader()->setVisible(false);
        m_view->setShowGrid(false);
        m_view->setWordWrap(false);
        const int column = modelColumn();
        setView(m_view);
        setModelColumn(column);
        hideExtraColumns();
    }
    m_view->resizeColumnsToContents();
    QComboBox::showPopup();
    placePopup();
}

void DBLookupComboBox::placePopup()
{
    // The closed box's column is hidden in the list, so the box's own measure of the popup
    // (from that column) is empty: the popup is sized here, as many rows as the screen gives
    // below the box (or above it when there is more room there) and the columns side by side.
    QWidget *popup = m_view->window();
    if (!popup || popup == window())
        return;
    int width = 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (!m_view->isColumnHidden(c))
            width += m_view->columnWidth(c);
    }
    const int rowHeight = m_model->rowCount() > 0 ? m_view->rowHeight(0) : m_view->verticalHeader()->defaultSectionSize();
    const int rows = std::min(maxVisibleItems(), std::max(m_model->rowCount(), 1));
    // The popup's frame, margins and the list's own frame around the rows, from what they are
    // and not from the popup's present size: the box has sized it from the hidden column, and
    // sizes it differently each time. A longer list than shown scrolls by the arrows above and
    // below the rows, or by a scroll bar beside them, as the style has it.
    const bool scrolls = m_model->rowCount() > rows;
    int chromeWidth = 2 * m_view->frameWidth();
    int chromeHeight = 2 * m_view->frameWidth();
    if (auto *frame = qobject_cast<QFrame *>(popup)) {
        chromeWidth += 2 * frame->frameWidth();
        chromeHeight += 2 * frame->frameWidth();
    }
    if (popup->layout()) {
        const QMargins m = popup->layout()->contentsMargins();
        chromeWidth += m.left() + m.right();
        chromeHeight += m.top() + m.bottom();
    }
    for (const QWidget *child : popup->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // A scroller the box has shown stays until the list scrolls, even when the rows fit.
        if ((scrolls || child->isVisibleTo(popup)) && child->inherits("QComboBoxPrivateScroller"))
            chromeHeight += child->sizeHint().height();
    }
    const QScrollBar *bar = m_view->verticalScrollBar();
    const int scrollBar = scrolls && m_view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ? bar->sizeHint().width() : 0;
    QSize size(std::max(width + scrollBar + chromeWidth, this->width()), rows * rowHeight + chromeHeight);
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(QPoint(), size);
    const QPoint below = mapToGlobal(QPoint(0, height()));
    const QPoint above = mapToGlobal(QPoint(0, 0));
    const int roomBelow = screen.bottom() - below.y();
    const int roomAbove = above.y() - screen.top();
    const bool down = size.height() <= roomBelow || roomBelow >= roomAbove;
    size = size.boundedTo(QSize(screen.width(), down ? roomBelow : roomAbove));
    QPoint at(std::clamp(below.x(), screen.left(), std::max(screen.left(), screen.right() - size.width() + 1)),
              down ? below.y() : above.y() - size.height());
    popup->setGeometry(QRect(at, size));
    // The current row in a shown column, scrolled into view, so that the keys move from it.
    if (currentIndex() >= 0) {
        const QModelIndex shown = m_model->index(currentIndex(), 0);
        m_view->setCurrentIndex(shown);
        m_view->scrollTo(shown, QAbstractItemView::PositionAtCenter);
    }
}

void DBLookupComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // The chosen row is stored after the popup hides; the close-up comes after that.
    QMetaObject::invokeMethod(
        this, [this] { emit closedUp(std::exchange(m_chosen, false)); }, Qt::QueuedConnection);
}

bool DBLookupComboBox::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip || currentText().isEmpty())
        return QComboBox::event(event);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QRect room = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // A control laid over the box (a picker's button, the identifier) covers part of the text.
    for (const QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible() || child->isWindow() || !child->geometry().intersects(room))
            continue;
        if (child->geometry().center().x() > room.center().x())
            room.setRight(std::min(room.right(), child->geometry().left() - 1));
        else
            room.setLeft(std::max(room.left(), child->geometry().right() + 1));
    }
    if (fontMetrics().horizontalAdvance(currentText()) <= room.width())
        return QComboBox::event(event);
    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), currentText(), this);
    return true;
}

bool DBLookupComboBox::isHeading(int row) const
{
    // A code list's group heading has no code; it is no entry to choose by the keys.
    return m_model->storedValue(row, keyColumn()).isEmpty();
}

int DBLookupComboBox::typeAhead(const QString &typed, int current, bool headings)
{
    // Keys typed in quick succession make one text; a new one starts after the pause the
    // desktop gives for it.
    if (!m_typed.isValid() || m_typed.elapsed() > QApplication::keyboardInputInterval())
        m_search.clear();
    m_typed.start();
    m_search += typed;
    const int rows = m_model->rowCount();
    if (rows == 0 || m_search.isEmpty())
        return -1;
    // One key pressed again steps to the next row beginning with it; a longer text is first
    // sought from the row it already matches.
    const bool repeated = m_search.count(m_search.at(0)) == m_search.size();
    const QString sought = repeated ? m_search.left(1) : m_search;
    const int start = repeated || current < 0 ? current + 1 : current;
    QList<int> shown;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (c < m_listColumns || c == modelColumn())
            shown.append(c);
    }
    for (int i = 0; i < rows; ++i) {
        const int row = ((start < 0 ? 0 : start) + i) % rows;
        if (!headings && isHeading(row))
            continue;
        for (int c : std::as_const(shown)) {
            if (m_model->data(m_model->index(row, c)).toString().startsWith(sought, Qt::CaseInsensitive))
                return row;
        }
    }
    return -1;
}

void DBLookupComboBox::keyPressEvent(QKeyEvent *event)
{
    // The closed box moves between entries and never onto a group heading, so the keys never
    // store an empty code: Down from an empty box goes to the first entry, Up from the first
    // entry stays on it. Alt+Down, F4 and Space open the list, as in every drop-down.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        step = mods == Qt::NoModifier ? -1 : 0;
        break;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        step = mods == Qt::NoModifier ? 1 : 0;
        break;
    case Qt::Key_Home:
        step = mods == Qt::NoModifier ? -2 : 0;
        break;
    case Qt::Key_End:
        step = mods == Qt::NoModifier ? 2 : 0;
        break;
    default:
        break;
    }
    const int rows = m_model->rowCount();
    if (step != 0) {
        event->accept();
        int row = currentIndex();
        int found = -1;
        if (step == -2 || step == 2) {
            for (int i = 0; i < rows && found < 0; ++i) {
                const int r = step == -2 ? i : rows - 1 - i;
                if (!isHeading(r))
                    found = r;
            }
        } else {
            for (row += step; row >= 0 && row < rows && found < 0; row += step) {
                if (!isHeading(row))
                    found = row;
            }
        }
        if (found >= 0 && found != currentIndex())
            choose(found);
        return;
    }
    const QString text = event->text();
    if (mods == Qt::NoModifier || mods == Qt::ShiftModifier) {
        // Space opens the list, unless it goes on with a text being typed ("Hnědé uhlí").
        const bool typing = m_typed.isValid() && m_typed.elapsed() <= QApplication::keyboardInputInterval()
                            && !m_search.isEmpty();
        if (!text.isEmpty() && text.at(0).isPrint() && (text != u" " || typing)) {
            event->accept();
            const int found = typeAhead(text, currentIndex(), false);
            if (found >= 0 && found != currentIndex())
                choose(found);
            return;
        }
    }
    QComboBox::keyPressEvent(event);
}

void DBLookupComboBox::wheelEvent(QWheelEvent *event)
{
    event->ignore(); // to the scrolling form; the open list scrolls in its own view
}

void DBLookupComboBox::focusInEvent(QFocusEvent *event)
{
    const bool own = m_link->entered(event);
    QComboBox::focusInEvent(event);
    if (own)
        emit entered();
}

void DBLookupComboBox::focusOutEvent(QFocusEvent *event)
{
    const bool left = m_link->left(event);
    QComboBox::focusOutEvent(event);
    if (left)
        emit exited();
}

} // namespace ui
