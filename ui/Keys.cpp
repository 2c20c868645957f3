#include "Keys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

namespace ui::keys {

namespace {

// The first of the platform's sequences for a standard key, or the given one where the
// platform has none.
QKeySequence standard(QKeySequence::StandardKey key, const QKeySequence &otherwise)
{
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    return bindings.isEmpty() ? otherwise : bindings.first();
}

// While a popup is open (a drop-down's list, an edit's context menu) the keys are the popup's:
// Esc closes the list and does not also cancel the record's edit under it. On X11 the focus
// stays in the window under the popup, so Qt asks the control there, not the popup, whether it
// takes the key before it looks for a window's key.
class PopupKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Taken, and still delivered: the drop-down's list chooses on Enter's override itself.
        if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget())
            event->accept();
        return QObject::eventFilter(watched, event);
    }
};

void keepKeysInPopups()
{
    static PopupKeys *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new PopupKeys(qApp);
    qApp->installEventFilter(filter);
}

} // namespace

QKeySequence firstRecord() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up); }
QKeySequence priorRecord() { return QKeySequence(Qt::CTRL | Qt::Key_Up); }
QKeySequence nextRecord() { return QKeySequence(Qt::CTRL | Qt::Key_Down); }
QKeySequence lastRecord() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down); }
QKeySequence newRecord() { return standard(QKeySequence::New, QKeySequence(Qt::CTRL | Qt::Key_N)); }
QKeySequence deleteRecord() { return QKeySequence(Qt::CTRL | Qt::Key_D); }
QKeySequence deleteInList() { return QKeySequence(Qt::Key_Delete); }
QKeySequence saveRecord() { return standard(QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S)); }
QKeySequence cancelEdit() { return standard(QKeySequence::Cancel, QKeySequence(Qt::Key_Escape)); }
QKeySequence priorSlot() { return QKeySequence(Qt::CTRL | Qt::Key_PageUp); }
QKeySequence nextSlot() { return QKeySequence(Qt::CTRL | Qt::Key_PageDown); }

QString hint(const QString &text, const QKeySequence &key)
{
    return QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText));
}

QAction *makeAction(QObject *parent, const QString &text, const QKeySequence &key)
{
    auto *action = new QAction(text, parent);
    action->setShortcut(key);
    action->setToolTip(hint(text, key));
    // Active while its window is; a control of the window that uses the key itself (an open
    // drop-down, a message box) keeps it.
    action->setShortcutContext(Qt::WindowShortcut);
    keepKeysInPopups();
    return action;
}

} // namespace ui::keys
