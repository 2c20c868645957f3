/*
 * Builds one read-only table object per row of a fixed registry and finds them again by screen and
 * object name. The registry and the vector of tables run in parallel, so position i in one belongs
 * to position i in the other. The constructor only creates the objects; assignFileNames comes
 * before openAll, as the tables get their files there. openAll takes a list such as tablesOf
 * returns and either succeeds for the whole list or undoes its own part.
 */
#include "CodeLists.h"

#include "Paths.h"

#include <cstring>

namespace store {

const QList<CodeLists::Entry> &CodeLists::entries()
{
    // A row's position is its key into m_tables, so the list must stay unchanged once the tables
    // are built. The order of the rows is also the order in which tablesOf returns them. One
    // object name can stand under several screens, as DbfCisSPL does, and each row gets a table of
    // its own.
    static const QList<Entry> list = {
        {"TFormProvozovna", "DbfCisA", "Cis-A.DBF"},
        {"TFormProvozovna", "DbfCisD", "Cis-D.DBF"},
        {"TFormProvozovna", "DbfCisJ", "Cis-J.DBF"},
        {"TFormProvozovna", "DbfCisZ", "Cis-Z.DBF"},
        {"TFormProvozovna", "DbfCisP4", "Cis-P4.DBF"},
        {"TFormZarizeni", "DbfCisF1", "Cis-F1.DBF"},
        {"TFormZarizeni", "DbfCisF2", "Cis-F2.DBF"},
        {"TFormZarizeni", "DbfCisH1", "Cis-H1.DBF"},
        {"TFormZarizeni", "DbfCisH2", "Cis-H2.DBF"},
        {"TFormZarizeni", "DbfCisI1", "Cis-I1.DBF"},
        {"TFormZarizeni", "DbfCisI2", "Cis-I2.DBF"},
        {"TFormZarizeni", "DbfCisJ1", "Cis-J1.DBF"},
        {"TFormZarizeni", "DbfCisK1", "Cis-K1.DBF"},
        {"TFormZarizeni", "DbfCisK2", "Cis-K2.DBF"},
        {"TFormZarizeni", "DbfCisK3", "Cis-K3.DBF"},
        {"TFormZarizeni", "DbfCisL", "Cis-L.DBF"},
        {"TFormZarizeni", "DbfCisM", "Cis-M.DBF"},
        {"TFormZarizeni", "DbfCisN1", "Cis-N1.DBF"},
        {"TFormZarizeni", "DbfCisN2", "Cis-N2.DBF"},
        {"TFormZarizeni", "DbfCisN3", "Cis-N3.DBF"},
        {"TFormZarizeni", "DbfCisSPL", "Cis-SPL.DBF"},
        {"TFormPaliva", "DbfCisSPL", "Cis-SPL.DBF"},
        {"TFormPaliva", "DbfCisO", "Cis-O.DBF"},
        {"TFormPaliva", "DbfCis3a", "Cis-3a.DBF"},
        {"TFormPaliva", "DbfCis3b", "Cis-3b.DBF"},
        {"TFormSurVyrTep", "DbfCisSPL", "Cis-SPL.DBF"},
        {"TFormSurVyrTep", "DbfCisP", "Cis-P.DBF"},
        {"TFormSurVyrTep", "DbfCisR", "Cis-R.DBF"},
        {"TFormSurVyrTep", "DbfCisS", "Cis-S.DBF"},
        {"TFormSurVyrTep", "DbfCisT1", "Cis-T1.DBF"},
        {"TFormOdlucovac", "DbfCisU", "Cis-U.DBF"},
        {"TFormOdlucovac", "DbfCisV1", "Cis-V1.DBF"},
        {"TFormOdlucovac", "DbfCis4", "Cis-4.DBF"},
        {"TFormVyduchEmise", "DbfCis5", "Cis-5.DBF"},
        {"TFormVyduchEmise", "DbfCisX", "Cis-X.DBF"},
        {"TFormVyduchEmise", "DbfCisV1", "Cis-V1.DBF"},
        {"TFormVyduchEmise", "DbfCis6", "Cis-6.DBF"},
        {"TFormVyduchEmise", "DbfCisY", "Cis-Y.DBF"},
        {"TFormMereni", "DbfCisV2", "Cis-V2.DBF"},
        {"TFormMereni", "DbfCisW", "Cis-W.DBF"},
        {"TFormMereni", "DbfCisX1", "Cis-X1.DBF"},
        {"TFormMereni", "DbfCisY1", "Cis-Y1.DBF"},
        {"TFormMereni", "DbfCisZ1", "Cis-Z1.DBF"},
        {"TFormMereni", "DbfCisAA", "Cis-AA.DBF"},
        {"TFormMereni", "DbfCisAB", "Cis-AB.DBF"},
    };
    return list;
}

QStringList CodeLists::files()
{
    QStringList names;
    for (const Entry &e : entries()) {
        const QString f = QString::fromLatin1(e.file);
        // Cis-SPL.DBF stands in three rows and Cis-V1.DBF in two; each is returned once, at the
        // place of its first row.
        if (!names.contains(f))
            names.append(f);
    }
    return names;
}

CodeLists::CodeLists()
{
    for (const Entry &e : entries()) {
        auto t = std::make_unique<DbfTable>();
        t->setObjectName(QString::fromLatin1(e.object));
        t->setReadOnly(true);
        m_tables.push_back(std::move(t));
    }
}

CodeLists::~CodeLists() = default;

DbfTable *CodeLists::table(const char *screen, const char *object) const
{
    const QList<Entry> &list = entries();
    for (int i = 0; i < list.size(); ++i) {
        // Both names must match, as DbfCisV1 alone would fit two screens. The table stays owned by
        // this object, and the pointer is good only as long as it lives.
        if (std::strcmp(list.at(i).screen, screen) == 0 && std::strcmp(list.at(i).object, object) == 0)
            return m_tables.at(std::size_t(i)).get();
    }
    return nullptr;
}

QList<DbfTable *> CodeLists::tablesOf(QStringView screen) const
{
    QList<DbfTable *> tables;
    const QList<Entry> &list = entries();
    for (int i = 0; i < list.size(); ++i) {
        if (screen == QLatin1String(list.at(i).screen))
            tables.append(m_tables.at(std::size_t(i)).get());
    }
    return tables;
}

void CodeLists::assignFileNames()
{
    const QList<Entry> &list = entries();
    for (int i = 0; i < list.size(); ++i)
        m_tables.at(std::size_t(i))->setFileName(
            paths::inProgramDir(QStringLiteral("Ciselniky\\") + QString::fromLatin1(list.at(i).file)));
}

bool CodeLists::openAll(const QList<DbfTable *> &tables, QString *error)
{
    QList<DbfTable *> opened;
    for (DbfTable *t : tables) {
        // A table that is already open is kept off the list to undo: if A was open, B opens and C
        // fails, only B is closed again.
        if (t->isOpen())
            continue;
        if (!t->open()) {
            if (error)
                *error = t->errorString();
            closeAll(opened);
            return false;
        }
        opened.append(t);
    }
    return true;
}

void CodeLists::closeAll(const QList<DbfTable *> &tables)
{
    // Closes whatever it is given, including tables that openAll found open and skipped.
    for (DbfTable *t : tables)
        t->close();
}

} // namespace store
