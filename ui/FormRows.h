#pragma once

#include <QList>
#include <QString>
#include <initializer_list>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace ui {

// Lays out a screen's fields in rows of the form: the caption in the first column, the row's
// controls after it. The caption is the buddy of the first control, every control's accessible
// name is the caption (without the dots that lead to the field), and controls created in row
// order get the Tab order of the rows.
class FormRows
{
public:
    explicit FormRows(QGridLayout *grid);

    // A row's caption and controls, to show or hide them together.
    struct Row
    {
        QLabel *label = nullptr;
        QList<QWidget *> controls;
        QHBoxLayout *box = nullptr; // the controls' layout, ending in a stretch
        void setVisible(bool visible) const;
        // Adds a control at the end of the row.
        void append(QWidget *control);
    };

    QLabel *add(const QString &caption, std::initializer_list<QWidget *> controls, const QString &hint = QString())
    {
        return addRow(caption, controls, hint).label;
    }
    Row addRow(const QString &caption, std::initializer_list<QWidget *> controls, const QString &hint = QString())
    {
        return addRow(caption, QList<QWidget *>(controls), hint);
    }
    Row addRow(const QString &caption, const QList<QWidget *> &controls, const QString &hint = QString());
    // A control or frame that spans the whole row.
    void addWide(QWidget *widget);
    QLabel *addCaption(const QString &caption);
    int row() const { return m_row; }

    // A caption followed by a run of dots up to the field, as the form's captions end.
    static QString dotted(const QString &caption, int length = 70);
    // A caption without its run of dots: "9. Název ...." is "9. Název".
    static QString plainCaption(const QString &caption);

private:
    QGridLayout *m_grid;
    int m_row = 0;
};

} // namespace ui
