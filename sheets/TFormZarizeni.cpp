#include "TFormZarizeni.h"

#include "ui/DBComboBox.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Dialogs.h"
#include "ui/FieldChecks.h"
#include "ui/TFormVyberCis.h"

#include "store/CodeLists.h"
#include "store/Czech.h"
#include "store/DbfTable.h"
#include "store/Schemas.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace sheets {

using ui::DBEdit;
using ui::FormRows;
using Filter = ui::DBEdit::KeyFilter;

namespace {

QPushButton *pickerButton(const char *name)
{
    auto *b = new QPushButton(QStringLiteral("..."));
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setFixedWidth(32);
    b->setToolTip(QStringLiteral("Výběr ze stromu číselníku"));
    return b;
}

struct Captions
{
    const char *caption;
    const char *label29;
    const char *label35;
    const char *label47a;
    const char *label48a;
    const char *label47b;
    const char *label48b;
};

const Captions kCombustion = {
    "B1. Spalovací zařízení",
    "29. Číslo zařízení ....................................................",
    "35. Technická specifikace (druh topeniště).....................",
    "47. M.j. výkonu ........................................................",
    "48. Výkon ..............................................................",
    "47. M.j. příkonu .......................................................",
    "48. Příkon .............................................................",
};

const Captions kTechnological = {
    "B2. Technologické zařízení",
    "29. Číslo technologického zařízení ..............................",
    "35. Technická specifikace vybraných zařízení .................",
    "47. Kód m.j. kapacity ............................................",
    "48. Kapacita zařízení ............................................",
    "47. Kód m.j. kapacity ............................................",
    "48. Kapacita zařízení ............................................",
};

} // namespace

TFormZarizeni::TFormZarizeni(store::DbfTable *table, store::DbfTable *establishments, store::CodeLists &codeLists,
                             ui::TFormVyberCis *picker, store::Progress *progress, QWidget *parent)
    : ui::SheetFrame(table,
                     {{QStringLiteral("IdfProv"), QStringLiteral("ČKÚ_IČP_R")},
                      {QStringLiteral("CisZar32"), QStringLiteral("Uk. 32")},
                      {QStringLiteral("CisZar31"), QStringLiteral("Uk. 31")},
                      {QStringLiteral("CisZar30"), QStringLiteral("Uk. 30")},
                      {QStringLiteral("CisZar29"), QStringLiteral("Uk. 29")}},
                     parent)
    , m_picker(picker)
    , m_progress(progress)
    , m_establishments(establishments)
{
    setObjectName(QStringLiteral("FormZarizeni"));
    const auto cis = [&](const char *object) { return codeLists.table("TFormZarizeni", object); };
    DbfCisF1 = cis("DbfCisF1");
    DbfCisF2 = cis("DbfCisF2");
    DbfCisH1 = cis("DbfCisH1");
    DbfCisH2 = cis("DbfCisH2");
    DbfCisI1 = cis("DbfCisI1");
    DbfCisI2 = cis("DbfCisI2");
    DbfCisJ1 = cis("DbfCisJ1");
    DbfCisK1 = cis("DbfCisK1");
    DbfCisK2 = cis("DbfCisK2");
    DbfCisK3 = cis("DbfCisK3");
    DbfCisL = cis("DbfCisL");
    DbfCisM = cis("DbfCisM");
    DbfCisN1 = cis("DbfCisN1");
    DbfCisN2 = cis("DbfCisN2");
    DbfCisN3 = cis("DbfCisN3");
    DbfCisSPL = cis("DbfCisSPL");

    Dbf1->onNewRecord = [this] { Dbf1NewRecord(); };
    Dbf1->onBeforePost = [this] { return Dbf1BeforePost(); };
    // The establishment identifier is shown in its groups, in the edit and in the list.
    table->setEditMask(u"IdfProv", store::schemas::kIdfEditMask);
}

