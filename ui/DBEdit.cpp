#include "DBEdit.h"

#include "Dialogs.h"
#include "Widths.h"

#include "store/DbfTable.h"
#include "store/Proc.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QKeyEvent>

#include <utility>

namespace ui {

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

void DBEdit::setPreferredWidth(int width, int least)
{
    m_preferredWidth = width;
    givePreferredWidth(this, width, least);
}

QSize DBEdit::sizeHint() const
{
    return hintWithWidth(QLineEdit::sizeHint(), m_preferredWidth);
}

void DBEdit::bind(store::DbfTable *table, const QString &field)
{
    m_link->bind(table, field);
}

QString DBEdit::filtered(const QString &text) const
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const QChar taken = m_filter == KeyFilter::Digits ? store::DigitKeyFilter(c) : store::DecimalKeyFilter(out, c);
        if (!taken.isNull() && taken != QChar(0x08))
            out += taken;
    }
    return out;
}

void DBEdit::textWasEdited()
{
    if (m_refreshing)
        return;
    QString text = this->text();
    int cursor = cursorPosition();
    // A mask holds its places to their characters itself.
    if (m_filter != KeyFilter::None && m_mask.isNull()) {
        const QString kept = filtered(text);
        if (kept != text) {
            cursor = int(filtered(text.left(cursor)).size());
            text = kept;
            m_refreshing = true;
            setText(text);
            setCursorPosition(cursor);
            m_refreshing = false;
        }
    }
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
    // No clipboard in filtered edits: their shortcuts are control characters, which are refused.
    setContextMenuPolicy(filter == KeyFilter::None ? Qt::DefaultContextMenu : Qt::NoContextMenu);
    setAcceptDrops(filter == KeyFilter::None);
}

void DBEdit::setShaded(bool shaded)
{
    setReadOnly(shaded);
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
    if (isReadOnly() && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        // A read-only edit keeps what is typed into it: laid over a drop-down, a key passed on
        // would choose in the list under it.
        event->accept();
        return;
    }
    if (isReadOnly() || m_filter == KeyFilter::None) {
        const bool changes = !event->text().isEmpty() && event->text().at(0).isPrint();
        const bool erases = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete
                            || event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste);
        if (!isReadOnly() && (changes || erases) && !beginEdit())
            return;
        QLineEdit::keyPressEvent(event);
        return;
    }

    // A filtered edit takes characters only through its filter.
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
        return;
    }
    const QString typed = event->text();
    if (event->key() == Qt::Key_Delete) {
        if (!beginEdit())
            return;
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (typed.isEmpty()) { // moves and other keys without a character
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar c = typed.at(0);
    if (event->key() == Qt::Key_Backspace)
        c = QChar(0x08);
    if (c.unicode() < 0x20 && c.unicode() != 0x08 && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
                                                     || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Escape)) {
        QLineEdit::keyPressEvent(event); // Enter, Tab and Esc are for the window
        return;
    }
    const QChar taken = m_filter == KeyFilter::Digits ? store::DigitKeyFilter(c) : store::DecimalKeyFilter(storedText(), c);
    if (taken.isNull())
        return;
    if (!beginEdit())
        return;
    if (taken == c) {
        QLineEdit::keyPressEvent(event);
    } else {
        QKeyEvent replaced(event->type(), taken == u'.' ? Qt::Key_Period : event->key(), event->modifiers(),
                           QString(taken));
        QLineEdit::keyPressEvent(&replaced);
    }
}

// An input method's commit and the middle-click paste are filtered before they are inserted,
// so that the edit's width is not spent on characters the filter drops.
void DBEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_filter == KeyFilter::None || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    kept.setCommitString(filtered(event->commitString()), event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&kept);
}

void DBEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() != Qt::MiddleButton || m_filter == KeyFilter::None || isReadOnly()
        || !clipboard->supportsSelection()) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    deselect();
    insert(filtered(clipboard->text(QClipboard::Selection)));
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
