#include "TFormProvozovna.h"

#include "ui/DBComboBox.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/FieldChecks.h"
#include "ui/FormRows.h"

#include "store/CodeLists.h"
#include "store/Czech.h"
#include "store/DbfTable.h"
#include "store/Sort.h"

#include <QLabel>
#include <QPushButton>

namespace sheets {

using ui::DBEdit;

namespace {

const char *const kDirectiveHints[5] = {
    "Směrnice 2001/80/EC o omezování emisí některých látek do ovzduší z velkých spalovacích zařízení ke "
    "spalování paliv",
    "Směrnice 99/13/EC o omezování emisí těkavých organických sloučenin vznikajících při používání organických "
    "rozpouštědel při určitých činnostech a v určitých zařízeních",
    "Směrnice 94/63/EC o omezování emisí těkavých organických sloučenin (VOC) vznikajících při skladování "
    "benzinu a při jeho distribuci od terminálů k čerpacím stanicím",
    "Směrnice 94/67/EC o spalování nebezpečného odpadu nebo Směrnice 89/369/EEC a 89/429/EEC o snižování "
    "znečišťování ovzduší ze spaloven komunálního odpadu a Směrnice 2000/76/EC o spalování odpadu",
    "Směrnice 96/61/EC o integrované prevenci a integrovaném řízení znečištění",
};

} // namespace

TFormProvozovna::TFormProvozovna(store::DbfTable *table, store::CodeLists &codeLists, store::Progress *progress,
                                 QWidget *parent)
    : ui::SheetFrame(table, {{QStringLiteral("IDF"), QStringLiteral("ČKÚ_IČP_R")}}, parent)
    , DbfCisA(codeLists.table("TFormProvozovna", "DbfCisA"))
    , DbfCisD(codeLists.table("TFormProvozovna", "DbfCisD"))
    , DbfCisJ(codeLists.table("TFormProvozovna", "DbfCisJ"))
    , DbfCisZ(codeLists.table("TFormProvozovna", "DbfCisZ"))
    , DbfCisP4(codeLists.table("TFormProvozovna", "DbfCisP4"))
    , m_progress(progress)
{
    setObjectName(QStringLiteral("FormProvozovna"));
    setWindowTitle(QStringLiteral("A. Provozovny"));
    Dbf1->onNewRecord = [this] { Dbf1NewRecord(); };
    Dbf1->onBeforePost = [this] { return Dbf1BeforePost(); };
}

void TFormProvozovna::buildForm()
{
    store::DbfTable *table = Dbf1;
    using Filter = DBEdit::KeyFilter;

    // The key filters and the date check of the form's creation.
    DBEdit2 = DBEdit::create(table, "IDF", "DBEdit2", 110, Filter::Digits);
    DBEditNazev = DBEdit::create(table, "Nazev", "DBEditNazev", 440);
    DBEditUlice = DBEdit::create(table, "Ulice", "DBEditUlice", 260);
    DBEditCP = DBEdit::create(table, "CP", "DBEditCP", 60);
    DBEditCO = DBEdit::create(table, "CO", "DBEditCO", 60);
    DBEditObec = DBEdit::create(table, "Obec", "DBEditObec", 260);
    DBEditPSC = DBEdit::create(table, "PSC", "DBEditPSC", 70, Filter::Digits);
    DBEditNUTS = DBEdit::create(table, "NUTS", "DBEditNUTS", 80);
    DBEditNUTS->setShaded(true);
    DBLookupComboBox2 = new ui::DBLookupComboBox;
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    DBLookupComboBox2->setListSource(DbfCisA, QStringLiteral("NUTS"),
                                     {QStringLiteral("TEXT"), QStringLiteral("PUV"), QStringLiteral("NUTS")},
                                     QStringLiteral("TEXT"));
    DBLookupComboBox2->bind(table, QStringLiteral("NUTS"));
    DBLookupComboBox2->setDropDownRows(20);
    DBLookupComboBox2->setFixedWidth(320);
    DBEditZUJ = DBEdit::create(table, "ZUJ", "DBEditZUJ", 70, Filter::Digits);
    DBEditUTJ = DBEdit::create(table, "UTJ", "DBEditUTJ", 70, Filter::Digits);
    SklPar4 = ui::makeCodeField(table, QStringLiteral("SklPar4"), DbfCisP4, QStringLiteral("SklPar4"));
    for (int i = 0; i < 5; ++i) {
        const QString field = QStringLiteral("Skladba%1").arg(i + 1);
        Skladba[i] = ui::makeCodeField(table, field, DbfCisZ, field);
    }
    Stav = ui::makeCodeField(table, QStringLiteral("Stav"), DbfCisJ, QStringLiteral("Stav"));
    DBComboBoxZvlVelZdr = new ui::DBComboBox(table, QStringLiteral("ZvlVelZdr"),
                                             {QStringLiteral("ANO"), QStringLiteral("NE")});
    DBComboBoxZvlVelZdr->setObjectName(QStringLiteral("DBComboBoxZvlVelZdr"));
    DBEditTelFax = DBEdit::create(table, "TelFax", "DBEditTelFax", 260);
    DBEditEMail = DBEdit::create(table, "EMail", "DBEditEMail", 360);
    DBEditDatum = DBEdit::create(table, "Datum", "DBEditDatum", 100);
    DBEditJmeno = DBEdit::create(table, "Jmeno", "DBEditJmeno", 260);
    OchranaDat = ui::makeCodeField(table, QStringLiteral("OchranaDat"), DbfCisD, QStringLiteral("OchranaDat"));
    for (ui::CodeField *f : {&SklPar4, &Skladba[0], &Skladba[1], &Skladba[2], &Skladba[3], &Skladba[4], &Stav,
                             &OchranaDat})
        f->code->setKeyFilter(Filter::Digits);

    ui::FormRows &r = rows();
    r.add(QStringLiteral("8. Ident. provozovny  (ČKÚ_IČP_R) .........."), {DBEdit2});
    r.add(QStringLiteral("9. Název ...."), {DBEditNazev});
    r.add(QStringLiteral("10. Ulice ......"), {DBEditUlice});
    r.add(QStringLiteral("11. Číslo popisné / číslo orientační ....."), {DBEditCP, new QLabel(QStringLiteral("/")), DBEditCO});
    DBEditCO->setAccessibleName(QStringLiteral("Číslo orientační"));
    r.add(QStringLiteral("12. Obec ..........................."), {DBEditObec});
    r.add(QStringLiteral("13. PSČ ............................................................"), {DBEditPSC});
    r.add(QStringLiteral("14. CZ NUTS .............................................."), {DBEditNUTS, DBLookupComboBox2});
    r.add(QStringLiteral("15. ZÚJ (kód obce) ..........................................."), {DBEditZUJ});
    r.add(QStringLiteral("16. ÚTJ (kód katastru) ......................................."), {DBEditUTJ});
    r.add(QStringLiteral("17. Skladba provozovny dle §4, odst. 4, písm. b) ........"), {SklPar4.code, SklPar4.lookup});
    r.addCaption(QStringLiteral("18. Skladba provozovny podle Směrnic EU :"));
    for (int i = 0; i < 5; ++i) {
        const QString hint = QString::fromUtf8(kDirectiveHints[i]);
        QLabel *label = r.add(QStringLiteral("%1.").arg(i + 1), {Skladba[i].code, Skladba[i].lookup}, hint);
        label->setIndent(24);
        Skladba[i].code->setAccessibleName(QStringLiteral("18. Skladba provozovny podle Směrnic EU %1.").arg(i + 1));
        Skladba[i].lookup->setAccessibleName(Skladba[i].code->accessibleName());
    }
    r.add(QStringLiteral("19. Stav provozovny (zdroje) ...................................."), {Stav.code, Stav.lookup});
    QLabel *row20 = r.add(QStringLiteral("20. Provozovna obsahuje zvláště velký zdroj ......."), {DBComboBoxZvlVelZdr});
    row20->hide();
    DBComboBoxZvlVelZdr->hide();
    r.add(QStringLiteral("21. Telefon / fax ........."), {DBEditTelFax});
    r.add(QStringLiteral("22. E-mail ..................."), {DBEditEMail});
    r.add(QStringLiteral("23. Datum zpracování ..................................."), {DBEditDatum});
    r.add(QStringLiteral("24. Jméno zpracovatele ........."), {DBEditJmeno});
    r.add(QStringLiteral("26. Ochrana dat ......................................................"),
          {OchranaDat.code, OchranaDat.lookup});

    connect(DBEdit2, &DBEdit::exited, this, &TFormProvozovna::DBEdit2Exit);
    connect(DBEditDatum, &DBEdit::exited, this, [this] { ui::CheckDateExit(DBEditDatum); });
    connect(DBLookupComboBox2, &ui::DBLookupComboBox::closedUp, this, &TFormProvozovna::DBLookupComboBox2CloseUp);
    connect(sortButton(), &QPushButton::clicked, this, &TFormProvozovna::BitBtnSortClick);
}

void TFormProvozovna::Dbf1NewRecord()
{
    if (!isShown()) // a record added by another part of the program gets no defaults
        return;
    Dbf1->setValue(u"IC", CurrentIC);
    Dbf1->setValue(u"Datum", store::czech::todayText());
    DBEdit2->setFocus(Qt::OtherFocusReason);
}

bool TFormProvozovna::Dbf1BeforePost()
{
    if (!isShown())
        return true;
    return ui::CheckIdf(DBEdit2);
}

void TFormProvozovna::DBEdit2Exit()
{
    ui::CheckIdf(DBEdit2); // only informs
}

void TFormProvozovna::DBLookupComboBox2CloseUp(bool chosen)
{
    // Only after a choice, which put the record into editing and the list on the chosen entry;
    // a list closed unchosen changes nothing.
    if (!chosen || !DbfCisA->isOpen() || DbfCisA->row() < 0 || !Dbf1->isEditing())
        return;
    Dbf1->setValue(u"CKO", DbfCisA->value(u"PUV"));
}

void TFormProvozovna::BitBtnSortClick()
{
    ui::SortTable(this, Dbf1, QStringLiteral("IDF"), store::NoKey, store::NoKey, m_progress);
}

} // namespace sheets
