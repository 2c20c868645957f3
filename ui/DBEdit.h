#pragma once

#include "store/DbfTable.h"

#include "EditMask.h"
#include "FieldLink.h"

#include <QLineEdit>
#include <QPointer>


namespace ui {

// A data-aware edit: shows one field of the current record of a table and follows it. Typing
// puts the record into editing; leaving the edit (or a post) stores the typed text. The events
// of the form's edits are the signals entered (OnEnter), exited (OnExit, after the text is
// stored) and changed (OnChange, whenever the shown text changes, also when the record moves).
//
// A key filter judges what comes in, whatever brings it (keys, Ctrl+V and the menu's paste, an
// input method's commit, X11's middle-click paste, a drop), never the text already there: a
// stored value is shown and kept as it is. A refused character is told at the field by a hint
// ("Pouze číslice"). Characters the table's code page lacks come in as the text it stores
// ("…" as "..."), within the field's width. Text brought by any of them puts the record into
// editing.
//
// An edit mask comes from the field (DbfTable::setEditMask); with a mask the stored value is
// the typed characters without the mask's literals. An edit typed into but left incomplete
// cannot be left; an empty one can.
class DBEdit : public QLineEdit
{
    Q_OBJECT

public:
    enum class KeyFilter { None, Digits, Decimal };

    explicit DBEdit(QWidget *parent = nullptr);
    DBEdit(store::DbfTable *table, const QString &field, QWidget *parent = nullptr);
    // An edit of a screen: bound, named, of a fixed width, with its key filter.
    static DBEdit *create(store::DbfTable *table, const QString &field, const QString &name, int width,
                          KeyFilter filter = KeyFilter::None);

    // Binds the edit to another table or field (a paged month or slot).
    void bind(store::DbfTable *table, const QString &field);
    store::DbfTable *table() const { return m_link->table(); }
    QString field() const { return m_link->field(); }

    void setKeyFilter(KeyFilter filter);
    KeyFilter keyFilter() const { return m_filter; }
    // Read-only and grey.
    void setShaded(bool shaded);

    // The value the shown text stands for (without mask literals).
    QString storedText() const;
    // Whether the user typed since the field was last shown.
    bool isUserModified() const { return m_userModified; }
    // Stores what the user typed into the field; false when the table refuses it.
    bool updateRecord();
    // Shows the field's value again, dropping what was typed.
    void refresh();

    // The hints of a refused character.
    static const QString kDigitsOnly, kDigitsAndOneComma;

signals:
    void entered();
    void exited();
    void changed();
    // A character was refused by the key filter; why is the hint shown.
    void refused(const QString &why);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void textWasEdited();
    // What the edit takes of text coming in at the caret; refused tells whether the filter
    // dropped a character.
    QString taken(const QString &incoming, bool *refused) const;
    // What is taken of it, a refused character told at the field.
    QString takeIn(const QString &incoming);
    void insertTaken(const QString &incoming);
    void showRefusal();
    void applyMask();
    void placeCaretInMask();
    bool beginEdit();
    int fieldIndex() const;

    FieldLink *m_link;
    KeyFilter m_filter = KeyFilter::None;
    EditMask m_mask;
    bool m_userModified = false;
    bool m_refreshing = false;
};

} // namespace ui
