#pragma once

#include <QDialog>

class QPushButton;

namespace ui {
class DBEdit;
}

namespace app {

// "Zadej": the operator number of a new database. Only digits can be typed, at most ten; OK
// fills the number with leading zeros to ten characters. The dialog ends only by its buttons.
class TFormVlozIC : public QDialog
{
    Q_OBJECT

public:
    explicit TFormVlozIC(QWidget *parent = nullptr);

    ui::DBEdit *EditIC;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

    void EditICChange();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace app
