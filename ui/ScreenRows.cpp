/*
 * Turns row descriptions into bound, named controls and lays them out in a form. Each row goes
 * through two steps: make creates the controls its kind asks for, then place puts them on a new
 * line or appends them to the last one. The last row and the last caption line are remembered
 * between calls, so rows must be added in screen order. Slot rows take the same path and are then
 * handed to the pager with their field pattern.
 */
#include "ScreenRows.h"

#include "DBComboBox.h"
#include "DBLookupComboBox.h"
#include "FieldChecks.h"
#include "SlotPager.h"
#include "Widths.h"

#include "store/DbfTable.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace ui {

namespace {

// Only two dots in a row count as the caption's own: "18. Skladba" still gets its run of dots,
// while "Skladba :" does not.
bool takesDots(const FieldRow &row)
{
    return !row.indent && !row.caption.contains(QStringLiteral("..")) && !row.caption.trimmed().endsWith(u':');
}

// "18. Skladba provozovny podle Směrnic EU :" names its rows "18. Skladba provozovny podle Směrnic EU 1."
QString lineName(const QString &line)
{
    return FormRows::controlName(line);
}

} // namespace

RowsFrame::RowsFrame(const QString &title, QWidget *parent)
    : QGroupBox(title, parent)
    , m_rows(new QGridLayout(this))
{
    // The cast holds because the grid made for m_rows was given this frame as parent, which
    // installs it as the frame's layout.
    static_cast<QGridLayout *>(layout())->setColumnStretch(1, 1);
    layout()->setSpacing(4);
}

// Neither the rows nor the table is owned, and the rows must outlive this object. Without a table,
// masks are skipped and default widths assume 10 characters.
ScreenRows::ScreenRows(FormRows &rows, store::DbfTable *table)
    : m_rows(rows)
    , m_table(table)
{
}

QString ScreenRows::defaultName(const QString &field)
{
    QString name = field;
    name.remove(QStringLiteral("%1"));
    return QStringLiteral("DBEdit") + name;
}

int ScreenRows::editWidth(const QWidget *edit, int characters)
{
    // Room for the field's characters and the frame; long texts stop at the width of a name.
    const int n = std::clamp(characters, 1, 40);
    // One character more than asked is measured, plus 16 pixels. With digits 8 pixels wide, 10
    // characters give 11 * 8 + 16 = 104; with digits 11 wide, 40 characters give 467, cut to 440.
    return std::min(edit->fontMetrics().horizontalAdvance(QString(n + 1, u'0')) + 16, 440);
}

BuiltRow ScreenRows::make(const FieldRow &row, const QString &field)
{
    BuiltRow built;
    // Names come from the pattern, not from the bound field, so they carry no slot: "Mes%1" gives
    // "DBEditMes" whichever slot is shown.
    const QString plainField = QString(row.field).remove(QStringLiteral("%1"));
    const QString name = row.name.isEmpty() ? defaultName(row.field) : row.name;
    if (row.kind == FieldKind::Code || row.kind == FieldKind::CodeTree) {
        CodeFieldOptions options;
        options.rows = row.rows;
        options.lookupWidth = row.lookupWidth;
        // Empty list settings leave the defaults of CodeFieldOptions in force.
        if (!row.listKey.isEmpty())
            options.keyField = row.listKey;
        if (!row.listColumns.isEmpty())
            options.listFields = row.listColumns;
        if (!row.listShown.isEmpty())
            options.displayField = row.listShown;
        const CodeField code = makeCodeField(m_table, field, row.list, plainField, options);
        built.edit = code.code;
        built.lookup = code.lookup;
        built.edit->setObjectName(name);
        built.lookup->setObjectName(row.lookupName.isEmpty() ? QStringLiteral("DBLookupComboBox") + plainField
                                                             : row.lookupName);
        if (row.width > 0)
            built.edit->setFixedWidth(row.width);
        if (row.kind == FieldKind::CodeTree) {
            built.tree = new QPushButton(QStringLiteral("..."));
            built.tree->setObjectName(row.buttonName.isEmpty() ? QStringLiteral("BitBtn") + plainField : row.buttonName);
            // An auto-default button in a dialog would be pressed by Enter from another control.
            built.tree->setAutoDefault(false);
            built.tree->setFixedWidth(32);
            built.tree->setToolTip(QStringLiteral("Výběr ze stromu číselníku"));
        }
        return built;
    }

    if (row.kind == FieldKind::Items) {
        built.items = new DBComboBox(m_table, field, row.items);
        built.items->setObjectName(row.name.isEmpty() ? QStringLiteral("DBComboBox") + plainField : row.name);
        if (row.width > 0)
            built.items->setFixedWidth(row.width);
        return built;
    }
    // The mask is kept by the table for the field, not by this edit.
    if (row.kind == FieldKind::Mask && m_table)
        m_table->setEditMask(field, row.mask);
    DBEdit::KeyFilter filter = DBEdit::KeyFilter::None;
    if (row.kind == FieldKind::Digits)
        filter = DBEdit::KeyFilter::Digits;
    else if (row.kind == FieldKind::Decimal)
        filter = DBEdit::KeyFilter::Decimal;
    // Pixels when the row gives a width, otherwise characters from here on; the conversion below
    // therefore tests row.width again, not this variable.
    int width = row.width;
    if (width <= 0) {
        const int index = m_table ? m_table->fieldIndex(field) : -1;
        width = index >= 0 ? m_table->fieldWidth(index) : 10;
    }
    auto *edit = DBEdit::create(m_table, field, name, 1, filter);
    const int pixels = row.width <= 0 ? editWidth(edit, width) : width;
    edit->setFixedWidth(pixels);
    // Free text is shown in part where the screen is narrow; numbers and codes always whole.
    if (row.kind == FieldKind::Text && pixels > 200)
        edit->setPreferredWidth(pixels, shrunkWidth(pixels));
    if (row.kind == FieldKind::Shaded)
        edit->setShaded(true);
    if (row.kind == FieldKind::Date)
        QObject::connect(edit, &DBEdit::exited, edit, [edit] { CheckDateExit(edit); });
    built.edit = edit;
    return built;
}

