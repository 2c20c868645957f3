/*
 * Answers, for one source field name at a time, whether the field counts as variable and what it
 * is called in the new tables. fieldTargets in Load.cpp asks in a fixed order: a variable field is
 * dropped first if the options say so, then the renaming is tried, and the 2002 names come last,
 * only when the destination has no field under the name found so far. An empty string means "no
 * entry here", and the caller falls back on its own rule.
 */
#include "LoadNames.h"

#include <QHash>

#include <array>

namespace transfer::load_names {

namespace {

QStringList monthlyFuelFields()
{
    // Makes 79 names: MJ, six for each month with a two-digit number (Spotreba01 to ProvHod12),
    // and the same six without a number.
    QStringList names {QStringLiteral("MJ")};
    for (int m = 1; m <= 12; ++m) {
        const QString mm = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        for (const char *base : {"Spotreba", "Vyhrev", "Voda", "PopelS", "SiraS", "ProvHod"})
            names.append(QLatin1String(base) + mm);
    }
    for (const char *base : {"Spotreba", "Vyhrev", "Voda", "PopelS", "SiraS", "ProvHod"})
        names.append(QLatin1String(base));
    return names;
}

QStringList emissionSlots()
{
    QStringList names;
    // The slot number is not padded, unlike the months above: KodZL1 to KodZL10.
    for (int n = 1; n <= 10; ++n) {
        for (const char *base : {"KodZL", "MJ", "Mnozstvi", "ZpStanov"})
            names.append(QLatin1String(base) + QString::number(n));
    }
    return names;
}

// Entry n - 1 belongs to table n, so the empty lists of tables 1 and 8 must stay to keep the
// others in place. The load's threads may call this at the same time; the static is initialised
// once and only read afterwards.
const std::array<QStringList, 8> &variableTable()
{
    static const std::array<QStringList, 8> table = {
        QStringList {},
        QStringList {QStringLiteral("Stav"), QStringLiteral("ZvlVelZdr"), QStringLiteral("TelFax"),
                     QStringLiteral("Email"), QStringLiteral("Datum"), QStringLiteral("Jmeno")},
        QStringList {QStringLiteral("StavPrZar"), QStringLiteral("OdMes"), QStringLiteral("DoMes"),
                     QStringLiteral("ProvHod"), QStringLiteral("Mer1"), QStringLiteral("Mer2"),
                     QStringLiteral("Mer3"), QStringLiteral("Mer4"), QStringLiteral("Mer5"),
                     QStringLiteral("Mer6"), QStringLiteral("Vyuziti"), QStringLiteral("VyrTep")},
        monthlyFuelFields(),
        QStringList {QStringLiteral("MJSur1"), QStringLiteral("SpotrSur1"), QStringLiteral("MJSur2"),
                     QStringLiteral("SpotrSur2"), QStringLiteral("MJSur3"), QStringLiteral("SpotrSur3"),
                     QStringLiteral("MJVyr"), QStringLiteral("MnozVyr"), QStringLiteral("KodVyr"),
                     QStringLiteral("NazevVyr"), QStringLiteral("MjVyr")},
        QStringList {QStringLiteral("UcPrHLat"), QStringLiteral("UcProv1Lat"), QStringLiteral("UcProv2Lat")},
        emissionSlots(),
        QStringList {},
    };
    return table;
}

} // namespace

const QStringList &variableFields(int n)
{
    // Gives the returned reference something lasting to refer to when n is outside 1 to 8.
    static const QStringList none;
    return n >= 1 && n <= 8 ? variableTable().at(std::size_t(n - 1)) : none;
}

bool isVariableField(int n, const QString &sourceName)
{
    // Case counts here, so MJVyr and MjVyr are separate entries of table 5.
    return variableFields(n).contains(sourceName, Qt::CaseSensitive);
}

QString newNameOf(const QString &sourceName)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("StavProvZar"), QStringLiteral("StavPrZar")},
        {QStringLiteral("SpotrebaSur1"), QStringLiteral("SpotrSur1")},
        {QStringLiteral("SpotrebaSur2"), QStringLiteral("SpotrSur2")},
        {QStringLiteral("SpotrebaSur3"), QStringLiteral("SpotrSur3")},
        {QStringLiteral("MnozstviVyr"), QStringLiteral("MnozVyr")},
        {QStringLiteral("MnozstviTep"), QStringLiteral("MnozTep")},
        {QStringLiteral("UcProvHlLat"), QStringLiteral("UcPrHLat")},
        {QStringLiteral("SkladbaPar"), QStringLiteral("SklPar4")},
        {QStringLiteral("SkladbaPar4"), QStringLiteral("SklPar4")},
    };
    // A name not listed, or spelt in another case, gives an empty string, and fieldTargets then
    // takes its first ten characters.
    return names.value(sourceName);
}

// Ignores case, unlike the lookups above.
QString name2002Of(int n, const QString &sourceName)
{
    const QString name = sourceName.toUpper();
    switch (n) {
    case 3:
        if (name == u"CISZAR")
            return QStringLiteral("CisZar29");
        if (name == u"CISTLN")
            return QStringLiteral("CisZar30");
        if (name == u"CISKOT")
            return QStringLiteral("CisZar31");
        if (name == u"KAT117")
            return QStringLiteral("KatKatal");
        return QString();
    case 4:
    case 5: {
        if (n == 5 && name == u"CISPROVOZU")
            return QStringLiteral("CisZar32");
        if (!name.startsWith(u"CISZAR"))
            return QString();
        // A bare "CISZAR" leaves nothing to convert, so ok stays false and no name is returned.
        bool ok = false;
        const int slot = name.mid(6).toInt(&ok);
        // CisZar7 therefore becomes CisZarX7 in table 5 but gets no name in table 4.
        const int slotCount = n == 4 ? 6 : 12;
        // "CISZAR1" ... but not "CISZAR01" or "CISZAR+1"
        if (!ok || slot < 1 || slot > slotCount || name.mid(6) != QString::number(slot))
            return QString();
        return QStringLiteral("CisZarX%1").arg(slot);
    }
    default:
        return QString();
    }
}

} // namespace transfer::load_names
