/*
 * Puts what is wrong with a table file into Czech sentences, from a path and numbers alone; no
 * file is opened here. Lengths and most counts pass through the czech helpers so that the noun
 * takes the form its number needs. The question and the warning about unfinished records share
 * their opening text and differ in what the user can decide.
 */
#include "DbfFormat.h"

#include "Czech.h"

namespace store::dbf {

namespace {

QString bytesText(qint64 n)
{
    return czech::counted(n, QStringLiteral("bajt"), QStringLiteral("bajty"), QStringLiteral("bajtů"));
}

} // namespace

QString headerLengthPastEnd(const QString &path, qint64 headerLength, qint64 fileSize)
{
    // One arg() call with the three texts fills them in a single pass, so a "%2" inside the path
    // is not taken for a placeholder.
    return QStringLiteral("Soubor \"%1\" je poškozený: hlavička tabulky uvádí délku %2, soubor má jen %3.")
        .arg(path, bytesText(headerLength), bytesText(fileSize));
}

QString headerLengthTooShort(const QString &path, qint64 headerLength, qint64 fields)
{
    return QStringLiteral("Soubor \"%1\" není tabulka dBase: délka hlavičky %2 neodpovídá %3.")
        .arg(path, bytesText(headerLength),
             czech::counted(fields, QStringLiteral("poli"), QStringLiteral("polím"), QStringLiteral("polím")));
}

QString recordCountWarning(const QString &path, qint64 declared, qint64 held)
{
    // Example: declared 5 and held 3 read "uvádí 5 záznamů, v souboru je jich jen 3"; the second
    // number stands without its noun.
    return QStringLiteral("Tabulka \"%1\" je poškozená: hlavička uvádí %2, v souboru je jich jen %3. "
                          "Záznamy na konci tabulky chybějí nebo jsou nečitelné. Tabulka se otevře se "
                          "záznamy, které v souboru jsou; chybějící záznamy obnovíte načtením zálohy "
                          "databáze (NAČÍST DATABÁZI).")
        .arg(path, czech::recordsText(declared), QString::number(held));
}

namespace {

QString unfinishedRecords(const QString &path, qint64 records)
{
    return QStringLiteral("Za posledním uloženým záznamem tabulky \"%1\" zůstal v souboru nedokončený zápis (%2): "
                          "program byl ukončen, když záznam ukládal, a uložení nikdy neohlásil. Tabulka se "
                          "otevře bez tohoto zápisu, se všemi uloženými záznamy.")
        .arg(path, czech::recordsText(records));
}

} // namespace

QString unfinishedRecordsQuestion(const QString &path, qint64 records)
{
    // The answer "Ne" promises what DbfTable does: the next post of a new record writes over the
    // bytes after the counted records.
    return unfinishedRecords(path, records)
           + QStringLiteral("\n\nOdstranit nedokončený zápis ze souboru? Ano: tabulka se opraví a zpráva se již "
                            "neobjeví. Ne: soubor zůstane, jak je (například abyste si jej nejprve zkopírovali), "
                            "a zpráva se objeví znovu při příštím spuštění programu; při dalším uložení záznamu "
                            "do této tabulky se zápis přepíše.");
}

QString unfinishedRecordsWarning(const QString &path, qint64 records)
{
    return unfinishedRecords(path, records);
}

} // namespace store::dbf
