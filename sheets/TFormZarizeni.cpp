/*
 * Edits a device record in one form that takes one of two layouts, depending on the device type.
 * buildForm makes the rows once and finds their controls by name; applyLayout then switches
 * captions, code lists and visible rows, both when the form is shown and when the typed type
 * changes the layout. Exit handlers pad and check single fields, and Dbf1BeforePost repeats the
 * padding and the checks of month order and device numbers before it lets the record through. The
 * number checks compare text, so padding has to come first.
 */
#include "TFormZarizeni.h"
#include "TreeCode.h"

#include "ui/DBComboBox.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Dialogs.h"
#include "ui/FieldChecks.h"
#include "ui/ScreenRows.h"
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

// Both constants below fill this by position, so a new member needs its text at the same place in
// each. The texts are UTF-8 and have to be decoded with fromUtf8.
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
    , m_establishments(establishments)
{
    setObjectName(QStringLiteral("FormZarizeni"));
    // Several lists come in variants for the two layouts, such as DbfCisF1 and DbfCisF2. All are
    // looked up here, and applyLayout later only switches the lookups between them.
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

    attachTableRules();
    setSortKeys({QStringLiteral("IdfProv"), QStringLiteral("CisZar31"), QStringLiteral("CisZar29")}, progress);
    // The establishment identifier is shown in its groups, in the edit and in the list.
    table->setEditMask(u"IdfProv", store::schemas::kIdfEditMask);
}

