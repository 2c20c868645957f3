#pragma once

#include "DataCheck.h"

#include <QDateTime>
#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace store {
class Progress;
}

namespace summary {

// "Kontrola údajů": the findings of the check of the current database in a list, errors first in
// their sheet's order as the check gives them. A double-click on a finding (or Enter, or "Otevřít
// list") opens its sheet on its record with the focus in its field, and the check runs again when
// the sheet closes. The list is saved as text ("Uložit do TXT") and printed ("Tisk", "Náhled",
// "PDF") as the print menu does it. The window only shows what the menu hands it.
class TFormKontrola : public QDialog
{
    Q_OBJECT

public:
    explicit TFormKontrola(store::Progress *progress, QWidget *parent = nullptr);

    // Runs the check again (after a sheet closed).
    std::function<CheckResult()> check;
    // Opens the sheet of a finding on its record and field, modally.
    std::function<void(const Finding &)> openFinding;
    // The operator number and the folder proposed for the listing.
    QString ic;
    QString listingFolder;

    void setFindings(const CheckResult &result, const QDateTime &checkedAt);
    const CheckResult &findings() const { return m_result; }

    QLabel *LabelPocet;     // the counts
    QTableWidget *Grid;     // one row per finding
    QPushButton *BitBtnOtevrit; // "Otevřít list"
    QPushButton *BitBtn2;   // "Uložit do TXT"
    QPushButton *BitBtnTisk;
    QPushButton *BitBtnNahled;
    QPushButton *BitBtnPdf;
    QPushButton *BitBtn1;   // "&Zavřít"

    // Opens the finding of the row; the check runs again afterwards.
    void GridDblClick(int row);
    void BitBtn2Click();
    void print(int how); // print::Output

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutColumns();

    store::Progress *m_progress;
    CheckResult m_result;
    QDateTime m_checkedAt;
};

} // namespace summary