void TFormZarizeni::buildForm()
{
    store::DbfTable *table = Dbf1;
    // The establishment: its identifier shaded over the establishments' list.
    DBEdit2 = DBEdit::create(table, QStringLiteral("IdfProv"), QStringLiteral("DBEdit2"), 110);
    DBEdit2->setShaded(true);
    DBLookupComboBox1 = new ui::DBLookupComboBox;
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(m_establishments, QStringLiteral("IDF"), {QStringLiteral("IDF"), QStringLiteral("Nazev")},
                                     QStringLiteral("Nazev"));
    DBLookupComboBox1->bind(table, QStringLiteral("IdfProv"));
    DBLookupComboBox1->setFixedWidth(320);

    const auto code = [&](const QString &field, store::DbfTable *list, int rows = 20) {
        ui::CodeFieldOptions o;
        o.rows = rows;
        return ui::makeCodeField(table, field, list, field, o);
    };
    ui::CodeField typ = code(QStringLiteral("TypZar"), DbfCisSPL);
    DBEdit43 = typ.code;
    DBEdit43->setObjectName(QStringLiteral("DBEdit43"));
    DBLookupComboBox43 = typ.lookup;
    DBLookupComboBox43->setObjectName(QStringLiteral("DBLookupComboBox43"));

    DBEdit3 = DBEdit::create(table, QStringLiteral("CisZar29"), QStringLiteral("DBEdit3"), 50, Filter::Digits);
    DBEditCisZar30 = DBEdit::create(table, QStringLiteral("CisZar30"), QStringLiteral("DBEditCisZar30"), 50, Filter::Digits);
    DBEditCisZar31 = DBEdit::create(table, QStringLiteral("CisZar31"), QStringLiteral("DBEditCisZar31"), 50, Filter::Digits);
    DBEdit4 = DBEdit::create(table, QStringLiteral("CisZar32"), QStringLiteral("DBEdit4"), 50, Filter::Digits);
    KatKatal = code(QStringLiteral("KatKatal"), DbfCisF2);
    KatCOR = code(QStringLiteral("KatCOR"), DbfCisH2);
    TechSpec = code(QStringLiteral("TechSpec"), DbfCisI2);
    BitBtn1 = pickerButton("BitBtn1");
    BitBtn2 = pickerButton("BitBtn2");
    BitBtn3 = pickerButton("BitBtn3");
    DBEditTypOzn = DBEdit::create(table, QStringLiteral("TypOzn"), QStringLiteral("DBEditTypOzn"), 260);
    DBComboBoxPSELCP = new ui::DBComboBox(table, QStringLiteral("PSELCP"), {QStringLiteral("0"), QStringLiteral("1")});
    DBComboBoxPSELCP->setObjectName(QStringLiteral("DBComboBoxPSELCP"));
    DBEditDatKolSP = DBEdit::create(table, QStringLiteral("DatKolSP"), QStringLiteral("DBEditDatKolSP"), 100);
    DBEdit13 = DBEdit::create(table, QStringLiteral("ProvOdR"), QStringLiteral("DBEdit13"), 60, Filter::Digits);
    StavPrZar = code(QStringLiteral("StavPrZar"), DbfCisJ1);
    DBEdit37 = DBEdit::create(table, QStringLiteral("OdMes"), QStringLiteral("DBEdit37"), 40, Filter::Digits);
    DBEdit38 = DBEdit::create(table, QStringLiteral("DoMes"), QStringLiteral("DBEdit38"), 40, Filter::Digits);
    VyrRytDen = code(QStringLiteral("VyrRytDen"), DbfCisK1, 7);
    VyrRytTyd = code(QStringLiteral("VyrRytTyd"), DbfCisK2, 7);
    VyrRytRok = code(QStringLiteral("VyrRytRok"), DbfCisK3, 20);
    for (ui::CodeField *f : {&VyrRytDen, &VyrRytTyd, &VyrRytRok})
        f->lookup->setFixedWidth(180);
    DBEdit18 = DBEdit::create(table, QStringLiteral("ProvHod"), QStringLiteral("DBEdit18"), 60, Filter::Digits);
    TypUniku = code(QStringLiteral("TypUniku"), DbfCisL);
    for (int i = 0; i < 3; ++i) {
        DBEditFiltr[i] = DBEdit::create(table, QStringLiteral("Filtr%1").arg(i + 1), QStringLiteral("DBEditFiltr%1").arg(i + 1), 50,
                              Filter::Digits);
        DBEditVyd[i] = DBEdit::create(table, QStringLiteral("Vyd%1").arg(i + 1), QStringLiteral("DBEditVyd%1").arg(i + 1), 50,
                            Filter::Digits);
    }
    for (int i = 0; i < 6; ++i)
        DBEditMer[i] = DBEdit::create(table, QStringLiteral("Mer%1").arg(i + 1), QStringLiteral("DBEditMer%1").arg(i + 1), 40,
                            Filter::Digits);
    ZarVSer = code(QStringLiteral("ZarVSer"), DbfCisM);
    DBEditUcinnost = DBEdit::create(table, QStringLiteral("ucinnost"), QStringLiteral("DBEditUcinnost"), 50, Filter::Digits);
    KodMJ1 = code(QStringLiteral("KodMJ1"), DbfCisN3, 21);
    KodMJ1.code->setObjectName(QStringLiteral("DBEdit33"));
    DBEdit34 = DBEdit::create(table, QStringLiteral("KapZar1"), QStringLiteral("DBEdit34"), 80, Filter::Decimal);
    KodMJ2 = code(QStringLiteral("KodMJ2"), DbfCisN3, 21);
    DBEditKapZar2 = DBEdit::create(table, QStringLiteral("KapZar2"), QStringLiteral("DBEditKapZar2"), 80, Filter::Decimal);
    DBEditVyuziti = DBEdit::create(table, QStringLiteral("Vyuziti"), QStringLiteral("DBEditVyuziti"), 50, Filter::Digits);
    DBEditVyrTep = DBEdit::create(table, QStringLiteral("VyrTep"), QStringLiteral("DBEditVyrTep"), 90, Filter::Decimal);

    // The rows of the form, top to bottom.
    FormRows &r = rows();
    // The identifier stands over the establishments' drop-down, its arrow beside it.
    r.add(FormRows::dotted(QStringLiteral("8. Ident. provozovny  (ČKÚ_IČP_R)")), {DBLookupComboBox1});
    FormRows::overlay(DBLookupComboBox1, DBEdit2, FormRows::Over::Text);
    DBEdit2->setAccessibleName(DBLookupComboBox1->accessibleName());
    r.add(FormRows::dotted(QStringLiteral("Druh zařízení (spalovací, technologické)")), {DBEdit43, DBLookupComboBox43});
    m_label29 = r.add(QString::fromUtf8(kTechnological.label29), {DBEdit3});
    m_row30 = r.addRow(FormRows::dotted(QStringLiteral("30. Číslo technologického úseku")), {DBEditCisZar30});
    r.add(FormRows::dotted(QStringLiteral("31. Číslo provozního celku")), {DBEditCisZar31});
    r.add(FormRows::dotted(QStringLiteral("32. Pořadové číslo zdroje znečišťování ovzduší")), {DBEdit4});
    // The tree picker's button takes the place of the drop-down's arrow.
    r.add(FormRows::dotted(QStringLiteral("33. Kategorizace dle katalogu zdrojů")), {KatKatal.code, KatKatal.lookup});
    r.add(FormRows::dotted(QStringLiteral("34. Kategorizace dle CORINAIR")), {KatCOR.code, KatCOR.lookup});
    m_label35 = r.add(QString::fromUtf8(kTechnological.label35), {TechSpec.code, TechSpec.lookup});
    FormRows::overlay(KatKatal.lookup, BitBtn1, FormRows::Over::Arrow);
    FormRows::overlay(KatCOR.lookup, BitBtn2, FormRows::Over::Arrow);
    FormRows::overlay(TechSpec.lookup, BitBtn3, FormRows::Over::Arrow);
    r.add(FormRows::dotted(QStringLiteral("36. Typové označení")), {DBEditTypOzn});
    m_explanation37a = new QLabel(QStringLiteral("zařízení není (=0) / je (=1) součástí stávajícího ZV spal. zdroje (LCP)"));
    m_row37a = r.addRow(FormRows::dotted(QStringLiteral("37a. PSE LCP")), {DBComboBoxPSELCP});
    m_explanation37a->setObjectName(QStringLiteral("LabelPSELCP"));
    m_explanation37a->setIndent(24);
    r.addNote(m_row37a, m_explanation37a);
    m_row37b = r.addRow(FormRows::dotted(QStringLiteral("37b. Datum povolení zdroje - směrnice EU")), {DBEditDatKolSP});
    r.add(FormRows::dotted(QStringLiteral("38. Provoz od roku")), {DBEdit13});
    r.add(FormRows::dotted(QStringLiteral("39. Stav zařízení")), {StavPrZar.code, StavPrZar.lookup});
    r.add(FormRows::dotted(QStringLiteral("39. Od měsíce")), {DBEdit37});
    r.add(FormRows::dotted(QStringLiteral("39. Do měsíce")), {DBEdit38});
    r.addCaption(QStringLiteral("40. Výrobní rytmus :"));
    const QString rhythm[3] = {QStringLiteral("Denní"), QStringLiteral("Týdenní"), QStringLiteral("Roční")};
    ui::CodeField *rhythms[3] = {&VyrRytDen, &VyrRytTyd, &VyrRytRok};
    for (int i = 0; i < 3; ++i) {
        QLabel *l = r.add(rhythm[i], {rhythms[i]->code, rhythms[i]->lookup});
        l->setIndent(24);
        rhythms[i]->code->setAccessibleName(QStringLiteral("40. Výrobní rytmus ") + rhythm[i]);
        rhythms[i]->lookup->setAccessibleName(rhythms[i]->code->accessibleName());
    }
    r.add(FormRows::dotted(QStringLiteral("41. Provozní hodiny za rok")), {DBEdit18});
    r.add(FormRows::dotted(QStringLiteral("42. Typ úniku")), {TypUniku.code, TypUniku.lookup});
    const auto numbered = [&](const QString &caption, DBEdit *const *edits, int count) {
        r.addCaption(caption);
        for (int i = 0; i < count; ++i) {
            QLabel *l = r.add(QStringLiteral("%1.").arg(i + 1), {edits[i]});
            l->setIndent(24);
            edits[i]->setAccessibleName(FormRows::plainCaption(caption) + QStringLiteral(" %1.").arg(i + 1));
        }
    };
    numbered(QStringLiteral("43. Čísla připojených odlučovacích zařízení :"), DBEditFiltr, 3);
    numbered(QStringLiteral("44. Evidenční čísla jednorázových měření :"), DBEditMer, 6);
    numbered(QStringLiteral("45. Zaústění do výduchu (komína) č.:"), DBEditVyd, 3);
    m_row46 = r.addRow(FormRows::dotted(QStringLiteral("46. Vazby zařízení")), {ZarVSer.code, ZarVSer.lookup});
    m_row49 = r.addRow(FormRows::dotted(QStringLiteral("49. Účinnost v %")), {DBEditUcinnost});
    m_label47a = r.add(QString::fromUtf8(kTechnological.label47a), {KodMJ1.code, KodMJ1.lookup});
    m_label48a = r.add(QString::fromUtf8(kTechnological.label48a), {DBEdit34});
    m_label47b = r.add(QString::fromUtf8(kTechnological.label47b), {KodMJ2.code, KodMJ2.lookup});
    m_label48b = r.add(QString::fromUtf8(kTechnological.label48b), {DBEditKapZar2});
    r.add(FormRows::dotted(QStringLiteral("50. Průměrné využití v %")), {DBEditVyuziti});
    m_row51 = r.addRow(FormRows::dotted(QStringLiteral("51. Výroba tepla (GJ/rok)")), {DBEditVyrTep});

    // Zero-filled numbers and the date check on leaving.
    for (DBEdit *e : {DBEditCisZar30, DBEditCisZar31, DBEditFiltr[0], DBEditFiltr[1], DBEditFiltr[2], DBEditVyd[0],
                      DBEditVyd[1], DBEditVyd[2]})
        connect(e, &DBEdit::exited, this, [e] { ui::PadThreeDigits(e); });
    connect(DBEditDatKolSP, &DBEdit::exited, this, [this] { ui::CheckDateExit(DBEditDatKolSP); });

    connect(DBEdit2, &DBEdit::exited, this, &TFormZarizeni::DBEdit2Exit);
    connect(DBLookupComboBox1, &ui::DBLookupComboBox::exited, this, &TFormZarizeni::DBEdit2Exit);
    connect(DBEdit3, &DBEdit::exited, this, &TFormZarizeni::DBEdit3Exit);
    connect(DBEdit4, &DBEdit::exited, this, &TFormZarizeni::DBEdit4Exit);
    connect(DBEdit43, &DBEdit::exited, this, &TFormZarizeni::DBEdit43Exit);
    // Leaving the type's drop-down checks both numbers, as leaving its code edit does.
    connect(DBLookupComboBox43, &ui::DBLookupComboBox::exited, this, &TFormZarizeni::DBEdit43Exit);
    connect(DBEdit43, &DBEdit::changed, this, &TFormZarizeni::DBEdit43Change);
    connect(DBEdit13, &DBEdit::exited, this, &TFormZarizeni::DBEdit13Exit);
    connect(DBEdit18, &DBEdit::exited, this, &TFormZarizeni::DBEdit18Exit);
    for (DBEdit *e : {DBEdit37, DBEdit38}) {
        connect(e, &DBEdit::changed, this, [this, e] { DBEdit37_38Change(e); });
        connect(e, &DBEdit::exited, this, [this, e] { DBEdit37_38Exit(e); });
    }
    connect(KodMJ1.code, &DBEdit::changed, this, &TFormZarizeni::DBEdit33Change);
    connect(DBEdit34, &DBEdit::changed, this, &TFormZarizeni::DBEdit34Change);
    connect(DBEdit34, &DBEdit::exited, this, [this] { DBEdit34Exit(DBEdit34); });
    connect(DBEditKapZar2, &DBEdit::exited, this, [this] { DBEdit34Exit(DBEditKapZar2); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFormZarizeni::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormZarizeni::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormZarizeni::BitBtn3Click);
    connect(sortButton(), &QPushButton::clicked, this, &TFormZarizeni::BitBtnSortClick);

    listGrid()->setColumnWidths({90, 50, 50, 50, 50});
    applyLayout(QString());
}

bool TFormZarizeni::editing() const
{
    return Dbf1->isOpen() && Dbf1->isEditing() && isShown();
}

bool TFormZarizeni::focusIn(std::initializer_list<QWidget *> widgets) const
{
    QWidget *focus = QApplication::focusWidget();
    for (QWidget *w : widgets) {
        if (focus == w)
            return true;
    }
    return false;
}

QString TFormZarizeni::typZar() const
{
    return Dbf1->value(u"TypZar").left(1);
}

void TFormZarizeni::applyLayout(const QString &type)
{
    ensureBuilt();
    const bool combustion = type.left(1) == u"1";
    m_layout = combustion ? QStringLiteral("1") : QStringLiteral("2");
    const Captions &c = combustion ? kCombustion : kTechnological;
    setWindowTitle(QString::fromUtf8(c.caption));
    m_label29->setText(QString::fromUtf8(c.label29));
    m_label35->setText(QString::fromUtf8(c.label35));
    m_label47a->setText(QString::fromUtf8(c.label47a));
    m_label48a->setText(QString::fromUtf8(c.label48a));
    m_label47b->setText(QString::fromUtf8(c.label47b));
    m_label48b->setText(QString::fromUtf8(c.label48b));
    for (QLabel *l : {m_label29, m_label35, m_label47a, m_label48a, m_label47b, m_label48b}) {
        const QString name = FormRows::plainCaption(l->text());
        if (QWidget *buddy = l->buddy())
            buddy->setAccessibleName(name);
    }
    KatKatal.lookup->setListTable(combustion ? DbfCisF1 : DbfCisF2);
    KatCOR.lookup->setListTable(combustion ? DbfCisH1 : DbfCisH2);
    TechSpec.lookup->setListTable(combustion ? DbfCisI1 : DbfCisI2);
    KodMJ1.lookup->setListTable(combustion ? DbfCisN1 : DbfCisN3);
    KodMJ2.lookup->setListTable(combustion ? DbfCisN2 : DbfCisN3);
    // Hidden rows keep their stored values.
    m_row30.setVisible(!combustion);
    m_row46.setVisible(!combustion);
    m_row49.setVisible(combustion);
    m_row51.setVisible(combustion);
    m_row37a.setVisible(combustion);
    m_row37b.setVisible(!combustion);
}

void TFormZarizeni::FormShow()
{
    applyLayout(typZar());
}

bool TFormZarizeni::CheckDeviceNumber(DBEdit *edit)
{
    const QString type = typZar();
    if (type != u"1" && type != u"2")
        return true;
    const QString name = edit == DBEdit4 ? QStringLiteral("Poř.čís. ZZO (uk.32)") : QStringLiteral("Číslo zařízení (uk.29)");
    const QString number = edit->text().left(3);
    QString fault;
    if (type == u"1") {
        if (number.isEmpty() || number < u"001" || number > u"099")
            fault = name + QStringLiteral(" není v rozsahu 001-099.");
    } else if (!number.isEmpty() && number >= u"000" && number <= u"100") {
        fault = name + QStringLiteral(" není v rozsahu 101-999.");
    }
    if (fault.isEmpty())
        return true;
    ui::Dialogs::message(this, fault, ui::MsgIcon::Error);
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFormZarizeni::CheckMonthOrder(DBEdit *edit)
{
    if (!edit)
        edit = DBEdit37;
    const QString from = DBEdit37->text();
    const QString to = DBEdit38->text();
    if (from.isEmpty() || to.isEmpty())
        return true;
    if (to.toInt() >= from.toInt())
        return true;
    ui::Dialogs::beep();
    ui::Dialogs::message(this, QStringLiteral("Měsíc OD musí být přece menší nebo roven měsíci DO..."), ui::MsgIcon::Error);
    if (Dbf1->isEditing() || Dbf1->edit())
        Dbf1->setValue(edit->field(), QString());
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

void TFormZarizeni::Dbf1NewRecord()
{
    if (!isShown())
        return;
    Dbf1->setValue(u"IC", CurrentIC);
    DBEdit2->setFocus(Qt::OtherFocusReason);
}

bool TFormZarizeni::Dbf1BeforePost()
{
    if (!isShown())
        return true;
    // 1. The edit being left runs its exit handler and stores its text.
    navigator()->setFocus(Qt::OtherFocusReason);
    // 2. Values longer than the printed form holds.
    for (const char *field : {"KapZar1", "KapZar2", "KapZar3"}) {
        if (Dbf1->value(QString::fromLatin1(field)).size() > 6) {
            ui::Dialogs::message(this,
                                 QStringLiteral("Některá z hodnot kapacity zařízení (výr.kapacita resp. výkon nebo příkon) "
                                                "obsahuje více než 6 znaků vč. desetinné tečky.\n"
                                                "Ve formuláři bude vytištěno pouze prvních 6 znaků."),
                                 ui::MsgIcon::Information);
            break;
        }
    }
    // 3. to 6.
    if (!CheckMonthOrder(DBEdit37))
        return false;
    for (DBEdit *e : {DBEdit3, DBEdit4, DBEditCisZar30, DBEditCisZar31, DBEditFiltr[0], DBEditFiltr[1], DBEditFiltr[2],
                      DBEditVyd[0], DBEditVyd[1], DBEditVyd[2]})
        ui::PadThreeDigits(e);
    if (!ui::CheckIdf(DBEdit2))
        return false;
    return CheckDeviceNumber(DBEdit3) && CheckDeviceNumber(DBEdit4);
}

void TFormZarizeni::DBEdit2Exit()
{
    // Only when the focus has left both controls of the establishment.
    if (focusIn({DBEdit2, DBLookupComboBox1}))
        return;
    ui::CheckIdf(DBEdit2);
}

void TFormZarizeni::DBEdit3Exit()
{
    if (!editing())
        return;
    ui::PadThreeDigits(DBEdit3);
    if (!focusIn({DBEdit3, DBEdit43, DBLookupComboBox43}))
        CheckDeviceNumber(DBEdit3);
}

void TFormZarizeni::DBEdit4Exit()
{
    if (!editing())
        return;
    ui::PadThreeDigits(DBEdit4);
    if (!focusIn({DBEdit4, DBEdit43, DBLookupComboBox43}))
        CheckDeviceNumber(DBEdit4);
}

void TFormZarizeni::DBEdit43Exit()
{
    if (!editing())
        return;
    // Moving between the type and the numbers reports no number before the type is settled.
    if (focusIn({DBEdit3, DBEdit4, DBEdit43, DBLookupComboBox43}))
        return;
    // A number stored short (by a load) is checked as the zero-filled one the save stores.
    ui::PadThreeDigits(DBEdit3);
    ui::PadThreeDigits(DBEdit4);
    if (CheckDeviceNumber(DBEdit3))
        CheckDeviceNumber(DBEdit4);
}

void TFormZarizeni::DBEdit43Change()
{
    // The layout changes only with the kind of device shown.
    const QString layout = DBEdit43->text().left(1) == u"1" ? QStringLiteral("1") : QStringLiteral("2");
    if (layout != m_layout)
        applyLayout(layout);
}

void TFormZarizeni::DBEdit13Exit()
{
    const QString year = DBEdit13->text();
    if (!year.isEmpty() && year.size() < 4) {
        ui::Dialogs::message(this, QStringLiteral("Rok musí být zadán čtyřmístným číslem."), ui::MsgIcon::Error);
        DBEdit13->setFocus(Qt::OtherFocusReason);
    }
}

void TFormZarizeni::DBEdit18Exit()
{
    const QString hours = DBEdit18->text().left(4);
    if (!hours.isEmpty() && hours.toInt() > 8784) {
        ui::Dialogs::beep();
        ui::Dialogs::message(this, QStringLiteral("Maximální přípustná hodnota je 8784."), ui::MsgIcon::Error);
        DBEdit18->setFocus(Qt::OtherFocusReason);
    }
}

void TFormZarizeni::DBEdit37_38Change(DBEdit *edit)
{
    if (!isShown())
        return;
    const QString month = edit->text().left(2);
    if (month.isEmpty())
        return;
    const int value = month.toInt();
    if (value >= 1 && value <= 12)
        return;
    ui::Dialogs::beep();
    ui::Dialogs::message(this, QStringLiteral("Chybně zadaný měsíc."), ui::MsgIcon::Error);
    edit->clear(); // the empty text is stored when the edit is left
    if (Dbf1->isEditing())
        Dbf1->setValue(edit->field(), QString());
    edit->setFocus(Qt::OtherFocusReason);
}

void TFormZarizeni::DBEdit37_38Exit(DBEdit *edit)
{
    CheckMonthOrder(edit);
}

void TFormZarizeni::DBEdit33Change()
{
    const QString unit = KodMJ1.code->text();
    if (typZar() == u"2" || unit.isEmpty() || !Dbf1->isEditing())
        return;
    const int value = unit.toInt();
    if (value == 1 || value == 2)
        Dbf1->setValue(u"KodMJ2", QString::number(value + 10));
}

void TFormZarizeni::DBEdit34Change()
{
    // The input power of a combustion device from its output and efficiency.
    if (typZar() == u"2" || Dbf1->value(u"ucinnost").isEmpty() || !Dbf1->isEditing())
        return;
    const QString output = DBEdit34->text();
    if (output.isEmpty()) {
        Dbf1->setValue(u"KapZar2", QString());
        return;
    }
    const auto x = store::czech::parseStoredNumber(output);
    const auto u = store::czech::parseInteger(Dbf1->value(u"ucinnost"));
    // An output not yet a number, or an efficiency of 0, leaves the input as it is.
    if (!x || !u || *u == 0)
        return;
    const double input = std::floor(*x * 100.0 / *u + 0.5);
    Dbf1->setValue(u"KapZar2", QString::number(input, 'f', 0));
}

void TFormZarizeni::DBEdit34Exit(DBEdit *edit)
{
    if (edit == DBEditKapZar2 && typZar() != u"2")
        return;
    const QString text = edit->text().left(6);
    if (text.isEmpty())
        return;
    const auto value = store::czech::parseStoredNumber(text);
    if (!value) {
        ui::Dialogs::message(this, QStringLiteral("\"%1\" není platné číslo.").arg(text), ui::MsgIcon::Error);
        return;
    }
    if (*value > 9999.99)
        ui::Dialogs::message(this,
                             QStringLiteral("Maximální přípustná hodnota je 9999.99. Zvolte vhodnější měrnou jednotku."),
                             ui::MsgIcon::Error);
}

void TFormZarizeni::pickCode(const ui::CodeField &field, int top, int take, bool expandFirst)
{
    store::DbfTable *list = field.lookup->listTable();
    if (!m_picker || !list)
        return;
    m_picker->setTreeMode(true);
    const QRect frame = frameGeometry();
    ui::TFormVyberCis::Use use;
    use.list = list;
    use.geometry = QRect(frame.left(), frame.top() + top, frame.width(), 300);
    use.expand = expandFirst && typZar() == u"1" ? 0 : -1;
    const std::optional<QString> chosen = m_picker->pick(this, use);
    m_picker->setTreeMode(false);
    if (!chosen)
        return;
    if (!Dbf1->isEditing() && !Dbf1->edit())
        return;
    Dbf1->setValue(field.lookup->field(), chosen->left(take));
}

void TFormZarizeni::BitBtn1Click()
{
    pickCode(KatKatal, 247, 6, true);
}

void TFormZarizeni::BitBtn2Click()
{
    pickCode(KatCOR, 270, 5, false);
}

void TFormZarizeni::BitBtn3Click()
{
    pickCode(TechSpec, 294, 3, true);
}

void TFormZarizeni::BitBtnSortClick()
{
    ui::SortTable(this, Dbf1, QStringLiteral("IdfProv"), QStringLiteral("CisZar31"), QStringLiteral("CisZar29"), m_progress);
}

} // namespace sheets