void TFormZarizeni::buildForm()
{
    using ui::FieldKind;
    const auto text = [](const char *utf8) { return QString::fromUtf8(utf8); };
    // Without a name the edit is found below as DBEdit followed by the field, for example
    // DBEditCisZar30. A name is given where the handlers know the control by another one.
    const auto digits = [&](const char *caption, const char *field, int width, const char *name = "") {
        return ui::FieldRow{.caption = text(caption), .field = QString::fromLatin1(field), .kind = FieldKind::Digits,
                            .width = width, .name = QString::fromLatin1(name)};
    };
    const auto code = [&](const char *caption, const char *field, store::DbfTable *list, int rows = 20) {
        return ui::FieldRow{.caption = text(caption), .field = QString::fromLatin1(field), .kind = FieldKind::Code,
                            .list = list, .rows = rows};
    };
    // Builds on code, so the list and the default of 20 rows carry over, and adds the tree kind
    // and the name by which the button is found later.
    const auto tree = [&](const char *caption, const char *field, store::DbfTable *list, const char *button) {
        ui::FieldRow f = code(caption, field, list);
        f.kind = FieldKind::CodeTree;
        f.buttonName = QString::fromLatin1(button);
        return f;
    };

    const EstablishmentRow establishment = addEstablishmentRow(m_establishments);
    DBEdit2 = establishment.edit;
    DBLookupComboBox1 = establishment.lookup;
    ui::ScreenRows r(rows(), Dbf1);
    ui::FieldRow type = code("Druh zařízení (spalovací, technologické)", "TypZar", DbfCisSPL);
    type.name = QStringLiteral("DBEdit43");
    type.lookupName = QStringLiteral("DBLookupComboBox43");
    r.add(type);
    // The rows start with the technological captions and lists, the same state that applyLayout
    // sets for an empty type at the end of this method.
    m_label29 = r.add(digits(kTechnological.label29, "CisZar29", 50, "DBEdit3")).row.label;
    m_row30 = r.add(digits("30. Číslo technologického úseku", "CisZar30", 50)).row;
    r.add({
        digits("31. Číslo provozního celku", "CisZar31", 50),
        digits("32. Pořadové číslo zdroje znečišťování ovzduší", "CisZar32", 50, "DBEdit4"),
        tree("33. Kategorizace dle katalogu zdrojů", "KatKatal", DbfCisF2, "BitBtn1"),
        tree("34. Kategorizace dle CORINAIR", "KatCOR", DbfCisH2, "BitBtn2"),
    });
    m_label35 = r.add(tree(kTechnological.label35, "TechSpec", DbfCisI2, "BitBtn3")).row.label;
    r.add({.caption = text("36. Typové označení"), .field = QStringLiteral("TypOzn"), .width = 260});
    m_row37a = r.add({.caption = text("37a. PSE LCP"), .field = QStringLiteral("PSELCP"), .kind = FieldKind::Items,
                      .items = {QStringLiteral("0"), QStringLiteral("1")}})
                   .row;
    m_explanation37a = new QLabel(text("zařízení není (=0) / je (=1) součástí stávajícího ZV spal. zdroje (LCP)"));
    m_explanation37a->setObjectName(QStringLiteral("LabelPSELCP"));
    m_explanation37a->setIndent(24);
    m_explanation37a->setMinimumWidth(100); // cut where the screen is narrow
    rows().addNote(m_row37a, m_explanation37a);
    m_row37b = r.add({.caption = text("37b. Datum povolení zdroje - směrnice EU"), .field = QStringLiteral("DatKolSP"),
                      .kind = FieldKind::Date, .width = 100})
                   .row;
    r.add({
        digits("38. Provoz od roku", "ProvOdR", 60, "DBEdit13"),
        code("39. Stav zařízení", "StavPrZar", DbfCisJ1),
        digits("39. Od měsíce", "OdMes", 40, "DBEdit37"),
        digits("39. Do měsíce", "DoMes", 40, "DBEdit38"),
    });
    r.caption(text("40. Výrobní rytmus :"));
    const char *const rhythm[3][3] = {{"Denní", "VyrRytDen", "7"}, {"Týdenní", "VyrRytTyd", "7"}, {"Roční", "VyrRytRok", "20"}};
    // The number of list rows is kept as text to fit the string table and converted here. A field
    // other than VyrRytDen and VyrRytTyd gets DbfCisK3, so a further entry would need its own
    // case.
    for (const auto &[caption, field, listRows] : rhythm) {
        ui::FieldRow f = code(caption, field, nullptr, QByteArray(listRows).toInt());
        f.list = f.field == u"VyrRytDen" ? DbfCisK1 : f.field == u"VyrRytTyd" ? DbfCisK2 : DbfCisK3;
        f.lookupWidth = 180;
        f.indent = true;
        r.add(f);
    }
    r.add({
        digits("41. Provozní hodiny za rok", "ProvHod", 60, "DBEdit18"),
        code("42. Typ úniku", "TypUniku", DbfCisL),
    });
    // Adds a caption and count indented rows, with the number appended to the field: "Filtr" with
    // 3 gives Filtr1 to Filtr3, captioned "1." to "3.". The edits are found below by these field
    // names.
    const auto numbered = [&](const char *caption, const char *field, int count, int width) {
        r.caption(text(caption));
        for (int i = 1; i <= count; ++i) {
            ui::FieldRow f = digits("", "", width);
            f.caption = QStringLiteral("%1.").arg(i);
            f.field = QString::fromLatin1(field) + QString::number(i);
            f.indent = true;
            r.add(f);
        }
    };
    numbered("43. Čísla připojených odlučovacích zařízení :", "Filtr", 3, 50);
    numbered("44. Evidenční čísla jednorázových měření :", "Mer", 6, 40);
    numbered("45. Zaústění do výduchu (komína) č.:", "Vyd", 3, 50);
    m_row46 = r.add(code("46. Vazby zařízení", "ZarVSer", DbfCisM)).row;
    m_row49 = r.add(digits("49. Účinnost v %", "ucinnost", 50, "DBEditUcinnost")).row;
    ui::FieldRow unit1 = code(kTechnological.label47a, "KodMJ1", DbfCisN3, 21);
    unit1.name = QStringLiteral("DBEdit33");
    m_label47a = r.add(unit1).row.label;
    m_label48a = r.add({.caption = text(kTechnological.label48a), .field = QStringLiteral("KapZar1"),
                        .kind = FieldKind::Decimal, .width = 80, .name = QStringLiteral("DBEdit34")})
                     .row.label;
    m_label47b = r.add(code(kTechnological.label47b, "KodMJ2", DbfCisN3, 21)).row.label;
    m_label48b = r.add({.caption = text(kTechnological.label48b), .field = QStringLiteral("KapZar2"),
                        .kind = FieldKind::Decimal, .width = 80})
                     .row.label;
    r.add(digits("50. Průměrné využití v %", "Vyuziti", 50));
    m_row51 = r.add({.caption = text("51. Výroba tepla (GJ/rok)"), .field = QStringLiteral("VyrTep"),
                     .kind = FieldKind::Decimal, .width = 90})
                  .row;

    // The handlers' controls, found by their names.
    const auto edit = [this](const QString &name) { return findChild<DBEdit *>(name); };
    // Works only for rows without a name of their own, where edit and lookup are both called after
    // the field. findChild gives null for a name that does not exist, so a renamed field has to be
    // changed here too.
    const auto codeOf = [&](const char *field) {
        const QString f = QString::fromLatin1(field);
        return ui::CodeField{edit(QStringLiteral("DBEdit") + f),
                             findChild<ui::DBLookupComboBox *>(QStringLiteral("DBLookupComboBox") + f)};
    };
    DBEdit43 = edit(QStringLiteral("DBEdit43"));
    DBLookupComboBox43 = findChild<ui::DBLookupComboBox *>(QStringLiteral("DBLookupComboBox43"));
    DBEdit3 = edit(QStringLiteral("DBEdit3"));
    DBEditCisZar30 = edit(QStringLiteral("DBEditCisZar30"));
    DBEditCisZar31 = edit(QStringLiteral("DBEditCisZar31"));
    DBEdit4 = edit(QStringLiteral("DBEdit4"));
    KatKatal = codeOf("KatKatal");
    KatCOR = codeOf("KatCOR");
    TechSpec = codeOf("TechSpec");
    BitBtn1 = findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    BitBtn2 = findChild<QPushButton *>(QStringLiteral("BitBtn2"));
    BitBtn3 = findChild<QPushButton *>(QStringLiteral("BitBtn3"));
    DBEditTypOzn = edit(QStringLiteral("DBEditTypOzn"));
    DBComboBoxPSELCP = findChild<ui::DBComboBox *>(QStringLiteral("DBComboBoxPSELCP"));
    DBEditDatKolSP = edit(QStringLiteral("DBEditDatKolSP"));
    DBEdit13 = edit(QStringLiteral("DBEdit13"));
    StavPrZar = codeOf("StavPrZar");
    DBEdit37 = edit(QStringLiteral("DBEdit37"));
    DBEdit38 = edit(QStringLiteral("DBEdit38"));
    VyrRytDen = codeOf("VyrRytDen");
    VyrRytTyd = codeOf("VyrRytTyd");
    VyrRytRok = codeOf("VyrRytRok");
    DBEdit18 = edit(QStringLiteral("DBEdit18"));
    TypUniku = codeOf("TypUniku");
    for (int i = 0; i < 3; ++i) {
        DBEditFiltr[i] = edit(QStringLiteral("DBEditFiltr%1").arg(i + 1));
        DBEditVyd[i] = edit(QStringLiteral("DBEditVyd%1").arg(i + 1));
    }
    for (int i = 0; i < 6; ++i)
        DBEditMer[i] = edit(QStringLiteral("DBEditMer%1").arg(i + 1));
    ZarVSer = codeOf("ZarVSer");
    DBEditUcinnost = edit(QStringLiteral("DBEditUcinnost"));
    // Only the code edit of this row was given another name; its lookup is still called after the
    // field, so codeOf would not find both.
    KodMJ1 = {edit(QStringLiteral("DBEdit33")), findChild<ui::DBLookupComboBox *>(QStringLiteral("DBLookupComboBoxKodMJ1"))};
    DBEdit34 = edit(QStringLiteral("DBEdit34"));
    KodMJ2 = codeOf("KodMJ2");
    DBEditKapZar2 = edit(QStringLiteral("DBEditKapZar2"));
    DBEditVyuziti = edit(QStringLiteral("DBEditVyuziti"));
    DBEditVyrTep = edit(QStringLiteral("DBEditVyrTep"));

    // Zero-filled numbers on leaving.
    for (DBEdit *e : {DBEditCisZar30, DBEditCisZar31, DBEditFiltr[0], DBEditFiltr[1], DBEditFiltr[2], DBEditVyd[0],
                      DBEditVyd[1], DBEditVyd[2]})
        connect(e, &DBEdit::exited, this, [e] { ui::PadThreeDigits(e); });
    connect(DBEdit3, &DBEdit::exited, this, &TFormZarizeni::DBEdit3Exit);
    connect(DBEdit4, &DBEdit::exited, this, &TFormZarizeni::DBEdit4Exit);
    connect(DBEdit43, &DBEdit::exited, this, &TFormZarizeni::DBEdit43Exit);
    // Leaving the type's drop-down checks both numbers, as leaving its code edit does.
    connect(DBLookupComboBox43, &ui::DBLookupComboBox::exited, this, &TFormZarizeni::DBEdit43Exit);
    connect(DBEdit43, &DBEdit::changed, this, &TFormZarizeni::DBEdit43Change);
    connect(DBEdit13, &DBEdit::exited, this, &TFormZarizeni::DBEdit13Exit);
    connect(DBEdit18, &DBEdit::exited, this, &TFormZarizeni::DBEdit18Exit);
    // The two months share their handlers, and the lambda passes the edit along so that the
    // handler knows which month to empty and to focus.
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

    listGrid()->setColumnWidths({90, 50, 50, 50, 50});
    // An empty type gives the technological layout. This also sets m_layout and hides the
    // combustion rows before any record is shown.
    applyLayout(QString());
}

