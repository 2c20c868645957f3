#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace app {

// "Parametry převodu": the choices of a load. The check box asks to convert the tables of the
// 2002 version or older and keeps its state from one load to the next; the radio group chooses
// between leaving out the year-specific values (item 0, chosen every time the dialog opens) and
// carrying every value. Only OK lets the load go on.
class TFormParamPrevodu : public QDialog
{
    Q_OBJECT

public:
    explicit TFormParamPrevodu(QWidget *parent = nullptr);

    QCheckBox *CheckBox1;
    QLabel *Label1;        // the check box's text, beside it
    QGroupBox *RadioGroup1;
    QRadioButton *RadioItem[2]; // "převod bez proměnných údajů", "převod všech údajů"
    QPushButton *BitBtn1;  // OK
    QPushButton *BitBtn2;  // "Zrušit"

    // The item chosen in RadioGroup1, -1 for none.
    int itemIndex() const;
    void setItemIndex(int index);

    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace app
