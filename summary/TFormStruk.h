#pragma once

#include "Structure.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

namespace store {
class DbfTable;
}

namespace summary {

// "Struktura provozovatele": the operator's structure as a tree that opens to a chosen depth,
// chosen in the radio group or the spin edit (the two follow each other), and is saved as text
// indented by tabs. The menu builds the work table and the lines (BuildStructure), gives them to
// the window and removes the work table after it closes.
class TFormStruk : public QDialog
{
    Q_OBJECT

public:
    explicit TFormStruk(QWidget *parent = nullptr);
    ~TFormStruk() override;

    // Fills the tree with the lines, all of them collapsed.
    void setLines(const QList<StructureLine> &lines);

    store::DbfTable *Dbf1; // the work table, Struktura.dbf
    QTreeWidget *TreeView1;
    QGroupBox *RadioGroup1;
    QRadioButton *RadioItem[4]; // "Provozovatele", "Provozovny", "Zařízení", "Paliv a surovin"
    QLabel *Label1;             // "  Číslo úrovně :"
    QSpinBox *SpinEdit1;
    QPushButton *BitBtn1; // "Uložit"
    QPushButton *BitBtn2; // "&Zavřít"

    // The item chosen in RadioGroup1.
    int itemIndex() const;

    void RadioGroup1Click(int index);
    void SpinEdit1Change(int value);
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<StructureLine> m_lines;
};

} // namespace summary