bool TFormZarizeni::editing() const
{
    // The exit handlers of both numbers and of the type return at once unless this holds, so
    // leaving a field while only browsing neither pads nor reports anything.
    return Dbf1->isOpen() && Dbf1->isEditing() && isShown();
}

QString TFormZarizeni::typZar() const
{
    // This is the type held by the record, which can lag behind the text being typed in DBEdit43.
    return Dbf1->value(u"TypZar").left(1);
}

void TFormZarizeni::applyLayout(const QString &type)
{
    // The labels, rows and lookups used below exist only after buildForm has run.
    ensureBuilt();
    const bool combustion = type.left(1) == u"1";
    // Anything but "1", an empty type included, counts as technological. DBEdit43Change uses the
    // same rule to decide whether a switch is needed.
    m_layout = combustion ? QStringLiteral("1") : QStringLiteral("2");
    const Captions &c = combustion ? kCombustion : kTechnological;
    setWindowTitle(QString::fromUtf8(c.caption));
    FormRows::recaption(m_label29, QString::fromUtf8(c.label29));
    FormRows::recaption(m_label35, QString::fromUtf8(c.label35));
    FormRows::recaption(m_label47a, QString::fromUtf8(c.label47a));
    FormRows::recaption(m_label48a, QString::fromUtf8(c.label48a));
    FormRows::recaption(m_label47b, QString::fromUtf8(c.label47b));
    FormRows::recaption(m_label48b, QString::fromUtf8(c.label48b));
    KatKatal.lookup->setListTable(combustion ? DbfCisF1 : DbfCisF2);
    KatCOR.lookup->setListTable(combustion ? DbfCisH1 : DbfCisH2);
    TechSpec.lookup->setListTable(combustion ? DbfCisI1 : DbfCisI2);
    // A combustion device has separate unit lists for output and input, while the two capacities
    // of a technological one share DbfCisN3.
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
    // Applied without comparing to m_layout, because the current record may have changed while the
    // form was hidden.
    applyLayout(typZar());
}

