#include "Keys.h"

#include <QAction>

namespace ui::keys {

namespace {

// The first of the platform's sequences for a standard key, or the given one where the
// platform has none.
QKeySequence standard(QKeySequence::StandardKey key, const QKeySequence &otherwise)
{
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    return bindings.isEmpty() ? otherwise : bindings.first();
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
    return action;
}

} // namespace ui::keys
