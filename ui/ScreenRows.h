#pragma once

#include "CodeField.h"
#include "DBEdit.h"
#include "FormRows.h"

#include <QGroupBox>
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QLabel;
class QPushButton;

namespace store {
class DbfTable;
}

namespace ui {

class DBComboBox;
class DBLookupComboBox;
class SlotPager;

// What a row's control is.
enum class FieldKind {
    Text,     // free text
    Digits,   // digits and backspace only
    Decimal,  // digits, backspace and one "." (a typed "," becomes ".")
    Date,     // d.M.yyyy, checked on leaving
    Mask,     // an edit mask of the field (FieldRow::mask)
    Shaded,   // shown, not editable
    Code,     // a code from a list: the code shaded beside a drop-down of the list
    CodeTree, // a code from a list; the tree picker's button "..." lies over the drop-down's arrow
    Items,    // one of fixed items (FieldRow::items) in a drop-down
};

// One row of a screen as its sheet gives it. The caption ends in a run of dots up to the field
// unless it has its own dots, ends in ":" or is indented under a caption line.
struct FieldRow
{
    QString caption = {};
    QString field = {};                     // in a slot group a pattern with %1 for the slot
    FieldKind kind = FieldKind::Text;
    int width = 0;                     // 0: from the field's width
    QString name = {};                      // the edit's (or code edit's) name; empty: "DBEdit" + field
    store::DbfTable *list = nullptr;   // the list of a code
    QString hint = {};
    int rows = 20;                     // rows of a code's drop-down
    int lookupWidth = 320;
    QString lookupName = {};                // empty: "DBLookupComboBox" + field
    QString buttonName = {};                // the "..." of a tree code; empty: "BitBtn" + field
    QString mask = {};                      // FieldKind::Mask
    bool join = false;                 // continues the row above; the caption is a text between
    bool indent = false;               // under the caption line above, named after it
    QStringList items = {};            // FieldKind::Items; the drop-down's default name "DBComboBox" + field
    QString accessible = {};           // the controls' accessible name, when not the caption's
    // A list whose key is not KOD, or that shows other columns than KOD and TEXT.
    QString listKey = {};
    QStringList listColumns = {};
    QString listShown = {};
};

// The controls made for a row.
struct BuiltRow
{
    FormRows::Row row;                  // the caption's label and the row's controls
    DBEdit *edit = nullptr;             // the edit, or a code's edit
    DBLookupComboBox *lookup = nullptr; // a code's drop-down
    QPushButton *tree = nullptr;        // a tree code's "..."
    DBComboBox *items = nullptr;        // a drop-down of fixed items

    CodeField code() const { return {edit, lookup}; }
};

// A captioned frame of rows within a screen (" Měsíční údaje "), laid out as the screen's rows
// are; put it into the screen with FormRows::addWide.
class RowsFrame : public QGroupBox
{
public:
    explicit RowsFrame(const QString &title, QWidget *parent = nullptr);
    FormRows &rows() { return m_rows; }
    // The frame's title follows the caption in the names of its rows' controls, where the
    // captions alone do not say what the rows are of ("86. Jednotka, Emisní limit").
    void nameRowsByTitle() { m_rows.setNameSuffix(QStringLiteral(", ") + title().simplified()); }

private:
    FormRows m_rows;
};

// Makes a screen's controls from its rows: every control bound to its field and named, the
// caption the buddy of the row's first control, accessible names from the captions, hints on
// the caption and the controls, and the Tab order of the rows.
class ScreenRows
{
public:
    ScreenRows(FormRows &rows, store::DbfTable *table);

    BuiltRow add(const FieldRow &row);
    QList<BuiltRow> add(std::initializer_list<FieldRow> rows);
    // A caption line over indented rows, which take their names from it.
    QLabel *caption(const QString &text);
    // Rows of a slot group: their fields are patterns, bound to slot 1 and rebound by the pager.
    QList<BuiltRow> addSlots(SlotPager &pager, std::initializer_list<FieldRow> rows);

    // The default width of an edit of a field this many characters wide.
    static int editWidth(const QWidget *edit, int characters);
    static QString defaultName(const QString &field);

    FormRows &rows() { return m_rows; }

private:
    BuiltRow make(const FieldRow &row, const QString &field);
    void place(const FieldRow &row, BuiltRow &built);

    FormRows &m_rows;
    store::DbfTable *m_table;
    QString m_captionLine;
    BuiltRow m_last;
    bool m_hasLast = false;
};

} // namespace ui
