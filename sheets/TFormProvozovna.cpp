/*
 * Shows and edits one establishment record at a time, with most rows described as data and turned
 * into bound controls by ScreenRows. The constructor fetches the code lists and buildForm passes
 * them to the rows, then looks the finished controls up by object name for the handlers. While the
 * screen is open the identifier carries an edit mask, set in FormShow and taken off in FormClose.
 * The identifier is checked on leaving its edit, as information, and again before a save, where
 * the result counts. A choice in the NUTS list also fills a second field of the record from the
 * same list entry.
 */
#include "TFormProvozovna.h"

#include "ui/DBComboBox.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/FieldChecks.h"
#include "ui/FormRows.h"
#include "ui/ScreenRows.h"

#include "store/CodeLists.h"
#include "store/Czech.h"
#include "store/DbfTable.h"
#include "store/Schemas.h"

#include <QLabel>
#include <QPushButton>

namespace sheets {

using ui::DBEdit;

namespace {

// Tooltips of the five rows under row 18, in row order: entry 0 belongs to Skladba1, entry 4 to
// Skladba5. Neighbouring literals without a comma join into one entry, so a comma added inside a
// sentence would be an extra entry.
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

// The code lists are taken here, ahead of buildForm, because the row descriptions there need the
// table pointers. A list is asked for by the class name together with the member name, so renaming
// either one means changing the key as well.
TFormProvozovna::TFormProvozovna(store::DbfTable *table, store::CodeLists &codeLists, store::Progress *progress,
                                 QWidget *parent)
    : ui::SheetFrame(table, {{QStringLiteral("IDF"), QStringLiteral("ČKÚ_IČP_R")}}, parent)
    , DbfCisA(codeLists.table("TFormProvozovna", "DbfCisA"))
    , DbfCisD(codeLists.table("TFormProvozovna", "DbfCisD"))
    , DbfCisJ(codeLists.table("TFormProvozovna", "DbfCisJ"))
    , DbfCisZ(codeLists.table("TFormProvozovna", "DbfCisZ"))
    , DbfCisP4(codeLists.table("TFormProvozovna", "DbfCisP4"))
{
    setObjectName(QStringLiteral("FormProvozovna"));
    setWindowTitle(QStringLiteral("A. Provozovny"));
    attachTableRules(); // a record added by another part of the program gets no defaults
    setSortKeys({QStringLiteral("IDF")}, progress);
}

void TFormProvozovna::buildForm()
{
    using ui::FieldKind;
    // Shortens the rows that differ only in caption, field and list. Captions hold Czech letters
    // and are decoded as UTF-8; field names are plain ASCII, for which Latin-1 is enough.
    const auto code = [](const char *caption, const char *field, store::DbfTable *list) {
        return ui::FieldRow{.caption = QString::fromUtf8(caption), .field = QString::fromLatin1(field),
                            .kind = FieldKind::Code, .list = list};
    };
    ui::ScreenRows r(rows(), Dbf1);
    // The NUTS row gives its own key and columns since its list is keyed by NUTS rather than by
    // the usual code column. PUV is among the columns and is also what DBLookupComboBox2CloseUp
    // copies from the chosen entry.
    r.add({
        {.caption = QStringLiteral("8. Ident. provozovny  (ČKÚ_IČP_R) .........."), .field = QStringLiteral("IDF"),
         .kind = FieldKind::Digits, .width = 110, .name = QStringLiteral("DBEdit2")},
        {.caption = QStringLiteral("9. Název ...."), .field = QStringLiteral("Nazev"), .width = 440},
        {.caption = QStringLiteral("10. Ulice ......"), .field = QStringLiteral("Ulice"), .width = 260},
        {.caption = QStringLiteral("11. Číslo popisné / číslo orientační ....."), .field = QStringLiteral("CP"), .width = 60},
        {.caption = QStringLiteral("/"), .field = QStringLiteral("CO"), .width = 60, .join = true,
         .accessible = QStringLiteral("Číslo orientační")},
        {.caption = QStringLiteral("12. Obec ..........................."), .field = QStringLiteral("Obec"), .width = 260},
        {.caption = QStringLiteral("13. PSČ ............................................................"),
         .field = QStringLiteral("PSC"), .kind = FieldKind::Digits, .width = 70},
        {.caption = QStringLiteral("14. CZ NUTS .............................................."), .field = QStringLiteral("NUTS"),
         .kind = FieldKind::Code, .width = 80, .list = DbfCisA, .lookupName = QStringLiteral("DBLookupComboBox2"),
         .listKey = QStringLiteral("NUTS"),
         .listColumns = {QStringLiteral("TEXT"), QStringLiteral("PUV"), QStringLiteral("NUTS")}},
        {.caption = QStringLiteral("15. ZÚJ (kód obce) ..........................................."), .field = QStringLiteral("ZUJ"),
         .kind = FieldKind::Digits, .width = 70},
        {.caption = QStringLiteral("16. ÚTJ (kód katastru) ......................................."), .field = QStringLiteral("UTJ"),
         .kind = FieldKind::Digits, .width = 70},
        code("17. Skladba provozovny dle §4, odst. 4, písm. b) ........", "SklPar4", DbfCisP4),
    });
    r.caption(QStringLiteral("18. Skladba provozovny podle Směrnic EU :"));
    for (int i = 0; i < 5; ++i) {
        // Starts from an empty code row and fills in what depends on the number: i = 0 gives the
        // caption "1.", the field Skladba1 and the first hint, i = 4 gives "5.", Skladba5 and the
        // last.
        ui::FieldRow row = code("", "", DbfCisZ);
        row.caption = QStringLiteral("%1.").arg(i + 1);
        row.field = QStringLiteral("Skladba%1").arg(i + 1);
        row.hint = QString::fromUtf8(kDirectiveHints[i]);
        row.indent = true;
        // The states of the legend of row 18 are long sentences: shown whole.
        row.lookupWidth = 480;
        Skladba[i] = r.add(row).code();
    }
    // The built rows are kept because one of them is hidden further down by its position: index 1
    // is row 20. A row inserted before it would shift that index.
    const QList<ui::BuiltRow> lower = r.add({
        code("19. Stav provozovny (zdroje) ....................................", "Stav", DbfCisJ),
        {.caption = QStringLiteral("20. Provozovna obsahuje zvláště velký zdroj ......."), .field = QStringLiteral("ZvlVelZdr"),
         .kind = FieldKind::Items, .items = {QStringLiteral("ANO"), QStringLiteral("NE")}},
        {.caption = QStringLiteral("21. Telefon / fax ........."), .field = QStringLiteral("TelFax"), .width = 260},
        {.caption = QStringLiteral("22. E-mail ..................."), .field = QStringLiteral("EMail"), .width = 360},
        {.caption = QStringLiteral("23. Datum zpracování ..................................."), .field = QStringLiteral("Datum"),
         .kind = FieldKind::Date, .width = 100},
        {.caption = QStringLiteral("24. Jméno zpracovatele ........."), .field = QStringLiteral("Jmeno"), .width = 260},
        code("26. Ochrana dat ......................................................", "OchranaDat", DbfCisD),
    });

    // The handlers find their controls by name.
    const auto edit = [this](const char *name) { return findChild<DBEdit *>(QString::fromLatin1(name)); };
    // Joins the field name to both prefixes: "Stav" finds DBEditStav and DBLookupComboBoxStav.
    // findChild gives null for a name that does not exist, and the pointers are used without a
    // test below, so a renamed field must be changed here as well.
    const auto codeOf = [&](const char *field) {
        return ui::CodeField{edit((std::string("DBEdit") + field).c_str()),
                             findChild<ui::DBLookupComboBox *>(QStringLiteral("DBLookupComboBox") + QString::fromLatin1(field))};
    };
    // This edit and DBLookupComboBox2 carry names given explicitly in their rows; the other
    // controls are found under a prefix followed by the field name.
    DBEdit2 = edit("DBEdit2");
    DBEditNazev = edit("DBEditNazev");
    DBEditUlice = edit("DBEditUlice");
    DBEditCP = edit("DBEditCP");
    DBEditCO = edit("DBEditCO");
    DBEditObec = edit("DBEditObec");
    DBEditPSC = edit("DBEditPSC");
    DBEditNUTS = edit("DBEditNUTS");
    DBLookupComboBox2 = findChild<ui::DBLookupComboBox *>(QStringLiteral("DBLookupComboBox2"));
    DBEditZUJ = edit("DBEditZUJ");
    DBEditUTJ = edit("DBEditUTJ");
    SklPar4 = codeOf("SklPar4");
    Stav = codeOf("Stav");
    DBComboBoxZvlVelZdr = findChild<ui::DBComboBox *>(QStringLiteral("DBComboBoxZvlVelZdr"));
    DBEditTelFax = edit("DBEditTelFax");
    DBEditEMail = edit("DBEditEMail");
    DBEditDatum = edit("DBEditDatum");
    DBEditJmeno = edit("DBEditJmeno");
    OchranaDat = codeOf("OchranaDat");
    // Limits typing in these code edits to digits. DBEditNUTS is left out because NUTS codes begin
    // with letters, as in CZ010.
    for (ui::CodeField *f : {&SklPar4, &Skladba[0], &Skladba[1], &Skladba[2], &Skladba[3], &Skladba[4], &Stav,
                             &OchranaDat})
        f->code->setKeyFilter(DBEdit::KeyFilter::Digits);
    lower.at(1).row.setVisible(false); // row 20 is kept in the record but not shown

    // Connected at the end, since both senders are known only after the lookups above.
    connect(DBEdit2, &DBEdit::exited, this, &TFormProvozovna::DBEdit2Exit);
    connect(DBLookupComboBox2, &ui::DBLookupComboBox::closedUp, this, &TFormProvozovna::DBLookupComboBox2CloseUp);
}

void TFormProvozovna::FormShow()
{
    // The identifier in its groups while the screen is open; other screens list it as stored.
    Dbf1->setEditMask(u"IDF", store::schemas::kIdfEditMask);
}

void TFormProvozovna::FormClose()
{
    // An empty mask removes the one set in FormShow. The mask sits on the table, not on the edit,
    // so it would otherwise stay in force after this screen closes.
    Dbf1->setEditMask(u"IDF", QString());
}

void TFormProvozovna::Dbf1NewRecord()
{
    // Ties the new establishment to the current operator's number and dates it today; both can be
    // stored without the user typing them. The focus then goes to the identifier, which has no
    // default.
    Dbf1->setValue(u"IC", CurrentIC);
    Dbf1->setValue(u"Datum", store::czech::todayText());
    DBEdit2->setFocus(Qt::OtherFocusReason);
}

bool TFormProvozovna::Dbf1BeforePost()
{
    // The outcome of the check is the answer to whether the save may go on, unlike in DBEdit2Exit,
    // which ignores it.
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
    // CKO has no control on this screen, so the user does not see it change. Its value comes from
    // the list's current row, which is why the guard above also rejects a row below 0, meaning no
    // entry.
    Dbf1->setValue(u"CKO", DbfCisA->value(u"PUV"));
}

} // namespace sheets