bool TFormZarizeni::CheckDeviceNumber(DBEdit *edit)
{
    const QString type = typZar();
    // The range depends on the type, so with an empty or other type no number is refused.
    if (type != u"1" && type != u"2")
        return true;
    const QString name = edit == DBEdit4 ? QStringLiteral("Poř.čís. ZZO (uk.32)") : QStringLiteral("Číslo zařízení (uk.29)");
    const QString number = edit->text().left(3);
    QString fault;
    // The comparison is by text and equals the numeric order only for three digits: "050" lies
    // within 001-099, but an unpadded "50" would sort above "099". The callers therefore run
    // PadThreeDigits first. An empty number is a fault for type 1.
    if (type == u"1") {
        if (number.isEmpty() || number < u"001" || number > u"099")
            fault = name + QStringLiteral(" není v rozsahu 001-099.");
    } else if (!number.isEmpty() && number >= u"000" && number <= u"100") {
        // For type 2 an empty number passes, "100" is refused and "101" is the first accepted.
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
    // Without an edit the fault is charged to the first month.
    if (!edit)
        edit = DBEdit37;
    const QString from = DBEdit37->text();
    const QString to = DBEdit38->text();
    if (from.isEmpty() || to.isEmpty())
        return true;
    // Compared as numbers, because as text "10" would sort before "9". Equal months pass, and a
    // period across the new year, such as 11 to 2, is refused.
    if (to.toInt() >= from.toInt())
        return true;
    ui::Dialogs::beep();
    ui::Dialogs::message(this, QStringLiteral("Měsíc OD musí být přece menší nebo roven měsíci DO..."), ui::MsgIcon::Error);
    // Only the month of the given edit is emptied: the one just left on exit, the first one before
    // a post. With one month empty the order check then passes.
    if (Dbf1->isEditing() || Dbf1->edit())
        Dbf1->setValue(edit->field(), QString());
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

void TFormZarizeni::Dbf1NewRecord()
{
    // buildForm adds no row for IC, so the value is set here.
    Dbf1->setValue(u"IC", CurrentIC);
    DBEdit2->setFocus(Qt::OtherFocusReason);
}

bool TFormZarizeni::Dbf1BeforePost()
{
    // 1. The edit being left runs its exit handler and stores its text.
    navigator()->setFocus(Qt::OtherFocusReason);
    // 2. Values longer than the printed form holds.
    for (const char *field : {"KapZar1", "KapZar2", "KapZar3"}) {
        // This informs but does not stop the post: "1234.50" has 7 characters and is stored in
        // full. KapZar3 is tested too although it has no row on this form.
        if (Dbf1->value(QString::fromLatin1(field)).size() > 6) {
            ui::Dialogs::message(this,
                                 QStringLiteral("Některá z hodnot kapacity zařízení (výr.kapacita resp. výkon nebo příkon) "
                                                "obsahuje více než 6 znaků vč. desetinné tečky.\n"
                                                "Ve formuláři bude vytištěno pouze prvních 6 znaků."),
                                 ui::MsgIcon::Information);
            // One message is enough, however many of the capacities are too long.
            break;
        }
    }
    // 3. to 6.
    if (!CheckMonthOrder(DBEdit37))
        return false;
    for (DBEdit *e : {DBEdit3, DBEdit4, DBEditCisZar30, DBEditCisZar31, DBEditFiltr[0], DBEditFiltr[1], DBEditFiltr[2],
                      DBEditVyd[0], DBEditVyd[1], DBEditVyd[2]})
        ui::PadThreeDigits(e);
    // The padding above covers fields never left in this session, whose stored values may be
    // short, and it has to precede the range checks below.
    if (!ui::CheckIdf(DBEdit2))
        return false;
    // The second number is checked only when the first passes, so there is one message and the
    // focus stays on the edit it speaks of.
    return CheckDeviceNumber(DBEdit3) && CheckDeviceNumber(DBEdit4);
}

void TFormZarizeni::DBEdit3Exit()
{
    if (!editing())
        return;
    ui::PadThreeDigits(DBEdit3);
    // When the focus moves on to the type, the check is put off until DBEdit43Exit, because the
    // valid range may be about to change.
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
    // A failed first check has already moved the focus to DBEdit3; checking the second number then
    // would move it away again.
    if (CheckDeviceNumber(DBEdit3))
        CheckDeviceNumber(DBEdit4);
}

void TFormZarizeni::DBEdit43Change()
{
    // The layout changes only with the kind of device shown.
    const QString layout = DBEdit43->text().left(1) == u"1" ? QStringLiteral("1") : QStringLiteral("2");
    // Typing "2" into an empty type gives the same layout "2", so nothing is rebuilt; only going
    // to or from "1" switches.
    if (layout != m_layout)
        applyLayout(layout);
}

void TFormZarizeni::DBEdit13Exit()
{
    const QString year = DBEdit13->text();
    // An empty year is accepted. "998" is reported and the focus goes back, but the text stays for
    // correction.
    if (!year.isEmpty() && year.size() < 4) {
        ui::Dialogs::message(this, QStringLiteral("Rok musí být zadán čtyřmístným číslem."), ui::MsgIcon::Error);
        DBEdit13->setFocus(Qt::OtherFocusReason);
    }
}

void TFormZarizeni::DBEdit18Exit()
{
    const QString hours = DBEdit18->text().left(4);
    // 8784 is 366 times 24, the hours of a leap year; exactly 8784 still passes.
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
    // Returning on an empty text also means that emptying the edit below raises no second message.
    if (month.isEmpty())
        return;
    const int value = month.toInt();
    // This runs while typing: "1" passes, then "12" passes, but "13" is refused as soon as its
    // second digit is in.
    if (value >= 1 && value <= 12)
        return;
    ui::Dialogs::beep();
    ui::Dialogs::message(this, QStringLiteral("Chybně zadaný měsíc."), ui::MsgIcon::Error);
    edit->clear(); // the empty text is stored when the edit is left
    // The field is emptied along with the edit only when the record is already in editing; unlike
    // CheckMonthOrder, this does not start editing.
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
    // The test for editing keeps a code that changes because another record is displayed from
    // overwriting the stored KodMJ2.
    if (typZar() == u"2" || unit.isEmpty() || !Dbf1->isEditing())
        return;
    // Output unit 1 sets input unit 11 and unit 2 sets 12. Any other code leaves KodMJ2 as it is.
    const int value = unit.toInt();
    if (value == 1 || value == 2)
        Dbf1->setValue(u"KodMJ2", QString::number(value + 10));
}

void TFormZarizeni::DBEdit34Change()
{
    // The input power of a combustion device from its output and efficiency.
    if (typZar() == u"2" || Dbf1->value(u"ucinnost").isEmpty() || !Dbf1->isEditing())
        return;
    // The output is read from the edit, whose change called this method, while the efficiency
    // comes from the record.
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
    // Input is output times 100 divided by the efficiency in percent, and adding 0.5 before floor
    // rounds to the nearest whole number: 10 at 85 % gives 11.76 and is stored as "12".
    const double input = std::floor(*x * 100.0 / *u + 0.5);
    // Format 'f' with 0 decimals writes plain digits, without a decimal point or an exponent.
    Dbf1->setValue(u"KapZar2", QString::number(input, 'f', 0));
}

void TFormZarizeni::DBEdit34Exit(DBEdit *edit)
{
    // Outside the technological type the second value is the input power, which DBEdit34Change can
    // fill in, and it is not checked here.
    if (edit == DBEditKapZar2 && typZar() != u"2")
        return;
    const QString text = edit->text().left(6);
    if (text.isEmpty())
        return;
    const auto value = store::czech::parseStoredNumber(text);
    // Both messages of this method only inform: the text stays and the focus is not brought back,
    // unlike after a wrong year or too many hours.
    if (!value) {
        ui::Dialogs::message(this, QStringLiteral("\"%1\" není platné číslo.").arg(text), ui::MsgIcon::Error);
        return;
    }
    if (*value > 9999.99)
        ui::Dialogs::message(this,
                             QStringLiteral("Maximální přípustná hodnota je 9999.99. Zvolte vhodnější měrnou jednotku."),
                             ui::MsgIcon::Error);
}

void TFormZarizeni::pickCode(const ui::CodeField &field, int take, bool expandFirst)
{
    // The tree comes from the table the lookup uses at the moment, so the layout decides which
    // list is offered. The expand value is 0 only for a combustion device and a caller that asks
    // for it; otherwise it is -1.
    pickTreeCode(this, m_picker,
                 {.list = field.lookup->listTable(), .expand = expandFirst && typZar() == u"1" ? 0 : -1},
                 Dbf1, field.lookup->field(), take);
}

void TFormZarizeni::BitBtn1Click()
{
    // The number is the take value handed on to pickTreeCode; it differs by field: 6 here, 5 for
    // KatCOR and 3 for TechSpec.
    pickCode(KatKatal, 6, true);
}

void TFormZarizeni::BitBtn2Click()
{
    // With false the expand value is -1 for both types of device.
    pickCode(KatCOR, 5, false);
}

void TFormZarizeni::BitBtn3Click()
{
    pickCode(TechSpec, 3, true);
}

} // namespace sheets
