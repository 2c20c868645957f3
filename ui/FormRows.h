#pragma once

#include <QList>
#include <QString>
#include <initializer_list>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace ui {

// Lays out a screen's fields in rows of the form: the caption in the first column, the row's
// controls after it. The caption is the buddy of the first control, every control's accessible
// name is the caption (without the dots that lead to the field), and controls created in row
// order get the Tab order of the rows. Where the window is narrow, the run of dots gives way
// before the fields do.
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
    // A note under the caption of the row before, from the captions' column on; it is shown
    // and hidden with that row.
    void addNote(Row &row, QWidget *note);
    // Lays a control over a drop-down: over its arrow (a button that takes the arrow's place),
    // or over its text (an edit that shows the stored code, the arrow left free).
    enum class Over { Arrow, Text };
    static void overlay(QComboBox *box, QWidget *control, Over where);
    int row() const { return m_row; }
    // Text after the caption in the names of the controls of the rows to come (", Emisní limit").
    void setNameSuffix(const QString &suffix) { m_nameSuffix = suffix; }

    // A caption followed by a run of dots up to the field, as the form's captions end.
    static QString dotted(const QString &caption, int length = 70);
    // A caption without its run of dots: "9. Název ...." is "9. Název".
    static QString plainCaption(const QString &caption);
    // The name of a caption's controls: the caption without its dots and a closing ":".
    static QString controlName(const QString &caption);
    // The controls of a caption's row, with those laid over them; none for a caption line.
    static QList<QWidget *> rowControls(const QLabel *label);
    // Changes a row's caption (a layout of another device type), and with it the names of the
    // row's controls that were named after it.
    static void recaption(QLabel *label, const QString &caption);

private:
    QGridLayout *m_grid;
    int m_row = 0;
    QString m_nameSuffix;
};

} // namespace ui
