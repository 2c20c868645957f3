#pragma once

#include "Structure.h"

#include <QDialog>

#include <thread>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeView;

namespace store {
class DbfTable;
}

namespace summary {

class StructureModel;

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
    void setLines(QList<StructureLine> lines);

    store::DbfTable *Dbf1; // the work table, Struktura.dbf
    QTreeView *TreeView1;  // over the lines of the structure (StructureModel)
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

    // Closes the window and lets its lines go: they are built anew for each opening.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    StructureModel *m_model;
    std::thread m_release; // frees the lines of the window closed last
};

} // namespace summary
