#include "DBEdit.h"

#include "Dialogs.h"

#include "store/Codepage.h"
#include "store/DbfTable.h"
#include "store/Proc.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QToolTip>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QKeyEvent>

#include <utility>

namespace ui {

const QString DBEdit::kDigitsOnly = QStringLiteral("Pouze číslice");
const QString DBEdit::kDigitsAndOneComma = QStringLiteral("Pouze číslice a jedna desetinná čárka");

DBEdit::DBEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_link(new FieldLink(this))
{
    connect(m_link, &FieldLink::attributesChanged, this, &DBEdit::applyMask);
    connect(m_link, &FieldLink::refreshNeeded, this, &DBEdit::refresh);
    connect(m_link, &FieldLink::storeRequested, this, &DBEdit::updateRecord);
    connect(this, &QLineEdit::textEdited, this, &DBEdit::textWasEdited);
    connect(this, &QLineEdit::textChanged, this, [this] { emit changed(); });
}

DBEdit::DBEdit(store::DbfTable *table, const QString &field, QWidget *parent)
    : DBEdit(parent)
{
    bind(table, field);
}

DBEdit *DBEdit::create(store::DbfTable *table, const QString &field, const QString &name, int width,
                       KeyFilter filter)
{
    auto *e = new DBEdit(table, field);
    e->setObjectName(name);
    e->setFixedWidth(width);
    e->setKeyFilter(filter);
    return e;
}

void DBEdit::bind(store::DbfTable *table, const QString &field)
{
    m_link->bind(table, field);
}

QString DBEdit::taken(const QString &incoming, bool *refused) const
{
    // Judged as if typed one by one at the caret: the first character against the text as it
    // stands (a selection holding the decimal point still counts), the next ones against the text
    // with the selection replaced by what was taken so far.
    const QString current = storedText();
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = int(selectedText().size());
    QString out;
    out.reserve(incoming.size());
    for (const QChar c : incoming) {
        if (m_filter == KeyFilter::None) {
            if (c.isPrint())
                out += c;
            continue;
        }
        QString judged = current;
        if (!out.isEmpty() && m_mask.isNull())
            judged = current.left(from) + out + current.mid(from + length);
        const QChar kept = m_filter == KeyFilter::Digits ? store::DigitKeyFilter(c) : store::DecimalKeyFilter(judged, c);
        if (kept.isNull() || kept == QChar(0x08)) {
            if (refused)
                *refused = true;
        } else {
            out += kept;
        }
    }
    // What the table cannot hold is shown as the text it stores ("…" as "..."), so that the
    // field's width applies to what is stored.
    return m_filter == KeyFilter::None ? store::codepage::asCp852(out) : out;
}

void DBEdit::showRefusal()
{
    const QString why = m_filter == KeyFilter::Digits ? kDigitsOnly : kDigitsAndOneComma;
    QToolTip::showText(mapToGlobal(QPoint(0, height())), why, this, QRect(), 3000);
    emit refused(why);
}

QString DBEdit::takeIn(const QString &incoming)
{
    bool refused = false;
    const QString kept = taken(incoming, &refused);
    if (refused)
        showRefusal();
    return kept;
}

void DBEdit::insertTaken(const QString &incoming)
{
    if (isReadOnly())
        return;
    const QString kept = takeIn(incoming);
    if (!kept.isEmpty())
        insert(kept); // a change by the user: it begins the edit (textWasEdited)
}

void DBEdit::textWasEdited()
{
    if (m_refreshing)
        return;
    // What arrives is taken through the filters on its way in (keys, pastes, drops, an input
    // method); the text already there, a stored value among it, is never filtered again.
    const QString text = this->text();
    const int cursor = cursorPosition();
    m_userModified = true;
    if (!table() || table()->isEditing())
        return;
    // Text that came without a key (a paste, an input method) begins the edit now; a new record
    // begun on an empty table shows its defaults, and the text is put back over them.
    if (!beginEdit()) {
        refresh();
        return;
    }
    if (this->text() != text) {
        m_refreshing = true;
        setText(text);
        setCursorPosition(cursor);
        m_refreshing = false;
        m_userModified = true;
    }
}

int DBEdit::fieldIndex() const
{
    return m_link->fieldIndex();
}

void DBEdit::applyMask()
{
    store::DbfTable *t = table();
    m_mask = EditMask(t ? t->editMask(fieldIndex()) : QString());
    m_refreshing = true;
    setInputMask(m_mask.qtMask());
    if (m_mask.isNull() && t && fieldIndex() >= 0)
        setMaxLength(t->fieldWidth(fieldIndex()));
    m_refreshing = false;
}

void DBEdit::setKeyFilter(KeyFilter filter)
{
    m_filter = filter;
}

void DBEdit::setShaded(bool shaded)
{
    setReadOnly(shaded);
    // A shaded edit shows what the drop-down beside it or a picker stores: Tab passes it by, a
    // click still reaches it (to copy what it shows).
    setFocusPolicy(shaded ? Qt::ClickFocus : Qt::StrongFocus);
    QPalette p = palette();
    p.setColor(QPalette::Base, shaded ? p.color(QPalette::Window) : QPalette().color(QPalette::Base));
    setPalette(p);
}

QString DBEdit::storedText() const
{
    return m_mask.isNull() ? text() : m_mask.stored(displayText());
}

void DBEdit::refresh()
{
    m_refreshing = true;
    const QString value = m_link->value();
    if (m_mask.isNull())
        setText(value);
    else
        setText(m_mask.display(value));
    if (hasFocus())
        placeCaretInMask();
    m_userModified = false;
    m_refreshing = false;
}

void DBEdit::placeCaretInMask()
{
    // Typing into a masked edit starts at its first empty place, not after its last one.
    if (!m_mask.isNull() && !hasSelectedText())
        setCursorPosition(m_mask.firstEmptyPlace(displayText()));
}

bool DBEdit::beginEdit()
{
    if (!table())
        return !isReadOnly(); // an edit bound to no table is a plain edit with the filters
    return !isReadOnly() && m_link->beginEdit();
}

bool DBEdit::updateRecord()
{
    if (!m_userModified || !table())
        return true;
    if (!beginEdit())
        return false;
    const QString value = storedText();
    m_userModified = false;
    return m_link->store(value);
}

void DBEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_userModified && table()) {
        refresh(); // Esc drops what was typed into the field; in a plain edit it is the window's
        return;
    }
    const QString typed = event->text();
    // Ctrl with a key is a shortcut of the edit (Ctrl+A, Ctrl+C), as QLineEdit has it; AltGr's
    // characters (Ctrl+Alt on some platforms) are typed ones.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool shortcut = mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier);
    const bool printable = !shortcut && !typed.isEmpty() && typed.at(0).isPrint();
    if (isReadOnly()) {
        // A read-only edit keeps what is typed into it: laid over a drop-down, a key passed on
        // would choose in the list under it. Selecting and copying work as anywhere.
        if (printable)
            event->accept();
        else
            QLineEdit::keyPressEvent(event);
        return;
    }
    // The clipboard's text comes in as if typed.
    if (event->matches(QKeySequence::Paste)) {
        insertTaken(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
        return;
    }
    // Keys without a character of their own (moves, Backspace, Delete, Ctrl+A, Ctrl+C, Ctrl+X,
    // undo) are the edit's; Enter, Tab and Esc pass on to the window. A change they make begins
    // the edit (textWasEdited).
    if (!printable) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString kept = takeIn(typed);
    if (kept.isEmpty())
        return;
    if (!beginEdit())
        return;
    if (kept == typed) {
        QLineEdit::keyPressEvent(event);
    } else {
        QKeyEvent replaced(event->type(), kept == u"." ? Qt::Key_Period : event->key(), event->modifiers(), kept);
        QLineEdit::keyPressEvent(&replaced);
    }
}

