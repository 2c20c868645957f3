/*
 * Supplies the field name templates and captions of the pollutant slots, judges a typed amount and
 * looks up a pollutant's name. Nothing is kept between calls except the two template lists, which
 * are built on first use. checkAmount writes to no record: it reports what to store and what to
 * show, and the caller acts on it.
 */
#include "EmissionRules.h"

#include "store/Czech.h"
#include "store/DbfTable.h"
#include "store/Proc.h"

namespace sheets::emission {

const QStringList &stackSlotFields()
{
    static const QStringList fields = {QStringLiteral("KodZL%1"), QStringLiteral("MJ%1"),
                                       QStringLiteral("Mnozstvi%1"), QStringLiteral("ZpStanov%1")};
    return fields;
}

const QStringList &measurementSlotFields()
{
    static const QStringList fields = {
        QStringLiteral("KodZL%1"),   QStringLiteral("EmLimJed%1"), QStringLiteral("EmLimHod%1"),
        QStringLiteral("KoncJed%1"), QStringLiteral("KoncHod%1"),  QStringLiteral("HmTokJed%1"),
        QStringLiteral("HmTokHod%1"), QStringLiteral("MerEmJed%1"), QStringLiteral("MerEmHod%1")};
    return fields;
}

QChar slotLetter(int slot)
{
    return QChar(u'A' + (slot - 1));
}

QString stackSlotCaption(int slot)
{
    return QStringLiteral(" Údaje o znečišťující látce ") + slotLetter(slot) + u' ';
}

QString measurementSlotCaption(int slot)
{
    return QStringLiteral("Znečišťující látka ") + QString::number(slot);
}

AmountCheck checkAmount(const QString &text)
{
    AmountCheck result;
    // "1000.25" is read as 1000.2 and is too large, while "999.9999" is read as 999.99 and passes.
    const QString taken = text.left(6);
    if (taken == u"0" || taken == u"0." || taken == u"0.0")
        result.store = QStringLiteral("0.00");
    // An empty amount keeps the defaults and so counts as savable.
    if (taken.isEmpty())
        return result;
    const auto value = store::czech::parseNumber(store::PointToComma(taken));
    if (!value) {
        result.isNumber = false;
        result.message = u'"' + text + QStringLiteral("\" není platné číslo.");
    } else if (*value > 999.999) {
        result.tooLarge = true;
        result.message = kAmountLimitMessage;
    }
    return result;
}

QString pollutantName(store::DbfTable &list, const QString &code)
{
    // The tests run left to right, so a closed list is not searched.
    if (!list.isOpen() || code.isEmpty() || !store::LocateValue(list, u"KOD", code))
        return QString();
    return list.value(u"TEXT");
}

} // namespace sheets::emission