void ScreenRows::place(const FieldRow &row, BuiltRow &built)
{
    // The tree button is left out, since it lies over the drop-down and takes no place of its own
    // in the row.
    QList<QWidget *> controls;
    if (built.edit)
        controls.append(built.edit);
    if (built.items)
        controls.append(built.items);
    if (built.lookup)
        controls.append(built.lookup);

    // With no row to continue, as at the start or right after a caption line, a joined row falls
    // through and gets a line of its own.
    if (row.join && m_hasLast) {
        // A second field of the row above, after its text ("/" between two numbers).
        if (!row.caption.isEmpty())
            m_last.row.append(new QLabel(row.caption));
        for (QWidget *w : controls) {
            m_last.row.append(w);
            if (!row.hint.isEmpty())
                w->setToolTip(row.hint);
            // The joined caption is only a separator, so the name comes from the label that starts
            // the line.
            w->setAccessibleName(row.accessible.isEmpty() ? FormRows::controlName(m_last.row.label->text())
                                                          : row.accessible);
        }
        built.row = m_last.row; // the row it continues
        // m_last stays the row that began the line, so a third or fourth joined field is appended
        // to the same one.
        return;
    }

    QString accessible = row.accessible;
    if (accessible.isEmpty() && row.indent && !m_captionLine.isEmpty())
        accessible = lineName(m_captionLine) + u' ' + FormRows::plainCaption(row.caption);
    for (QWidget *w : controls) {
        if (!accessible.isEmpty())
            w->setAccessibleName(accessible);
    }
    const QString caption = takesDots(row) ? FormRows::dotted(row.caption) : row.caption;
    built.row = m_rows.addRow(caption, controls, row.hint);
    if (row.indent)
        built.row.label->setIndent(24);
    if (built.tree) { // the tree picker's button takes the place of the drop-down's arrow
        FormRows::overlay(built.lookup, built.tree, FormRows::Over::Arrow);
        // Copied only after addRow, so that the button gets the name the drop-down ended up with.
        built.tree->setAccessibleName(built.lookup->accessibleName()); // its hint says what it does
    }
    m_last = built;
    m_hasLast = true;
}

BuiltRow ScreenRows::add(const FieldRow &row)
{
    BuiltRow built = make(row, row.field);
    place(row, built);
    return built;
}

QList<BuiltRow> ScreenRows::add(std::initializer_list<FieldRow> rows)
{
    QList<BuiltRow> built;
    for (const FieldRow &r : rows)
        built.append(add(r));
    return built;
}

QLabel *ScreenRows::caption(const QString &text)
{
    m_captionLine = text;
    // Keeps a following joined row from being appended to the line above the caption.
    m_hasLast = false;
    return m_rows.addCaption(text);
}

QList<BuiltRow> ScreenRows::addSlots(SlotPager &pager, std::initializer_list<FieldRow> rows)
{
    QList<BuiltRow> built;
    for (const FieldRow &r : rows) {
        // Only the pager's current slot is bound here: with the suffix "03", "Mes%1" becomes
        // "Mes03".
        BuiltRow b = make(r, r.field.arg(pager.suffix(pager.slot())));
        place(r, b);
        // Comes after place, which fills in the row's label and controls, and passes the
        // unexpanded pattern so that other slots can be derived from it.
        pager.add(b, r.field);
        built.append(b);
    }
    return built;
}

} // namespace ui
