#include "UnsavedEdit.h"

#include "DBEdit.h"
#include "Dialogs.h"

#include "store/DbfTable.h"

#include <QEvent>
#include <QWidget>

namespace ui {

const QString UnsavedEdit::kQuestion = QStringLiteral("Uložit změny?");

namespace {

// Qt's place of the title's mark: shown as "*" while the window is modified, else nothing.
const QString kMark = QStringLiteral("[*]");

} // namespace

UnsavedEdit::UnsavedEdit(QWidget *window, store::DbfTable *table)
    : QObject(window)
    , m_window(window)
    , m_table(table)
{
    window->installEventFilter(this);
    if (m_table) {
        connect(m_table, &store::DbfTable::stateChanged, this, &UnsavedEdit::showMark);
        connect(m_table, &store::DbfTable::recordChanged, this, &UnsavedEdit::showMark);
    }
    showMark();
}

void UnsavedEdit::watchEdits()
{
    for (DBEdit *e : m_window->findChildren<DBEdit *>())
        connect(e, &QLineEdit::textEdited, this, &UnsavedEdit::showMark, Qt::UniqueConnection);
}

bool UnsavedEdit::hasChanges() const
{
    if (!m_table || !m_table->isOpen() || !m_table->isEditing())
        return false;
    if (m_table->hasChanges())
        return true;
    for (const DBEdit *e : m_window->findChildren<DBEdit *>()) {
        if (e->isUserModified() && e->table() == m_table)
            return true;
    }
    return false;
}

void UnsavedEdit::showMark()
{
    if (!m_window->windowTitle().contains(kMark))
        m_window->setWindowTitle(m_window->windowTitle() + kMark);
    m_window->setWindowModified(hasChanges());
}

bool UnsavedEdit::eventFilter(QObject *watched, QEvent *event)
{
    // A screen gives its caption (by its layout); the mark keeps its place after it.
    if (watched == m_window && event->type() == QEvent::WindowTitleChange
        && !m_window->windowTitle().contains(kMark))
        showMark();
    return QObject::eventFilter(watched, event);
}

bool UnsavedEdit::closing()
{
    if (!m_table || !m_table->isOpen() || !m_table->isEditing())
        return true;
    // Passing through an edit may have put the record into editing with nothing changed.
    if (!hasChanges()) {
        m_table->cancel();
        return true;
    }
    switch (Dialogs::message(m_window, kQuestion, MsgIcon::Confirmation, MsgButtons::YesNoCancel)) {
    case MsgResult::Yes:
    case MsgResult::Ok:
        if (m_table->post())
            return true;
        // A check that refused has said why; a failure of the table is told here.
        if (!m_table->errorString().isEmpty())
            Dialogs::error(m_window, m_table->errorString());
        return false;
    case MsgResult::No:
        m_table->cancel();
        return true;
    case MsgResult::Cancel:
        break;
    }
    return false;
}

} // namespace ui
