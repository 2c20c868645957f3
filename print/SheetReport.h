#pragma once

#include "Document.h"

#include <QDateTime>

#include <initializer_list>

namespace store {
class DbfTable;
}

namespace print {

// The year and the moment of printing that every page header shows.
struct PrintContext
{
    QString year; // Rok of the operator's record
    QDateTime printedAt;
};

// The first line of a page header: "Souhrnná provozní evidence zdrojů za r." with the year in
// bold, the date and time of printing, and the sheet's title at the right.
void addTitleLine(Page &page, const PrintContext &context, const QString &sheetTitle);

// The legend that a sheet prints for a coded field: each code with its meaning, in the printed
// order. It is what the code means to the authority, so the code list that the screen offers for
// the field holds the same codes with the same texts.
struct Legend
{
    struct Entry
    {
        QString code;
        QString meaning;
    };
    QList<Entry> entries;

    // The printed text: each entry as its code, the separator and its meaning, joined by joiner.
    QString text(const QString &separator = QStringLiteral(" "), const QString &joiner = QStringLiteral("\n")) const;
};

// A legend as a report prints it, with the fields whose codes it explains.
struct FieldLegend
{
    QStringList fields;
    Legend legend;
};

// The declaration of a sheet report B1 ... G: the form's columns left to right with their
// headings, the groups of columns under a common heading, the values of a record's block line by
// line, the filter and the zero-suppressed fields. The engine (build) applies the rules all these
// sheets share: records in stored order, a new page at every change of establishment, the page
// header with the page numbering of each run of an establishment's records, continuation pages,
// the empty table.
class SheetLayout
{
public:
    // One value or fixed text of a block, in a leaf column on a line; it may cover the leaf
    // columns to its right (span) and the lines below (lines).
    struct Cell
    {
        QString field; // the table field; empty for a fixed text
        QString text;
        int line = 1;
        int span = 1;
        int lines = 1;
        int align = 0;
    };
    // A column of the block; a column of the form may be split into several.
    struct Leaf
    {
        double width = 0;
        QString caption; // sub-heading under the column's heading
        FontRole captionFont = FontRole::Normal;
        QList<Cell> cells;
    };
    struct Column
    {
        QString row;     // the form's row number
        QString heading;
        FontRole headingFont = FontRole::Normal;
        QString code;    // the code list's letter, in italics under the heading
        Legend legend;   // printed under the heading for a coded column
        int depth = 0;   // the number of groups the column stands under
        QList<Leaf> leaves;
    };
    struct Group
    {
        QString text;
        FontRole font = FontRole::Normal;
        int level = 0;
        int firstColumn = 0;
        int lastColumn = -1;
    };

    QString title;      // the document name
    QString sheetTitle; // at the right of the page header
    // Only records whose filter field holds the filter value are printed (none: all).
    QString filterField;
    QString filterValue;
    int lines = 1;            // lines of a record's block
    double lineHeight = 5.0;  // mm
    double blockGap = 1.0;    // mm between blocks
    double headingHeight = 36.0; // mm of the column headings
    bool printEmpty = true;   // an empty table still prints one page with its headers

    // Which fields BlankZero empties when they read as zero: the listed ones, or with
    // blankAllBut every field but the listed ones.
    QStringList blankFields;
    bool blankAllBut = false;
    bool blanksZero(const QString &field) const;

    // Declaration. Widths are relative; the columns are spread over the page's width.
    SheetLayout &column(const QString &row, const QString &heading, double width, const QString &code = {});
    // A column split into leaf columns of these widths, with these sub-headings.
    SheetLayout &split(const QString &row, const QString &heading, const QString &code,
                       std::initializer_list<double> widths, const QStringList &captions = {});
    SheetLayout &headingFont(FontRole font);
    // The last column explains its codes: the legend's text follows the heading (in the small
    // font when the column has no heading of its own).
    SheetLayout &legend(const Legend &legend, const QString &separator = QStringLiteral(" "),
                        const QString &joiner = QStringLiteral("\n"));
    SheetLayout &captionFont(int leaf, FontRole font);
    // Values and texts go into the leaf chosen by at() (the last column's first leaf at first).
    SheetLayout &at(int leaf);
    SheetLayout &value(const QString &field, int line = 1, int lines = 1);
    SheetLayout &text(const QString &text, int line, int span = 1, int align = 0);
    // The columns declared between beginGroup and endGroup stand under its heading; groups nest.
    SheetLayout &beginGroup(const QString &text, FontRole font = FontRole::Normal);
    SheetLayout &endGroup();

    const QList<Column> &columns() const { return m_columns; }
    const QList<Group> &groups() const { return m_groups; }
    // The legends printed in the headings, each with the fields of its column.
    QList<FieldLegend> legends() const;

    // The report of the table's records.
    Document build(const store::DbfTable &table, const PrintContext &context) const;

private:
    Leaf &currentLeaf();

    QList<Column> m_columns;
    QList<Group> m_groups;
    QList<int> m_open; // indices of the groups being declared
    int m_leaf = 0;
};

} // namespace print
