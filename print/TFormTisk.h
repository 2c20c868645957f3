#pragma once

#include "TList.h"

#include <QDialog>

#include <memory>

class QRadioButton;
class QPrinter;
class QPushButton;

namespace store {
class Database;
class Progress;
}

namespace app {
class MenuPanel;
}

namespace print {

// The print menu: one entry per sheet and one for all of them, each printed, previewed or written
// to a PDF file as the choice says. The nine reports live as long as the menu.
class TFormTisk : public QDialog
{
    Q_OBJECT

public:
    enum Choice { Tisk, Nahled, Pdf };

    TFormTisk(store::Database &db, store::Progress *progress, QWidget *parent = nullptr);
    ~TFormTisk() override;

    Choice choice() const;
    void setChoice(Choice choice);

    // The entries.
    void Label1Click();  // sheet A
    void LabelB1Click();
    void LabelB2Click();
    void LabelCClick();  // C1, then C2
    void Label5Click();  // D
    void Label6Click();  // E
    void Label8Click();  // F
    void Label4Click();  // G
    void Label7Click();  // all sheets

    // The documents that the last entry ran, in its order.
    const QList<Document> &documents() const { return m_documents; }

    std::unique_ptr<TListA> ListA;
    std::unique_ptr<TListB1> ListB1;
    std::unique_ptr<TListB2> ListB2;
    std::unique_ptr<TListC1> ListC1;
    std::unique_ptr<TListC2> ListC2;
    std::unique_ptr<TListD> ListD;
    std::unique_ptr<TListE> ListE;
    std::unique_ptr<TListF> ListF;
    std::unique_ptr<TListG> ListG;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Copies the operator's data from table -1 into report A's slots; the house number is CP and
    // CO joined, or CP alone.
    void copyOperator(bool withCO);
    // Asks for the print dialog (or the PDF file), then runs prepare and the reports in turn.
    // pdfSheet names the PDF proposed: <IČ>_<pdfSheet>.pdf.
    void run(const QList<const Report *> &reports, const QString &pdfSheet, const std::function<void()> &prepare = {});
    store::Database &m_db;
    store::Progress *m_progress;
    bool m_sized = false;
    QRadioButton *m_choices[3];
    QList<Document> m_documents;
};

} // namespace print
