/*
 * Puts nine sheet reports behind a dialog of clickable entries and sends what they build to the
 * printer, the preview or a PDF. A click hands one or more reports to run(), where SendDocuments
 * gets a callback that builds the documents, and the result is kept in m_documents. The radio
 * buttons are read at that moment. Sheet A alone takes its operator data from slots, so
 * copyOperator() has to fill them before its build().
 */
#include "TFormTisk.h"

#include "Output.h"

#include "store/Database.h"
#include "store/Progress.h"
#include "ui/Accessibility.h"
#include "ui/Dialogs.h"
#include "ui/MenuPanel.h"
#include "ui/WindowPlace.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace print {

// The reports take the parameter db and not m_db: they are declared before m_db in the class, so
// they are initialised while that reference is still unset. They keep references to its tables,
// which must outlive the dialog.
TFormTisk::TFormTisk(store::Database &db, store::Progress *progress, QWidget *parent)
    : QDialog(parent)
    , ListA(std::make_unique<TListA>(db))
    , ListB1(std::make_unique<TListB1>(db))
    , ListB2(std::make_unique<TListB2>(db))
    , ListC1(std::make_unique<TListC1>(db))
    , ListC2(std::make_unique<TListC2>(db))
    , ListD(std::make_unique<TListD>(db))
    , ListE(std::make_unique<TListE>(db))
    , ListF(std::make_unique<TListF>(db))
    , ListG(std::make_unique<TListG>(db))
    , m_db(db)
    , m_progress(progress)
{
    setObjectName(QStringLiteral("FormTisk"));
    setWindowTitle(QStringLiteral("Tisk"));

    const auto entry = [this](const char *name, const QString &caption, void (TFormTisk::*handler)()) {
        auto *panel = new ui::MenuPanel(QString::fromLatin1(name), {caption}, this);
        panel->setMinimumSize(230, 46);
        connect(panel, &ui::MenuPanel::clicked, this, handler);
        return panel;
    };
    // Made in the order of the screen, the order of Tab: the first column, then the second.
    ui::MenuPanel *sheetA = entry("Label1", QStringLiteral("LIST A \"Provozovna\""), &TFormTisk::Label1Click);
    auto *b = new QFrame(this);
    b->setObjectName(QStringLiteral("PanelB"));
    b->setAccessibleName(QStringLiteral("LIST B1/B2 \"Zařízení\""));
    b->setFrameShape(QFrame::Panel);
    b->setFrameShadow(QFrame::Sunken);
    auto *bLayout = new QVBoxLayout(b);
    bLayout->setContentsMargins(3, 3, 3, 3);
    bLayout->addWidget(entry("LabelB1", QStringLiteral("LIST B1 \"Zařízení\""), &TFormTisk::LabelB1Click));
    bLayout->addWidget(entry("LabelB2", QStringLiteral("LIST B2 \"Zařízení\""), &TFormTisk::LabelB2Click));

    // Both columns fill five grid rows: on the left the B frame spans rows 1 and 2, on the right
    // the entry for the whole set spans rows 3 and 4.
    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    grid->addWidget(sheetA, 0, 0);
    grid->addWidget(b, 1, 0, 2, 1);
    grid->addWidget(entry("LabelC", QStringLiteral("LIST C1/C2 \"Paliva\""), &TFormTisk::LabelCClick), 3, 0);
    grid->addWidget(entry("Label5", QStringLiteral("LIST D  \"Suroviny,výrobky\""), &TFormTisk::Label5Click), 4, 0);
    grid->addWidget(entry("Label6", QStringLiteral("LIST E \"Odlučovače\""), &TFormTisk::Label6Click), 0, 1);
    grid->addWidget(entry("Label8", QStringLiteral("LIST F \"Emise\""), &TFormTisk::Label8Click), 1, 1);
    grid->addWidget(entry("Label4", QStringLiteral("LIST G \"Měření\""), &TFormTisk::Label4Click), 2, 1);
    grid->addWidget(entry("Label7", QStringLiteral("Tisk všech listů"), &TFormTisk::Label7Click), 3, 1, 2, 1);

    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto *groupLayout = new QVBoxLayout(group);
    // Names and captions follow the order of Choice, because choice() turns the index of the
    // checked button straight into that enum.
    const char *names[] = {"RadioTisk", "RadioNahled", "RadioPdf"};
    const QString captions[] = {QStringLiteral("Tisk"), QStringLiteral("Náhled"), QStringLiteral("PDF")};
    for (int i = 0; i < 3; ++i) {
        m_choices[i] = new QRadioButton(captions[i], group);
        m_choices[i]->setObjectName(QString::fromLatin1(names[i]));
        groupLayout->addWidget(m_choices[i]);
    }
    m_choices[Nahled]->setChecked(true);

    auto *close = new QPushButton(QStringLiteral("&Z A V Ř Í T"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    close->setAccessibleName(ui::spokenText(close->text()));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter could then close
    // the menu.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(group);
    bottom->addStretch();
    bottom->addWidget(close, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);
}

TFormTisk::~TFormTisk() = default;

TFormTisk::Choice TFormTisk::choice() const
{
    for (int i = 0; i < 3; ++i)
        if (m_choices[i]->isChecked())
            return Choice(i);
    return Nahled;
}

void TFormTisk::setChoice(Choice choice)
{
    m_choices[choice]->setChecked(true);
}

void TFormTisk::setVisible(bool visible)
{
    // Sized when first shown: measuring the layout of its texts at start costs the program's
    // start-up time for a window that may never be opened.
    if (visible && !m_sized) {
        m_sized = true;
        // The size is fixed before the base class shows the window, so showEvent() centres it at
        // its final size. Later shows keep that size.
        setFixedSize(sizeHint());
    }
    QDialog::setVisible(visible);
}

void TFormTisk::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; those leave the window where the user put it.
    if (!event->spontaneous())
        ui::placeCentred(this, parentWidget());
    QDialog::showEvent(event);
}

void TFormTisk::copyOperator(bool withCO)
{
    const store::DbfTable &op = m_db.table(1);
    const auto v = [&](const char *field) {
        // Without an open table and a current record each field reads as empty, which also
        // overwrites what an earlier run left in the slots.
        return op.isOpen() && op.recNo() > 0 ? op.value(QString::fromLatin1(field)) : QString();
    };
    ListA->IC = v("IC");
    ListA->Nazev = v("Nazev");
    ListA->OKEC = v("OKEC");
    ListA->Ulice = v("Ulice");
    // With CP 12 and CO 3 the slot gets "12 / 3", or "12" when CO is left out.
    ListA->CisloDomu = withCO ? v("CP") + QStringLiteral(" / ") + v("CO") : v("CP");
    ListA->Obec = v("Obec");
    ListA->PSC = v("PSC");
}

void TFormTisk::Label1Click()
{
    copyOperator(true);
    ListA->Verze = QStringLiteral("2007");
    run({ListA.get()}, QStringLiteral("A"));
}

void TFormTisk::LabelB1Click()
{
    run({ListB1.get()}, QStringLiteral("B1"));
}

void TFormTisk::LabelB2Click()
{
    run({ListB2.get()}, QStringLiteral("B2"));
}

void TFormTisk::LabelCClick()
{
    run({ListC1.get(), ListC2.get()}, QStringLiteral("C"));
}

void TFormTisk::Label5Click()
{
    run({ListD.get()}, QStringLiteral("D"));
}

void TFormTisk::Label6Click()
{
    run({ListE.get()}, QStringLiteral("E"));
}

void TFormTisk::Label8Click()
{
    run({ListF.get()}, QStringLiteral("F"));
}

void TFormTisk::Label4Click()
{
    run({ListG.get()}, QStringLiteral("G"));
}

void TFormTisk::Label7Click()
{
    // The operator's data is copied inside the callback, just ahead of the first build.
    run({ListA.get(), ListB1.get(), ListB2.get(), ListC1.get(), ListC2.get(), ListD.get(), ListE.get(), ListF.get(),
         ListG.get()},
        QStringLiteral("vsechny_listy"), [this] { copyOperator(false); });
}

namespace {

// The document name of an entry's reports together: their title when they share one ("List C -
// paliva" for C1 and C2), otherwise the name of the whole records.
QString entryTitle(const QList<const Report *> &reports)
{
    // The list must hold at least one report. Sheets A and B1 already differ in title, so the
    // whole set gets the general name, while a single report is compared with itself and keeps its
    // own.
    const QString first = reports.first()->title();
    for (const Report *report : reports)
        if (report->title() != first)
            return QStringLiteral("Souhrnná provozní evidence zdrojů");
    return first;
}

} // namespace

void TFormTisk::run(const QList<const Report *> &reports, const QString &pdfSheet, const std::function<void()> &prepare)
{
    // The cast passes on the number of the choice, so Output has to keep the order of Choice. For
    // IČ 12345678 and sheet B1 the proposed file is 12345678_B1.pdf. The lambda holds reports and
    // prepare by reference, so it is valid only until this call returns.
    m_documents = SendDocuments(this, Output(choice()), entryTitle(reports),
                                m_db.currentIC() + QLatin1Char('_') + pdfSheet + QStringLiteral(".pdf"),
                                [&] {
                                    if (prepare)
                                        prepare();
                                    QList<Document> documents;
                                    for (const Report *report : reports)
                                        documents.append(report->build());
                                    return documents;
                                },
                                m_progress);
}

} // namespace print