// An input method's commit and the middle-click paste are taken through the filters before they
// are inserted, so that the edit's width is not spent on characters the filter drops.
void DBEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    replaced.setCommitString(takeIn(event->commitString()), event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&replaced);
}

void DBEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() != Qt::MiddleButton || isReadOnly() || !clipboard->supportsSelection()) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    deselect();
    insertTaken(clipboard->text(QClipboard::Selection));
}

void DBEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu's "Vložit" pastes as Ctrl+V does. Qt names the menu's entries by their texts
    // only ("&Vložit" and its key), in its own translation.
    QMenu *menu = createStandardContextMenu();
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction *a : menu->actions()) {
        if (a->text().section(u'\t', 0, 0) != pasteText)
            continue;
        disconnect(a, &QAction::triggered, nullptr, nullptr);
        connect(a, &QAction::triggered, this, [this] { insertTaken(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void DBEdit::dropEvent(QDropEvent *event)
{
    // A dropped text is taken as a pasted one, at the place it is dropped.
    if (!event->mimeData()->hasText() || isReadOnly()) {
        QLineEdit::dropEvent(event);
        return;
    }
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    deselect();
    insertTaken(event->mimeData()->text());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DBEdit::focusInEvent(QFocusEvent *event)
{
    const bool own = m_link->entered(event);
    QLineEdit::focusInEvent(event);
    placeCaretInMask();
    if (own)
        emit entered();
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    if (!m_link->left(event)) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    if (!m_mask.isNull() && m_userModified && !m_mask.isBlank(displayText()) && !hasAcceptableInput()) {
        QLineEdit::focusOutEvent(event);
        Dialogs::message(this, QStringLiteral("Neplatná vstupní hodnota. Změny zrušíte klávesou Esc."),
                         MsgIcon::Error);
        setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!updateRecord())
        refresh();
    QLineEdit::focusOutEvent(event);
    emit exited();
}

} // namespace ui
